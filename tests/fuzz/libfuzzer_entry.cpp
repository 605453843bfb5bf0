// Compiled once for each fuzzer, with ORU_FUZZ_TARGET naming its entry point.
#include <cstdlib>

#include "fuzz/targets.h"
#include "support/private_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    [[maybe_unused]] static const int once = [] {
        oru::test::UsePrivateSettings();
        return std::atexit(oru::test::DropPrivateSettings);
    }();
    oru::fuzz::ORU_FUZZ_TARGET({data, size});
    return 0;
}
