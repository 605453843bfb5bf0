#include "support/wire_trace.h"

#include <cstdio>
#include <utility>

#include "sim/registers.h"

namespace oru::test {
namespace {

template <class... Numbers>
std::string Print(const char* format, Numbers... numbers) {
    char text[32];
    std::snprintf(text, sizeof text, format, numbers...);
    return text;
}

std::string Item(const sim::Request& request) {
    switch (request.code) {
    case sim::kWriteSensor8:
        return Print("S%04X=%02X ", request.value, request.index);
    case sim::kWriteSensor16:
        return Print("W%04X=%04X ", request.value, request.index);
    case sim::kWriteFpga:
        return Print("F%d=%02X ", request.value, request.index);
    case sim::kReadSensor8:
        return Print("s%04X ", request.value);
    case sim::kReadSensor16:
        return Print("w%04X ", request.value);
    case sim::kReadFpga:
        return Print("f%d ", request.value);
    default:
        const std::string name = Print(request.in ? "c%02X" : "C%02X", request.code);
        if (request.index != 0) {
            return name + Print("(%X,%X) ", request.value, request.index);
        }
        return name + (request.value != 0 ? Print("(%X) ", request.value) : " ");
    }
}

std::string Pause(int64_t ms) {
    return ms > 0 ? Print("+%ld ", static_cast<long>(ms)) : "";
}

}  // namespace

std::string FormatTrace(std::span<const sim::Request> requests, Reads reads, int64_t finalPauseMs) {
    std::string trace;
    int64_t pauseMs = 0;
    for (const sim::Request& request : requests) {
        pauseMs += request.pauseMs;
        if (!request.in || reads == Reads::kShown) {
            trace += Pause(std::exchange(pauseMs, 0)) + Item(request);
        }
    }
    return trace + Pause(pauseMs + finalPauseMs);
}

}  // namespace oru::test
