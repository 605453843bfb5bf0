#include <windows.h>

#include <stdexcept>
#include <string>

#include "support/private_settings.h"

namespace oru::test {
namespace {

std::string KeyName() {
    return "SOFTWARE\\oru-test-" + std::to_string(GetCurrentProcessId());
}

}  // namespace

void UsePrivateSettings() {
    DropPrivateSettings();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyName().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot redirect the registry to " + KeyName());
    }
    RegCloseKey(key);
}

void DropPrivateSettings() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, KeyName().c_str());
}

}  // namespace oru::test
