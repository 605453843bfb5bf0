/*
 * Keeps a set of values as one registry key of the current user, with a registry value for each
 * entry. Reading enumerates the key into a map, while writing creates the key if need be and sets
 * the given values one by one, which leaves the others alone. Each direction asks for just the
 * access it needs, and a Key closes the handle on return.
 */
#include "platform/settings_store.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace oru {
namespace {

using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)>;

// Longer names and larger values are none of ours.
constexpr DWORD kMaxNameLength = 255;
constexpr DWORD kMaxValueBytes = 4096;

// The "A" functions convert it from the system's ANSI code page.
std::string KeyName(const std::string& name) {
    return "SOFTWARE\\" + name;
}

}  // namespace

std::optional<StoredValues> ReadStoredValues(const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyName(name).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    const Key key(opened, RegCloseKey);

    StoredValues values;
    for (DWORD index = 0;; ++index) {
        char valueName[kMaxNameLength + 1];
        BYTE data[kMaxValueBytes];
        // RegEnumValueA overwrites both lengths, so they are set afresh for each entry.
        DWORD nameLength = sizeof valueName;
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        const LSTATUS status =
            RegEnumValueA(key.get(), index, valueName, &nameLength, nullptr, &type, data, &size);
        // An entry too large for either buffer gives ERROR_MORE_DATA: it is skipped and the next
        // index is tried.
        if (status == ERROR_SUCCESS) {
            values[valueName] = {
                type == REG_DWORD ? StoredValue::Type::kDword : StoredValue::Type::kBinary,
                {data, data + size}};
        } else if (status != ERROR_MORE_DATA) {
            return values;
        }
    }
}

bool WriteStoredValues(const std::string& name, const StoredValues& values) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyName(name).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const Key key(opened, RegCloseKey);

    bool ok = true;
    for (const auto& [valueName, value] : values) {
        const DWORD type = value.type == StoredValue::Type::kDword ? REG_DWORD : REG_BINARY;
        // One failure does not stop the loop, so a false result can still mean that some values
        // were stored.
        ok &= RegSetValueExA(key.get(), valueName.c_str(), 0, type, value.bytes.data(),
                             static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    }
    return ok;
}

}  // namespace oru
