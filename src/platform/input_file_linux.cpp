#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/input_file.h"

namespace oru {

InputFile::Native InputFile::Open(const std::string& path, FileOpening& opening) {
    // Without O_NONBLOCK the open of a pipe waits for a writer. It changes nothing for a regular
    // file, whose reads wait for the disk all the same.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        opening = errno == ENOENT ? FileOpening::kMissing : FileOpening::kRefused;
        return kNone;
    }
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        opening = FileOpening::kNotRegular;
        return kNone;
    }
    opening = FileOpening::kOpened;
    return file;
}

std::optional<size_t> InputFile::Read(Native file, std::span<char> bytes) {
    for (;;) {
        const ssize_t read = ::read(static_cast<int>(file), bytes.data(), bytes.size());
        if (read >= 0) {
            return static_cast<size_t>(read);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

std::optional<int64_t> InputFile::Seek(Native file, int64_t offset, std::ios_base::seekdir origin) {
    const int whence = origin == std::ios_base::beg   ? SEEK_SET
                       : origin == std::ios_base::cur ? SEEK_CUR
                                                      : SEEK_END;
    const off_t position = lseek(static_cast<int>(file), offset, whence);
    return position >= 0 ? std::optional<int64_t>(position) : std::nullopt;
}

void InputFile::Close(Native file) {
    close(static_cast<int>(file));
}

}  // namespace oru
