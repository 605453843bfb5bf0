// Named values kept between runs, one set per camera model: the registry key
// HKEY_CURRENT_USER\SOFTWARE\<name> on Windows, the file $XDG_CONFIG_HOME/oru/<name> on Linux.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace oru {

struct StoredValue {
    enum class Type { kDword, kBinary };

    Type type = Type::kBinary;
    std::vector<uint8_t> bytes;  // numbers are little-endian; the size is whatever was stored
};

using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// A file of settings larger than this is neither read nor replaced; a real one is about 1 KiB. The
// registry keeps each value apart, and has no such limit.
constexpr size_t kMaxSettingsFileBytes = 4 << 20;

// Nothing when the set does not exist or cannot be read whole. Damaged values are left out.
std::optional<StoredValues> ReadStoredValues(const std::string& name);

// Creates the set if need be. Values that are not named keep what they hold: a set that cannot be
// read whole is not written.
bool WriteStoredValues(const std::string& name, const StoredValues& values);

}  // namespace oru
