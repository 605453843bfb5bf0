// The device's life, and the requests that the USB controller answers itself.
#include "transport/camera_fx3.h"

#include <utility>

#include "platform/debug_log.h"

namespace oru {

CCameraFX3::~CCameraFX3() {
    DebugLog("CCameraFX3::~CCameraFX3", "~CCameraFX3\n");
    CloseDevice();
}

bool CCameraFX3::OpenDevice(const UsbDeviceInfo& device) {
    const auto bus = LockBus();
    CloseDevice();
    bOpened = usbDevice.Open(device);
    return bOpened;
}

void CCameraFX3::CloseDevice() {
    const auto bus = LockBus();
    if (bOpened) {
        bOpened = false;
        usbDevice.Close();
    }
}

bool CCameraFX3::ResetDevice() {
    const auto bus = LockBus();
    if (!MayReset()) {
        return false;
    }
    usbDevice.ResetPort();
    DebugLog("CCameraFX3::ResetDevice", "ResetDevice\n");
    return true;
}

void CCameraFX3::CycleDevice() {
    const auto bus = LockBus();
    if (bOpened) {
        bOpened = false;
        usbDevice.CyclePort();
    }
}

bool CCameraFX3::ResetEndPoint() {
    if (!bOpened) {
        return false;
    }
    usbDevice.Abort();
    // The system clears a halt with a request of its own, and waits seconds for an answer.
    if (MayResetPipe()) {
        usbDevice.ResetPipe();
    }
    return true;
}

CCameraFX3::OneTryIfSilent::OneTryIfSilent(CCameraFX3& camera) : transport(camera) {
    const auto bus = transport.LockBus();
    if (transport.iChangeScopes++ == 0) {
        transport.bChangeTried = false;
    }
}

bool CCameraFX3::MaySend() {
    const auto bus = LockBus();
    if (!bOpened) {
        return false;
    }
    // Only a request that goes out uses up a change's try. A stop inside the change sends nothing
    // to a camera that seems silent, and the change's own first request must still go.
    const bool inChange = iChangeScopes > 0;
    if (!usbDevice.Unresponsive()) {
        bChangeTried = bChangeTried || inChange;
        return true;
    }
    if (iSilenceScopes > 0) {
        return false;
    }
    return !inChange || !std::exchange(bChangeTried, true);
}

bool CCameraFX3::RefusesRequests() {
    const auto bus = LockBus();
    // What MaySend refuses for the camera's silence, without using up a change's try.
    return bOpened && usbDevice.Unresponsive() &&
           (iSilenceScopes > 0 || (iChangeScopes > 0 && bChangeTried));
}

bool CCameraFX3::MayReset() {
    const auto bus = LockBus();
    return bOpened && (iSilenceScopes == 0 || !usbDevice.MissedLastRequest());
}

bool CCameraFX3::MayResetPipe() {
    const auto bus = LockBus();
    // A change of settings sends a camera that has stopped answering one request at most. The
    // pipe's reset is not one of its requests, and it cannot bring such a camera back.
    return MayReset() && (iChangeScopes == 0 || !usbDevice.Unresponsive());
}

bool CCameraFX3::IsUnresponsive() {
    const auto bus = LockBus();
    return usbDevice.Unresponsive();
}

bool CCameraFX3::MissedLastRequest() {
    const auto bus = LockBus();
    return usbDevice.MissedLastRequest();
}

bool CCameraFX3::IsGone() {
    const auto bus = LockBus();
    return bOpened && usbDevice.Gone();
}

void CCameraFX3::ForgetMissedRequests() {
    const auto bus = LockBus();
    usbDevice.ForgetMisses();
}

bool CCameraFX3::SendRequest(VendorRequest request, std::span<const uint8_t> data) {
    const auto bus = LockBus();
    return MaySend() && usbDevice.ControlOut(request, data);
}

bool CCameraFX3::ReadRequest(VendorRequest request, std::span<uint8_t> data) {
    const auto bus = LockBus();
    return MaySend() && usbDevice.ControlIn(request, data);
}

bool CCameraFX3::SendCMD(uint8_t code) {
    return SendRequest({code});
}

bool CCameraFX3::StartSensorStreaming() {
    return SendCMD(request::kStartStream);
}

bool CCameraFX3::StopSensorStreaming() {
    return SendCMD(request::kStopStream);
}

bool CCameraFX3::LongExpOn() {
    const auto bus = LockBus();
    const bool sent = SendCMD(request::kLongExpOn);
    if (sent) {
        bLongExpSignal = true;
    }
    return sent;
}

bool CCameraFX3::LongExpOff() {
    const auto bus = LockBus();
    const bool sent = SendCMD(request::kLongExpOff);
    if (sent) {
        bLongExpSignal = false;
    }
    return sent;
}

bool CCameraFX3::SetFrameBlockCount(int frameBytes) {
    constexpr int64_t kBlockBytes = 49152;
    const int64_t blocks = (frameBytes + kBlockBytes - 1) / kBlockBytes;
    return SendRequest({request::kFrameBlockCount, static_cast<uint16_t>(blocks >> 16),
                        static_cast<uint16_t>(blocks)});
}

bool CCameraFX3::GetFirmwareVer(uint8_t* version) {
    // A version has its major number in the high nibble. Old firmware sends that number alone,
    // and the oldest does not know the request.
    constexpr uint8_t kMajorUnit = 16;
    std::array<uint8_t, 2> reply{};
    const bool answered = ReadRequest({request::kFirmwareVersion}, reply);
    if (answered && reply[0] == 'V') {
        *version = reply[1] < kMajorUnit ? reply[1] * kMajorUnit : reply[1];
    } else {
        *version = kMajorUnit;
    }
    DebugLog("CCameraFX3::GetFirmwareVer", "Ver return %d: 0x%02X\n", answered, *version);
    return answered;
}

bool CCameraFX3::IsUSB3Host() {
    uint8_t reply = 0;
    return ReadRequest({request::kHostType}, {&reply, 1}) && reply == 1;
}

}  // namespace oru
