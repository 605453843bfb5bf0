#include "platform/debug_log.h"

#include <windows.h>

namespace oru {

void WriteLogLine(const std::string& line) {
    OutputDebugStringA(line.c_str());
}

}  // namespace oru
