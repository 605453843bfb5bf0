#include "platform/debug_log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace oru {

std::atomic<bool> g_bDebugPrint = false;

namespace {

constexpr size_t kMaxLineLength = 255;

// One conversion of a format, such as "%02lX".
struct Conversion {
    std::string_view layout;  // flags, width and precision
    char letter = 0;          // 0 when the format ends before it
    size_t length = 0;        // characters of the format that it takes
};

Conversion ParseConversion(std::string_view format) {
    const size_t layoutEnd =
        std::min(format.find_first_not_of("-+ #.0123456789", 1), format.size());
    const size_t letterAt = format.find_first_not_of("hlLjzt", layoutEnd);
    if (letterAt == std::string_view::npos) {
        return {.layout = {}, .letter = 0, .length = format.size()};
    }
    return {format.substr(1, layoutEnd - 1), format[letterAt], letterAt + 1};
}

bool IsOneOf(char letter, std::string_view letters) {
    return letters.find(letter) != std::string_view::npos;
}

template <typename T>
std::string Print(const Conversion& conversion, const std::string& type, T value) {
    const std::string format = std::string("%").append(conversion.layout).append(type);
    char text[kMaxLineLength + 1] = {};
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

// An argument that does not suit its conversion is printed the way its own type would be.
std::string Format(const Conversion& conversion, double number) {
    return Print(conversion, {IsOneOf(conversion.letter, "fFeEgG") ? conversion.letter : 'g'},
                 number);
}

std::string Format(const Conversion& conversion, std::string_view text) {
    return Print(conversion, "s", std::string(text).c_str());
}

template <std::integral T>
std::string Format(const Conversion& conversion, T number) {
    if (IsOneOf(conversion.letter, "fFeEgG")) {
        return Format(conversion, static_cast<double>(number));
    }
    if (conversion.letter == 'c') {
        return Print(conversion, "c", static_cast<int>(number));
    }
    if (IsOneOf(conversion.letter, "uxXo")) {
        const unsigned long long bits = std::in_range<int32_t>(number)
                                            ? static_cast<uint32_t>(number)
                                            : static_cast<uint64_t>(number);
        return Print(conversion, {'l', 'l', conversion.letter}, bits);
    }
    return Print(conversion, "lld", static_cast<long long>(number));
}

}  // namespace

std::string FormatLogLine(std::string_view where, std::string_view format,
                          std::initializer_list<LogArg> args) {
    std::string line = std::string("[").append(where).append("]: ");
    const LogArg* arg = args.begin();
    for (size_t percent; (percent = format.find('%')) != std::string_view::npos;) {
        line += format.substr(0, percent);
        format.remove_prefix(percent);
        const Conversion conversion = ParseConversion(format);
        if (conversion.letter == '%') {
            line += '%';
        } else if (arg != args.end() && IsOneOf(conversion.letter, "diuxXofFeEgGscp")) {
            line += std::visit([&](auto value) { return Format(conversion, value); }, arg->value);
            ++arg;
        } else {
            line += format.substr(0, conversion.length);
        }
        format.remove_prefix(conversion.length);
    }
    line += format;
    line.resize(std::min(line.size(), kMaxLineLength));
    return line;
}

}  // namespace oru
