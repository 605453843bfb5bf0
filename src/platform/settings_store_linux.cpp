#include "platform/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <mutex>

#include "platform/debug_log.h"
#include "platform/input_file.h"
#include "platform/settings_text.h"

namespace oru {
namespace {

namespace fs = std::filesystem;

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

// What a save may replace.
struct StoredFile {
    enum class State {
        kNone,    // nothing of ours is there; a pipe, say, stands in its place
        kRead,    // the whole text
        kUnread,  // a file that could not be read, or not whole: a save would lose lines of it
    };

    State state = State::kNone;
    std::string text;
};

StoredFile ReadStoredFile(const fs::path& path) {
    using enum StoredFile::State;
    InputFile file(path.string());
    switch (file.Opening()) {
    case FileOpening::kOpened:
        break;
    case FileOpening::kMissing:
    case FileOpening::kNotRegular:
        return {kNone, {}};
    case FileOpening::kRefused:
        return {kUnread, {}};
    }
    std::istream stream(&file);
    StoredFile stored{kRead, {}};
    std::array<char, 4096> chunk{};
    while (stream.read(chunk.data(), chunk.size()) || stream.gcount() > 0) {
        stored.text.append(chunk.data(), static_cast<size_t>(stream.gcount()));
        if (stored.text.size() > kMaxSettingsFileBytes) {
            DebugLog("SettingsFile::Read", "%s is too large, over %d bytes: it is left as it is\n",
                     path.string(), kMaxSettingsFileBytes);
            return {kUnread, {}};
        }
    }
    return file.Failed() ? StoredFile{kUnread, {}} : stored;
}

}  // namespace

std::optional<StoredValues> ReadStoredValues(const std::string& name) {
    const auto path = SettingsPath(name);
    if (!path) {
        return std::nullopt;
    }
    const StoredFile stored = ReadStoredFile(*path);
    if (stored.state != StoredFile::State::kRead) {
        return std::nullopt;
    }
    return ParseSettingsText(stored.text);
}

bool WriteStoredValues(const std::string& name, const StoredValues& values) {
    const auto path = SettingsPath(name);
    if (!path) {
        return false;
    }
    // Two cameras of one model share a file.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);

    const StoredFile stored = ReadStoredFile(*path);
    if (stored.state == StoredFile::State::kUnread) {
        return false;
    }
    StoredValues merged = values;
    merged.merge(ParseSettingsText(stored.text));
    std::error_code error;
    fs::create_directories(path->parent_path(), error);
    return ReplaceFile(*path, FormatSettingsText(merged));
}

}  // namespace oru
