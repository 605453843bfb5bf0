// The diagnostic log: the debugger's output on Windows, standard error on Linux.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/shared.h"

namespace oru {

// Process-wide. The stored settings of any camera switch it on, and it stays on.
extern std::atomic<bool> g_bDebugPrint;

// One argument of a log message. It keeps its type, so a conversion that does not suit it, or a
// length modifier that means something else on another system, cannot misread memory.
struct LogArg {
    template <std::signed_integral T>
    LogArg(T number) : value(static_cast<int64_t>(number)) {}
    template <std::unsigned_integral T>
    LogArg(T number) : value(static_cast<uint64_t>(number)) {}
    LogArg(double number) : value(number) {}
    LogArg(const char* text) : value(std::string_view(text)) {}
    LogArg(const std::string& text) : value(std::string_view(text)) {}
    template <typename T>
    LogArg(const Shared<T>& shared) : LogArg(shared.Get()) {}

    std::variant<int64_t, uint64_t, double, std::string_view> value;
};

// "[where]: " and the printf-style message, cut to 255 characters.
std::string FormatLogLine(std::string_view where, std::string_view format,
                          std::initializer_list<LogArg> args);

void WriteLogLine(const std::string& line);

// `where` is "Class::Method". The message carries its own line end.
template <typename... Args>
void DebugLog(std::string_view where, std::string_view format, const Args&... args) {
    if (g_bDebugPrint) {
        WriteLogLine(FormatLogLine(where, format, {LogArg(args)...}));
    }
}

}  // namespace oru
