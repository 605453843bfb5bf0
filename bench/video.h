// A simulated camera whose video is fetched through the exported functions, as an application does.
#pragma once

#include <oru/oru.h>

#include <chrono>
#include <vector>

#include "sim/sim.h"

namespace oru::bench {

struct VideoFormat {
    size_t WireBytes() const { return size_t{type == ORU_PIX_16BIT ? 2U : 1U} * width * height; }
    size_t ImageBytes() const { return WireBytes() / bin / bin; }

    uint16_t productId;
    int width;  // unbinned
    int height;
    ORUImgType type;
    int bin = 1;
};

// A call that fails throws.
class Video {
public:
    // Plugs the camera in, with 1000 hot pixels. It keeps its pace whatever the host does.
    Video(const VideoFormat& videoFormat, double framesPerSecond);
    ~Video();

    // Opens the first camera that is not open yet, and starts it.
    void Start();
    // Fetches frames for that long, from the first one on, and returns how many came each second.
    double Fetch(std::chrono::seconds length);
    void Close();
    // Lets go of the simulated camera, and so of all the memory that it holds.
    void Unplug();

    uint32_t Exposed() const { return camera.Count().frames; }
    // Frames that found no read queued, and those that the library threw away.
    uint32_t Lost() const { return camera.Count().lostFrames; }
    uint32_t Dropped() const;

private:
    void FetchFrame();

    const VideoFormat format;
    std::vector<uint8_t> image;
    sim::Camera camera;
    int32_t id = -1;
};

}  // namespace oru::bench
