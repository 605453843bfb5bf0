/*
 * Converts between the text of a settings file and the map of values. Parsing goes line by line,
 * splits at the first equals sign and lets the tag after it choose the decimal or the hex parser;
 * a parser that returns nothing drops that line alone. Formatting writes the entries in the map's
 * name order.
 */
#include "platform/settings_text.h"

#include <algorithm>
#include <charconv>

namespace oru {
namespace {

constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kBinaryTag = "binary:";
constexpr size_t kDwordBytes = 4;

template <typename T>
bool ParseWhole(std::string_view text, int base, T& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    // from_chars stops at the first character it cannot use, so 12x is refused only by the
    // comparison with the end. Empty text gives an error.
    return error == std::errc() && stop == end;
}

std::optional<StoredValue> ParseDword(std::string_view decimal) {
    int64_t number = 0;
    // Both signed and unsigned spellings are taken: -1 and 4294967295 give the same four bytes, ff
    // ff ff ff.
    if (!ParseWhole(decimal, 10, number) || number < INT32_MIN || number > UINT32_MAX) {
        return std::nullopt;
    }
    StoredValue value{StoredValue::Type::kDword, {}};
    for (size_t i = 0; i < kDwordBytes; ++i) {
        value.bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
    return value;
}

std::optional<StoredValue> ParseBinary(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    StoredValue value{StoredValue::Type::kBinary, std::vector<uint8_t>(hex.size() / 2)};
    for (size_t i = 0; i < value.bytes.size(); ++i) {
        if (!ParseWhole(hex.substr(2 * i, 2), 16, value.bytes[i])) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<StoredValue> ParseValue(std::string_view text) {
    if (text.starts_with(kDwordTag)) {
        return ParseDword(text.substr(kDwordTag.size()));
    }
    if (text.starts_with(kBinaryTag)) {
        return ParseBinary(text.substr(kBinaryTag.size()));
    }
    return std::nullopt;
}

std::string FormatValue(const StoredValue& value) {
    // A kDword that is not four bytes long is written as binary, which keeps its bytes but not its
    // type.
    if (value.type == StoredValue::Type::kDword && value.bytes.size() == kDwordBytes) {
        uint32_t number = 0;
        for (size_t i = 0; i < kDwordBytes; ++i) {
            number |= uint32_t{value.bytes[i]} << (8 * i);
        }
        // Written as signed, so the bytes ff ff ff ff become dword:-1.
        return std::string(kDwordTag) + std::to_string(static_cast<int32_t>(number));
    }
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text(kBinaryTag);
    for (const uint8_t byte : value.bytes) {
        text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
    return text;
}

}  // namespace

StoredValues ParseSettingsText(std::string_view text) {
    StoredValues values;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
        // The separator goes too, and the min covers a last line without one. A CR LF pair yields
        // an extra empty line, which the check below skips.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        const size_t equals = line.find('=');
        if (equals == 0 || equals == std::string_view::npos) {
            continue;
        }
        if (auto value = ParseValue(line.substr(equals + 1))) {
            // When a name occurs twice, the last well-formed line wins.
            values.insert_or_assign(std::string(line.substr(0, equals)), std::move(*value));
        }
    }
    return values;
}

std::string FormatSettingsText(const StoredValues& values) {
    std::string text;
    for (const auto& [name, value] : values) {
        text += name + '=' + FormatValue(value) + '\n';
    }
    return text;
}

}  // namespace oru
