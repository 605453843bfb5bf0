#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace oru {

constexpr int kMaxCameras = 128;

struct ListedCamera {
    std::string path;  // the identity path
    uint16_t productId = 0;
    int ordinal = 0;  // among the listed cameras of its model, from 1
};

// The supported cameras that are attached now, kMaxCameras at most.
std::vector<ListedCamera> FindAttachedCameras();

// The cameras as last listed, and their IDs. Any thread may use it.
class CameraList {
public:
    // Takes on a new list. Cameras that are still on their port keep their ID, and the others get
    // the lowest free ones.
    void RefreshIDTable(std::vector<ListedCamera> cameras);

    bool IsValidID(int id) const;
    std::optional<int> FindIDByIndex(int index) const;
    std::optional<ListedCamera> FindByID(int id) const;

private:
    mutable std::mutex csList;  // guards both tables; nothing else is locked under it
    std::vector<ListedCamera> connected;
    std::array<std::string, kMaxCameras> szIDPath;  // empty for a free ID
};

bool IsListed(const std::vector<ListedCamera>& cameras, const std::string& path);

}  // namespace oru
