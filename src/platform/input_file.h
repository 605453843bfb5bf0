// A file that the user names, read only when it is a regular file. A pipe, a device or a folder in
// its place is refused at once rather than waited on. The type is that of the file opened, so
// nothing can be swapped in between a check and the open.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

namespace oru {

enum class FileOpening { kOpened, kMissing, kRefused, kNotRegular };

// A stream buffer: `std::istream stream(&file)` reads it.
class InputFile final : public std::streambuf {
public:
    explicit InputFile(const std::string& path);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    FileOpening Opening() const { return opening; }
    // Whether a read failed. A stream sees that only as an early end.
    bool Failed() const { return failed; }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir origin,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    // A descriptor on Linux, a handle on Windows.
    using Native = intptr_t;
    static constexpr Native kNone = -1;

    // These differ between the systems.
    static Native Open(const std::string& path, FileOpening& opening);
    // The bytes read, 0 at the end of the file.
    static std::optional<size_t> Read(Native file, std::span<char> bytes);
    // The new position from the start.
    static std::optional<int64_t> Seek(Native file, int64_t offset, std::ios_base::seekdir origin);
    static void Close(Native file);

    FileOpening opening = FileOpening::kMissing;
    Native native = kNone;
    bool failed = false;
    std::vector<char> buffer;
};

}  // namespace oru
