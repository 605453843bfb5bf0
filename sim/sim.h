// Control of the simulated cameras. The simulator is a drop-in libusb-1.0: the library reaches
// the cameras through libusb's calls, and tests reach them through this header. Every function
// may be called from any thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#if !defined(_WIN32)
#define ORU_SIM_API __attribute__((visibility("default")))
#elif defined(ORU_SIM_BUILDING)
#define ORU_SIM_API __declspec(dllexport)
#else
#define ORU_SIM_API __declspec(dllimport)
#endif

namespace oru::sim {

// The test pattern repeats after this many frames.
constexpr uint32_t kPatternPeriod = 256;

// The test pattern at a position of the frame on the wire. It is noise that differs from frame to
// frame. An 8-bit sample is 1 to 15, so a sum of 16 does not saturate; it is also the high byte of
// the 16-bit sample.
ORU_SIM_API uint16_t PatternSample(int x, int y, uint32_t frame, bool sixteenBit);

// What a camera looks at.
struct Scene {
    enum class Kind { kPattern, kStillPattern, kPixels, kLit, kStars };

    // PatternSample, with the camera's frame number. Its first frame has the number 0.
    static Scene Pattern() { return {}; }
    // Frame 0 of the pattern, in every frame.
    static Scene StillPattern() { return {.kind = Kind::kStillPattern}; }
    // Samples exactly as they cross the wire, row by row. They repeat if the frame is larger.
    static Scene Pixels(int width, std::vector<uint16_t> samples) {
        return {.kind = Kind::kPixels, .width = width, .samples = std::move(samples)};
    }
    static Scene Flat(uint16_t sample) { return Pixels(1, {sample}); }
    // An even field that follows exposure, gain and white balance. The arguments are its 8-bit
    // levels at 10 ms, gain 0 and neutral white balance.
    static Scene Lit(double red, double green, double blue) {
        return {.kind = Kind::kLit, .cell = {red, green, green, blue}};
    }
    static Scene Stars() { return {.kind = Kind::kStars}; }

    Kind kind = Kind::kPattern;
    int width = 0;
    std::vector<uint16_t> samples = {};
    std::array<double, 4> cell = {};
};

struct Options {
    uint16_t productId = 0;
    std::optional<uint16_t> vendorId = {};  // any other than the maker's makes a foreign device
    uint8_t bus = 1;
    uint8_t port = 0;  // 0: the lowest free one
    bool usb3 = true;
    bool accessible = true;
    bool resetChangesAddress = false;
    uint8_t firmware = 0x30;         // the byte after the letter V
    uint8_t updatedFirmware = 0x30;  // what it is once a new image runs
    uint8_t fpgaType = 0xC0;         // edge and level triggers
    bool ddrTestFails = false;
    bool synchronised = true;  // the FPGA's sync status
    bool holdsFrames = true;   // a frame buffer that is in use offers its last frame for reload
    int erasePolls = 2;        // how often a flash erase answers "busy"
    std::array<uint8_t, 8> serialNumber = {1, 2, 3, 4, 5, 6, 7, 8};
    double ambient = 20.0;  // degrees Celsius
    std::chrono::microseconds framePeriod{2000};
    bool realTime = false;  // frames that find no read queued are lost, instead of waiting
    Scene scene = {};
};

// A vendor request that reached a camera.
struct Request {
    uint8_t code = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    bool in = false;
    bool failed = false;
    bool timedOut = false;           // it failed unanswered, so the host's time-out ended it
    std::vector<uint8_t> data = {};  // what was sent or answered
    int thread = 0;                  // ThisThread() of the sender
    int64_t pauseMs = 0;             // what that thread paused since its previous request
};

struct Counters {
    int opens = 0;
    int openHandles = 0;
    int portResets = 0;
    int pipeResets = 0;
    int queuedTransfers = 0;
    uint32_t frames = 0;      // exposed so far, which is the number of the next one
    uint32_t lostFrames = 0;  // in real time, for want of a queued read
    int reloads = 0;
    int unansweredRequests = 0;  // that timed out, or were cancelled, while it was hung
};

enum class Fault {
    kShort,       // the frame ends half-way
    kBadHead,     // wrong head marker
    kBadTail,     // wrong tail marker
    kBadCounter,  // the two frame counters differ
    kMisaligned,  // the end of one frame, then the beginning of the next
    kMissing,     // the frame is exposed and never sent
    kSilence,     // nothing more is sent until the port is reset
    kStall,       // the endpoint stalls until the halt is cleared or the port is reset
    kUnplug,      // the camera leaves the bus in mid-frame
};

// As a count: until ClearFaults().
constexpr int kAlways = -1;

struct RequestFailure {
    std::optional<uint8_t> code = {};    // empty: every request
    std::optional<uint16_t> value = {};  // for register accesses, the register
    std::optional<uint16_t> index = {};
    int skip = 0;  // matching requests that still succeed first
    int count = kAlways;
    bool timesOut = false;  // the camera does not answer them, rather than stalling them
};

class Device;

// A handle to one simulated device. It stays valid after the device is unplugged.
class ORU_SIM_API Camera {
public:
    Camera() = default;
    explicit Camera(std::shared_ptr<Device> simulated) : device(std::move(simulated)) {}

    void Unplug() const;
    // Back on the same port with a new address. The stream is off; memories and registers stay.
    void Replug() const;
    void SetAccessible(bool accessible) const;
    // A hung camera answers no request and sends no data. Its requests time out as the host asked,
    // and its transfers can still be cancelled.
    void SetAnswering(bool answering) const;
    // Answers, and sends data, until a request comes from the host, which finds it hung. So the
    // camera falls silent where the host next asks it something, not in the midst of a step that
    // the host cannot know to be its last.
    void HangAtNextRequest() const;

    uint8_t Fpga(uint8_t reg) const;
    uint8_t Sensor(uint16_t address) const;
    uint16_t Sensor16(uint16_t address) const;
    void SetFpga(uint8_t reg, uint8_t value) const;
    void SetSensor(uint16_t address, uint8_t value) const;
    void SetSensor16(uint16_t address, uint16_t value) const;

    std::vector<uint8_t> Flash(uint32_t address, size_t bytes) const;
    void SetFlash(uint32_t address, std::span<const uint8_t> data) const;
    // Stores a hot-pixel table. A pixel is given as row x sensor width + column.
    void SetHotPixels(const std::vector<uint32_t>& pixels) const;
    std::vector<uint8_t> ControllerRam() const;
    std::vector<uint8_t> Eeprom() const;

    void SetScene(Scene scene) const;
    // The sensor's temperature. It moves a step with each reading, toward what the cooler's drive
    // gives; setting it sets the ambient temperature too.
    double Temperature() const;
    void SetTemperature(double celsius) const;
    double CoolerDrive() const;  // 0 to 1
    bool Guiding(int direction) const;
    // One pulse on the trigger input.
    void FireTrigger() const;
    // Whether frames, or triggers, would be sent now.
    bool Streaming() const;

    Counters Count() const;
    size_t RequestCount() const;
    std::vector<Request> Requests(size_t first = 0) const;

    // Spoils the next frames, reloads included, after those already spoken for.
    void Inject(Fault fault, int frames = 1) const;
    void FailRequests(RequestFailure failure) const;
    // The next writes to flash or EEPROM succeed, and store a wrong byte.
    void CorruptWrites(int count) const;
    // Cancelled transfers stay with the camera for this long. They may still complete, and their
    // buffers are written to in any case.
    void DelayCancels(std::chrono::milliseconds delay) const;
    void ClearFaults() const;

private:
    std::shared_ptr<Device> device;
};

// The environment variable ORU_SIM_CAMERAS (model names or product IDs in hex, with commas between;
// see model_names.h) plugs cameras that look at stars before anything else happens. Where it names
// none, or a camera that the library does not list, the first listing of the devices says so on
// standard error, unless the program has called one of these two before: then it chooses its
// cameras itself.
ORU_SIM_API Camera Plug(const Options& options);
ORU_SIM_API void UnplugAll();

// Bytes in submitted transfers, over all devices. Beyond the limit a submission finds no memory.
constexpr size_t kDefaultTransferLimit = 16 << 20;
ORU_SIM_API size_t SubmittedBytes();
ORU_SIM_API void SetTransferLimit(size_t bytes);

// A number for the calling thread that is never used again.
ORU_SIM_API int ThisThread();

// The probe returns the milliseconds that the calling thread has paused since it was last asked.
// Without one, every pause reads 0.
ORU_SIM_API void SetPauseProbe(int64_t (*probe)());
ORU_SIM_API int64_t TakePause();

}  // namespace oru::sim
