#include "platform/input_file.h"

namespace oru {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

InputFile::InputFile(const std::string& path) : native(Open(path, opening)) {
    if (native != kNone) {
        buffer.resize(kBufferBytes);
    }
}

InputFile::~InputFile() {
    if (native != kNone) {
        Close(native);
    }
}

InputFile::int_type InputFile::underflow() {
    if (native == kNone || failed) {
        return traits_type::eof();
    }
    const std::optional<size_t> bytes = Read(native, buffer);
    failed = !bytes;
    if (!bytes || *bytes == 0) {
        return traits_type::eof();
    }
    setg(buffer.data(), buffer.data(), buffer.data() + *bytes);
    return traits_type::to_int_type(buffer[0]);
}

InputFile::pos_type InputFile::seekoff(off_type offset, std::ios_base::seekdir origin,
                                       std::ios_base::openmode which) {
    if (native == kNone || failed || (which & std::ios_base::in) == 0) {
        return off_type(-1);
    }
    if (origin == std::ios_base::cur) {
        // The stream is behind the file by what it has yet to take from the buffer.
        offset -= egptr() - gptr();
    }
    const std::optional<int64_t> position = Seek(native, offset, origin);
    setg(buffer.data(), buffer.data(), buffer.data());
    return position ? pos_type(*position) : pos_type(off_type(-1));
}

InputFile::pos_type InputFile::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace oru
