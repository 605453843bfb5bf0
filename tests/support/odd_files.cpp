#include "support/odd_files.h"

#include <gtest/gtest.h>

#include <future>

namespace oru::test {

void OddFiles::Promptly(const std::function<void()>& call) {
    using namespace std::chrono_literals;
    auto returned = std::async(std::launch::async, call);
    if (returned.wait_for(1s) == std::future_status::ready) {
        returned.get();
        return;
    }
    ADD_FAILURE() << "the call did not return within a second";
    while (returned.wait_for(10ms) != std::future_status::ready) {
        Release();
    }
    returned.get();
}

}  // namespace oru::test
