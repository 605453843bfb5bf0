#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/odd_files.h"

namespace oru::test {

OddFiles::OddFiles() : folder(std::filesystem::temp_directory_path() / "oru-odd-XXXXXX") {
    if (mkdtemp(folder.data()) == nullptr || mkfifo((folder + "/pipe").c_str(), 0600) != 0 ||
        mkdir((folder + "/folder").c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make odd files in " + folder);
    }
    paths = {{"pipe", folder + "/pipe"}, {"device", "/dev/zero"}, {"folder", folder + "/folder"}};
}

OddFiles::~OddFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// An open for writing ends the wait of an open for reading, and the close then ends its read.
void OddFiles::Release() {
    const int writer = open((folder + "/pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
        close(writer);
    }
}

}  // namespace oru::test
