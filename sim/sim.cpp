/*
 * Lets tests plug, inspect and disturb simulated cameras. The camera handle's methods work on the
 * shared device's state under the bus's one mutex, so a test sees no half-made change while other
 * threads use the camera. Results are copied before the lock is released. Where a change may let a
 * waiting thread go on, as a trigger does, the bus's waiters are notified. Thread numbers and the
 * pause probe rest on atomics instead.
 */
#include "sim.h"

#include <atomic>
#include <map>

#include "bus.h"

namespace oru::sim {
namespace {

constexpr uint32_t kHotPixelTableAddress = 0x40000;

std::atomic<int64_t (*)()> pauseProbe = nullptr;

// The mutex is not recursive, so a function that holds this lock must not call another that takes
// it.
std::unique_lock<std::mutex> Lock() {
    return std::unique_lock(Bus::Get().mutex);
}

// A bitmap in blocks of 256 bytes. Each byte that is not 0 is a pair of its position, with the
// nibbles swapped, and its bits; the pair (0, 0) moves on to the next block.
std::vector<uint8_t> PackHotPixels(const std::vector<uint32_t>& pixels) {
    // Sorted by position, so the block number below never falls and its unsigned difference cannot
    // wrap. Pixels in the same byte share one entry.
    std::map<uint32_t, uint8_t> bitmap;
    for (const uint32_t pixel : pixels) {
        bitmap[pixel / 8] |= static_cast<uint8_t>(1 << pixel % 8);
    }
    std::vector<uint8_t> table = {'O', 'R', 'U', 'D', 0, 0, 0, 0};
    uint32_t block = 0;
    for (const auto& [position, bits] : bitmap) {
        // Adds one zero pair for each block to move on. Pixel 2571 is bit 3 of position 321, in
        // block 1: coming from block 0 this adds one pair, then follow 0x14, which is 0x41
        // swapped, and 0x08.
        table.resize(table.size() + 2 * (position / 256 - block));
        block = position / 256;
        table.push_back(static_cast<uint8_t>(position << 4 | (position >> 4 & 15)));
        table.push_back(bits);
    }
    // The length, header included, goes into bytes 4 to 7, high byte first. Pixel 2571 alone gives
    // 12, an empty list 8.
    for (size_t i = 0; i < 4; ++i) {
        table[7 - i] = static_cast<uint8_t>(table.size() >> 8 * i);
    }
    return table;
}

}  // namespace

Camera Plug(const Options& options) {
    const auto lock = Lock();
    Bus::Get().listingNote.clear();
    return Camera(Bus::Get().Plug(options));
}

void UnplugAll() {
    const auto lock = Lock();
    Bus::Get().listingNote.clear();
    for (const auto& attachment : std::vector(Bus::Get().attachments)) {
        Bus::Get().Detach(attachment->device);
    }
}

size_t SubmittedBytes() {
    const auto lock = Lock();
    return Bus::Get().submittedBytes;
}

void SetTransferLimit(size_t bytes) {
    const auto lock = Lock();
    Bus::Get().transferLimit = bytes;
}

int ThisThread() {
    static std::atomic<int> threads = 0;
    // Initialised at a thread's first call, so each thread draws one number and keeps it.
    thread_local const int number = ++threads;
    return number;
}

void SetPauseProbe(int64_t (*probe)()) {
    pauseProbe = probe;
}

int64_t TakePause() {
    // Loaded once, so that the pointer tested is the one called, even if another thread replaces
    // the probe meanwhile.
    const auto probe = pauseProbe.load();
    return probe != nullptr ? probe() : 0;
}

void Camera::Unplug() const {
    const auto lock = Lock();
    Bus::Get().Detach(device);
}

void Camera::Replug() const {
    const auto lock = Lock();
    Bus::Get().Reenumerate(device);
}

void Camera::SetAccessible(bool accessible) const {
    const auto lock = Lock();
    device->options.accessible = accessible;
}

void Camera::SetAnswering(bool answering) const {
    const auto lock = Lock();
    device->answering = answering;
    // A hang still pending would otherwise silence the camera again at the next request.
    device->hangsAtNextRequest = false;
    Bus::Get().changed.notify_all();
}

void Camera::HangAtNextRequest() const {
    const auto lock = Lock();
    device->hangsAtNextRequest = true;
}

uint8_t Camera::Fpga(uint8_t reg) const {
    const auto lock = Lock();
    return device->regs.fpga[reg];
}

uint8_t Camera::Sensor(uint16_t address) const {
    const auto lock = Lock();
    return device->regs.sensor[address];
}

uint16_t Camera::Sensor16(uint16_t address) const {
    const auto lock = Lock();
    return device->regs.sensor16[address];
}

void Camera::SetFpga(uint8_t reg, uint8_t value) const {
    const auto lock = Lock();
    device->regs.fpga[reg] = value;
}

void Camera::SetSensor(uint16_t address, uint8_t value) const {
    const auto lock = Lock();
    device->regs.sensor[address] = value;
}

void Camera::SetSensor16(uint16_t address, uint16_t value) const {
    const auto lock = Lock();
    device->regs.sensor16[address] = value;
}

std::vector<uint8_t> Camera::Flash(uint32_t address, size_t bytes) const {
    const auto lock = Lock();
    const auto part = std::span(device->flash).subspan(address, bytes);
    return {part.begin(), part.end()};
}

void Camera::SetFlash(uint32_t address, std::span<const uint8_t> data) const {
    const auto lock = Lock();
    // at() throws if the start lies outside the flash; the caller must see to it that the data
    // also ends within it.
    std::ranges::copy(data, &device->flash.at(address));
}

void Camera::SetHotPixels(const std::vector<uint32_t>& pixels) const {
    // Holds no lock here, because SetFlash takes it.
    SetFlash(kHotPixelTableAddress, PackHotPixels(pixels));
}

std::vector<uint8_t> Camera::ControllerRam() const {
    const auto lock = Lock();
    return device->controllerRam;
}

std::vector<uint8_t> Camera::Eeprom() const {
    const auto lock = Lock();
    return device->eeprom;
}

void Camera::SetScene(Scene scene) const {
    const auto lock = Lock();
    device->options.scene = std::move(scene);
    device->frames.SceneChanged();
}

double Camera::Temperature() const {
    const auto lock = Lock();
    return device->cooler.celsius;
}

void Camera::SetTemperature(double celsius) const {
    const auto lock = Lock();
    // Left at its old value, the ambient temperature would pull later readings away from the new
    // one.
    device->cooler.ambient = celsius;
    device->cooler.celsius = celsius;
}

double Camera::CoolerDrive() const {
    const auto lock = Lock();
    return device->cooler.drive;
}

bool Camera::Guiding(int direction) const {
    const auto lock = Lock();
    return device->guiding.at(static_cast<size_t>(direction));
}

void Camera::FireTrigger() const {
    const auto lock = Lock();
    device->FireTrigger();
    Bus::Get().changed.notify_all();
}

bool Camera::Streaming() const {
    const auto lock = Lock();
    return device->IsStreaming();
}

Counters Camera::Count() const {
    const auto lock = Lock();
    return device->counters;
}

size_t Camera::RequestCount() const {
    const auto lock = Lock();
    return device->log.size();
}

std::vector<Request> Camera::Requests(size_t first) const {
    const auto lock = Lock();
    // A first equal to the log's size gives an empty result; it must not be larger. A RequestCount
    // taken before a step thus selects the requests made since.
    const auto part = std::span(device->log).subspan(first);
    return {part.begin(), part.end()};
}

void Camera::Inject(Fault fault, int frames) const {
    const auto lock = Lock();
    device->frames.Inject(fault, frames);
}

void Camera::FailRequests(RequestFailure failure) const {
    const auto lock = Lock();
    device->failures.push_back(failure);
}

void Camera::CorruptWrites(int count) const {
    const auto lock = Lock();
    device->corruptWrites = count;
}

void Camera::DelayCancels(std::chrono::milliseconds delay) const {
    const auto lock = Lock();
    device->cancelDelay = delay;
}

// Undoes injected frame faults, failing requests, corrupt writes, delayed cancels and both ways of
// hanging. Accessibility, scene and temperature stay as they were set.
void Camera::ClearFaults() const {
    const auto lock = Lock();
    device->frames.ClearFaults();
    device->failures.clear();
    device->corruptWrites = 0;
    device->cancelDelay = {};
    device->answering = true;
    device->hangsAtNextRequest = false;
    Bus::Get().changed.notify_all();
}

}  // namespace oru::sim
