#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/private_settings.h"

namespace oru::test {
namespace {

std::string folder;

}  // namespace

void UsePrivateSettings() {
    folder = std::filesystem::temp_directory_path() / "oru-test-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot create " + folder);
    }
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

void DropPrivateSettings() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace oru::test
