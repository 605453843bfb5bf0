#include <windows.h>

#include "platform/input_file.h"

namespace oru {
namespace {

// INVALID_HANDLE_VALUE is kNone.
HANDLE ToHandle(intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

// The "A" functions take the path in the system's ANSI code page, as the C library's do.
InputFile::Native InputFile::Open(const std::string& path, FileOpening& opening) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened this way. Nothing is opened to find that out.
        const DWORD attributes = GetFileAttributesA(path.c_str());
        opening = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                      ? FileOpening::kNotRegular
                  : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                      ? FileOpening::kMissing
                      : FileOpening::kRefused;
        return kNone;
    }
    // A pipe, a console or a serial port would answer a read only when something is sent.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        opening = FileOpening::kNotRegular;
        return kNone;
    }
    opening = FileOpening::kOpened;
    return reinterpret_cast<intptr_t>(file);
}

std::optional<size_t> InputFile::Read(Native file, std::span<char> bytes) {
    DWORD read = 0;
    if (!ReadFile(ToHandle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        return std::nullopt;
    }
    return read;
}

std::optional<int64_t> InputFile::Seek(Native file, int64_t offset, std::ios_base::seekdir origin) {
    const DWORD method = origin == std::ios_base::beg   ? FILE_BEGIN
                         : origin == std::ios_base::cur ? FILE_CURRENT
                                                        : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(ToHandle(file), distance, &position, method)) {
        return std::nullopt;
    }
    return position.QuadPart;
}

void InputFile::Close(Native file) {
    CloseHandle(ToHandle(file));
}

}  // namespace oru
