// Paths that name something other than a regular file: a pipe that nobody writes, a device and a
// folder. A program that reads a pipe as if it were a file waits for ever.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oru::test {

class OddFiles {
public:
    struct Path {
        const char* kind;
        std::string path;
    };

    OddFiles();
    ~OddFiles();
    OddFiles(const OddFiles&) = delete;
    OddFiles& operator=(const OddFiles&) = delete;

    const std::vector<Path>& All() const { return paths; }

    // Runs `call` on a thread of its own, and fails the test unless it returns within a second.
    // Then it is freed from the pipe, so that it ends all the same.
    template <typename Result>
    Result Promptly(const std::function<Result()>& call) {
        Result result{};
        Promptly(std::function<void()>([&] { result = call(); }));
        return result;
    }
    void Promptly(const std::function<void()>& call);

private:
    // Whatever waits on the pipe now stops waiting.
    void Release();

    std::string folder;
    std::vector<Path> paths;
    std::vector<intptr_t> pipeServers;  // on Windows
};

}  // namespace oru::test
