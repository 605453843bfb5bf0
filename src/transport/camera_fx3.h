#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>

#include "platform/shared.h"
#include "platform/usb_device.h"
#include "transport/registers.h"

namespace oru {

// The part of a camera object that talks to the camera. Any thread may call it. While the device
// is closed every request fails at once. A bool result says whether the (last) transfer completed.
class CCameraFX3 {
public:
    CCameraFX3() = default;
    CCameraFX3(const CCameraFX3&) = delete;
    CCameraFX3& operator=(const CCameraFX3&) = delete;
    ~CCameraFX3();

    bool OpenDevice(const UsbDeviceInfo& device);
    void CloseDevice();
    bool IsOpen() const { return bOpened; }
    bool ResetDevice();
    // Closes the device and makes it enumerate again.
    void CycleDevice();

    // For the capture thread alone.
    UsbDevice& BulkEndPoint() { return usbDevice; }
    bool ResetEndPoint();

    // Keeps other threads' requests out of a group of requests. It nests.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockBus() {
        return std::unique_lock(csUSB);
    }

    // While one exists, a camera that has stopped answering is sent no more requests, and one that
    // missed its last request has its pipe and port no longer reset, for which the system waits
    // seconds: they fail at once. Stopping, closing and a single exposure hold one, so that they
    // do not wait for a time-out at every step.
    class NoWaitForSilence {
    public:
        explicit NoWaitForSilence(CCameraFX3& camera) : transport(camera) {
            ++transport.iSilenceScopes;
        }
        ~NoWaitForSilence() { --transport.iSilenceScopes; }
        NoWaitForSilence(const NoWaitForSilence&) = delete;
        NoWaitForSilence& operator=(const NoWaitForSilence&) = delete;

    private:
        CCameraFX3& transport;
    };
    // While one exists, a change of the camera's settings costs a camera that has stopped
    // answering one time-out rather than one for each of its requests. The first request goes out
    // whatever came before, so a camera that answers again takes the change whole. After it, a
    // request goes out, and the pipe is reset, only while the camera is not known to be silent.
    // The calls that change settings hold one, and so it applies to every thread's requests
    // meanwhile. It nests.
    class OneTryIfSilent {
    public:
        explicit OneTryIfSilent(CCameraFX3& camera);
        ~OneTryIfSilent() { --transport.iChangeScopes; }
        OneTryIfSilent(const OneTryIfSilent&) = delete;
        OneTryIfSilent& operator=(const OneTryIfSilent&) = delete;

    private:
        CCameraFX3& transport;
    };
    // Whether a request would now fail at once, without going out, because the camera is known to
    // have stopped answering. A loop that tries again gives up then, and a pause that would only
    // let the camera settle after such requests is not slept.
    bool RefusesRequests();
    // Whether the camera has stopped answering its requests, or left the last one unanswered.
    bool IsUnresponsive();
    bool MissedLastRequest();
    // Judges the camera by the requests from here on only.
    void ForgetMissedRequests();
    // Whether the camera has left the bus since it was opened or last found again.
    bool IsGone();

    bool SendRequest(VendorRequest request, std::span<const uint8_t> data = {});
    bool ReadRequest(VendorRequest request, std::span<uint8_t> data);
    bool SendCMD(uint8_t code);
    bool StartSensorStreaming();
    bool StopSensorStreaming();
    bool LongExpOn();
    bool LongExpOff();
    bool SetFrameBlockCount(int frameBytes);

    bool GetFirmwareVer(uint8_t* version);
    bool GetFPGAVer();  // into usFPGAVer and ucFPGAVerDigits
    bool IsUSB3Host();

    // Sensors with 8-bit registers. Values are cut to the register's or the field's width.
    bool WriteSensorReg8(uint16_t reg, uint32_t value);
    bool ReadSensorReg8(uint16_t reg, uint8_t* value);  // 0 on failure
    bool WriteSensorField(RegField field, uint32_t value);
    // Reads the register (0 on failure), clears and sets bits, and writes it back.
    bool UpdateSensorReg8(uint16_t reg, uint8_t clear, uint8_t set);
    bool WriteSensorTable8(std::span<const RegTableRow> table);
    bool WriteSensorTable8(std::initializer_list<RegTableRow> table);

    // Sensors with 16-bit registers.
    bool WriteSensorReg16(uint16_t reg, uint32_t value);
    bool ReadSensorReg16(uint16_t reg, uint16_t* value);  // 0 on failure
    bool WriteSensorRegBits16(uint16_t reg, uint8_t lowBit, uint8_t highBit, uint16_t value);
    bool WriteSensorTable16(std::span<const RegTableRow> table);
    bool WriteSensorTable16(std::initializer_list<RegTableRow> table);

    // The FPGA. Reads and writes both keep the register's shadow byte.
    bool WriteFPGAReg(uint8_t reg, uint32_t value);
    bool ReadFPGAReg(uint8_t reg, uint8_t* value);  // untouched on failure
    uint8_t FPGAShadow(uint8_t reg);
    // One read, change and write. If the read fails, the shadow stands in for the register.
    bool UpdateFPGAReg(uint8_t reg, uint8_t clear, uint8_t set);
    bool SetFPGABits(FpgaBits bits, bool on = true);
    bool ClearFPGABits(FpgaBits bits) { return SetFPGABits(bits, false); }
    bool WriteFPGABytes(RegField field, uint32_t value);  // without the latch
    bool WriteFPGAField(RegField field, uint32_t value);  // inside the latch
    // While on, no write to the control register can clear fpga::kTriggered: long exposures share
    // that bit with the trigger modes, and leaving them must not disarm the trigger.
    void PinFPGATriggerBit(bool on);

    bool SetFPGAStartX(int column);
    bool SetFPGAWidth(int width);
    bool SetFPGAStartY(int line);
    bool SetFPGAHeight(int height);
    bool SetFPGAChannelAdjust(int topLeft, int topRight, int bottomLeft, int bottomRight);
    bool SetFPGAVMAX(uint32_t lines);
    bool SetFPGAPkg(int clocks);
    bool SetFPGABandWidth(float rate);
    bool SetFPGAExposure(uint32_t time);
    bool SetTrigOutDelay0(uint32_t time);
    bool SetTrigOutDuration0(uint32_t time);
    bool SetTrigOutDelay1(uint32_t time);
    bool SetTrigOutDuration1(uint32_t time);
    bool SetFPGAFrameSize(uint32_t words);
    bool SendSoftTrigger(bool start);
    bool FPGADDRTest();

    // The SPI flash.
    bool SetSPIOwner(bool camera);
    bool ReadSPIFlash(uint32_t address, std::span<uint8_t> data);
    bool WriteSPIFlash(uint32_t address, std::span<const uint8_t> page);
    int EraseSPISector();  // 0 erased, 1 failed

    // The controller of the USB 2.0 cameras. Nothing is sent unless the image is well formed and,
    // for an update, the EEPROM-writer program is complete.
    static bool IsCompleteEepromWriter(std::span<const uint8_t> program);
    bool LoadFX2Image(std::span<const uint8_t> image);
    bool UpdateFX2Firmware(std::span<const uint8_t> image, std::span<const uint8_t> eepromWriter);

    Shared<uint8_t> ucFirmwareVer;
    Shared<bool> bLongExpSignal;
    uint16_t usFPGAVer = 0;
    std::array<uint8_t, 4> ucFPGAVerDigits{};

private:
    std::recursive_mutex csUSB;  // the last in the lock order
    UsbDevice usbDevice;
    // Whether a request may go out now, and a pipe or port reset. MaySend uses up a change's try.
    bool MaySend();
    bool MayReset();
    bool MayResetPipe();

    Shared<bool> bOpened;  // changed under csUSB
    std::atomic<int> iSilenceScopes = 0;
    std::atomic<int> iChangeScopes = 0;
    bool bChangeTried = false;             // csUSB; a request has gone out since the change began
    std::array<uint8_t, 256> ucFPGAReg{};  // csUSB; the value last read or written
    bool bTriggerBitPinned = false;        // csUSB
};

// For its scope, the sensor's hold register is 1 and no other thread reaches the camera, so the
// writes in between take effect together.
class SensorHold {
public:
    SensorHold(CCameraFX3& camera, uint16_t holdRegister);
    ~SensorHold() { Release(); }
    // Ends the hold early, for callers that report the result of this write.
    bool Release();

private:
    CCameraFX3& transport;
    uint16_t reg;
    std::unique_lock<std::recursive_mutex> bus;
};

// The same for the FPGA's latch, around several fields.
class FpgaLatch {
public:
    explicit FpgaLatch(CCameraFX3& camera);
    ~FpgaLatch() { Release(); }
    bool Release();

private:
    CCameraFX3& transport;
    std::unique_lock<std::recursive_mutex> bus;
};

}  // namespace oru
