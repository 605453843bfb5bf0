#include "platform/debug_log.h"

#include <cstdio>

namespace oru {

void WriteLogLine(const std::string& line) {
    std::fputs(line.c_str(), stderr);
}

}  // namespace oru
