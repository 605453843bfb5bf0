#include "platform/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/settings_text.h"

namespace oru {
namespace {

namespace fs = std::filesystem;

// A real file is about 1 KiB.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::optional<fs::path> PathFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return value;
}

std::optional<fs::path> SettingsPath(const std::string& name) {
    if (const auto config = PathFromEnvironment("XDG_CONFIG_HOME")) {
        return *config / "oru" / name;
    }
    if (const auto home = PathFromEnvironment("HOME")) {
        return *home / ".config" / "oru" / name;
    }
    return std::nullopt;
}

// A reader, or the next start after a power cut, finds the old text or the new and never a mix.
bool ReplaceFile(const fs::path& path, std::string_view text) {
    std::string draft = path.string() + ".XXXXXX";
    const int file = mkostemp(draft.data(), O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    const bool written =
        write(file, text.data(), text.size()) == std::ssize(text) && fsync(file) == 0;
    if (close(file) == 0 && written && std::rename(draft.c_str(), path.c_str()) == 0) {
        return true;
    }
    unlink(draft.c_str());
    return false;
}

}  // namespace

std::optional<StoredValues> ReadStoredValues(const std::string& name) {
    const auto path = SettingsPath(name);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) {
        return std::nullopt;
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text(kMaxFileBytes, '\0');
    file.read(text.data(), std::ssize(text));
    text.resize(static_cast<size_t>(file.gcount()));
    return ParseSettingsText(text);
}

bool WriteStoredValues(const std::string& name, const StoredValues& values) {
    const auto path = SettingsPath(name);
    if (!path) {
        return false;
    }
    // Two cameras of one model share a file.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);

    StoredValues merged = values;
    merged.merge(ReadStoredValues(name).value_or(StoredValues()));
    std::error_code error;
    fs::create_directories(path->parent_path(), error);
    return ReplaceFile(*path, FormatSettingsText(merged));
}

}  // namespace oru
