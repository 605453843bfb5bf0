#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "support/odd_files.h"

namespace oru::test {
namespace {

// Each open of the pipe takes one. More than any test makes.
constexpr int kPipeInstances = 16;

}  // namespace

OddFiles::OddFiles()
    : folder((std::filesystem::temp_directory_path() /
              ("oru-odd-" + std::to_string(GetCurrentProcessId())))
                 .string()) {
    const std::string pipe = "\\\\.\\pipe\\oru-odd-" + std::to_string(GetCurrentProcessId());
    // A reader connects to an instance at once, and then waits for what is never sent.
    for (int i = 0; i < kPipeInstances; ++i) {
        const HANDLE server =
            CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                             PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
        if (server == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot make the pipe " + pipe);
        }
        pipeServers.push_back(reinterpret_cast<intptr_t>(server));
    }
    if (!std::filesystem::create_directories(folder)) {
        throw std::runtime_error("cannot make the folder " + folder);
    }
    paths = {{"pipe", pipe}, {"device", "NUL"}, {"folder", folder}};
}

OddFiles::~OddFiles() {
    Release();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Without its server a pipe fails every read.
void OddFiles::Release() {
    for (const intptr_t server : pipeServers) {
        CloseHandle(reinterpret_cast<HANDLE>(server));
    }
    pipeServers.clear();
}

}  // namespace oru::test
