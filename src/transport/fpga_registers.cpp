// The FPGA's registers and its fields of several bytes.
#include <algorithm>

#include "platform/clock.h"
#include "platform/debug_log.h"
#include "transport/camera_fx3.h"

namespace oru {
namespace {

constexpr uint32_t kMaxFrameLines = 0xFF'FFFF;
constexpr uint32_t kMinExposure = 32;
constexpr uint32_t kMaxTime = 2'000'000'000;
constexpr uint32_t kMaxFrameWords = 0xFFFF'FFFE;

}  // namespace

bool CCameraFX3::WriteFPGAReg(uint8_t reg, uint32_t value) {
    const auto bus = LockBus();
    if (bTriggerBitPinned && reg == fpga::kTriggered.reg) {
        value |= fpga::kTriggered.mask;
    }
    ucFPGAReg[reg] = static_cast<uint8_t>(value);
    return SendRequest({request::kWriteFpga, reg, ucFPGAReg[reg]});
}

bool CCameraFX3::ReadFPGAReg(uint8_t reg, uint8_t* value) {
    const auto bus = LockBus();
    uint8_t reply = 0;
    if (!ReadRequest({request::kReadFpga, reg}, {&reply, 1})) {
        return false;
    }
    *value = ucFPGAReg[reg] = reply;
    return true;
}

uint8_t CCameraFX3::FPGAShadow(uint8_t reg) {
    const auto bus = LockBus();
    return ucFPGAReg[reg];
}

bool CCameraFX3::UpdateFPGAReg(uint8_t reg, uint8_t clear, uint8_t set) {
    const auto bus = LockBus();
    uint8_t value = ucFPGAReg[reg];
    ReadFPGAReg(reg, &value);
    return WriteFPGAReg(reg, (value & ~clear) | set);
}

bool CCameraFX3::SetFPGABits(FpgaBits bits, bool on) {
    return UpdateFPGAReg(bits.reg, bits.mask, on ? bits.mask : 0);
}

bool CCameraFX3::WriteFPGABytes(RegField field, uint32_t value) {
    const auto bus = LockBus();
    bool written = false;
    for (int i = 0; i < field.bytes; ++i) {
        written = WriteFPGAReg(field.address + i, FieldByte(field, value, i));
    }
    return written;
}

bool CCameraFX3::WriteFPGAField(RegField field, uint32_t value) {
    const FpgaLatch latch(*this);
    return WriteFPGABytes(field, value);
}

void CCameraFX3::PinFPGATriggerBit(bool on) {
    const auto bus = LockBus();
    bTriggerBitPinned = on;
}

bool CCameraFX3::GetFPGAVer() {
    constexpr uint8_t kFirstTypeWithWideId = 3;
    bool answered = false;
    const auto read = [&](uint8_t reg) {
        uint8_t value = 0;
        answered = ReadFPGAReg(reg, &value);
        return value;
    };
    const bool wideId = read(fpga::kType) >= kFirstTypeWithWideId;
    uint8_t next = fpga::kVersion;
    usFPGAVer = read(next++);
    if (wideId) {
        usFPGAVer |= read(next++) << 8;
        ++next;  // one register between the ID and the digits is not used
    }
    for (size_t digit = 0; digit < ucFPGAVerDigits.size(); digit += 2) {
        const uint8_t pair = read(next++);
        ucFPGAVerDigits[digit] = pair >> 4;
        ucFPGAVerDigits[digit + 1] = pair & 0x0F;
    }
    return answered;
}

bool CCameraFX3::SetFPGAStartX(int column) {
    return WriteFPGAField(fpga::kStartX, column);
}

bool CCameraFX3::SetFPGAWidth(int width) {
    return WriteFPGAField(fpga::kWidth, width);
}

bool CCameraFX3::SetFPGAStartY(int line) {
    return WriteFPGAField(fpga::kStartY, line);
}

bool CCameraFX3::SetFPGAHeight(int height) {
    return WriteFPGAField(fpga::kHeight, height);
}

bool CCameraFX3::SetFPGAChannelAdjust(int topLeft, int topRight, int bottomLeft, int bottomRight) {
    uint32_t gains = 0;
    for (const int gain : {bottomRight, bottomLeft, topRight, topLeft}) {
        gains = gains << 8 | static_cast<uint8_t>(gain);
    }
    return WriteFPGAField(fpga::kChannelGains, gains);
}

bool CCameraFX3::SetFPGAVMAX(uint32_t lines) {
    return WriteFPGAField(fpga::kFrameLines, std::min(lines, kMaxFrameLines));
}

bool CCameraFX3::SetFPGAPkg(int clocks) {
    return WriteFPGAField(fpga::kLineClocks, clocks);
}

bool CCameraFX3::SetFPGABandWidth(float rate) {
    return WriteFPGAField(fpga::kOutputDivider, fpga::OutputDivider(rate));
}

bool CCameraFX3::SetFPGAExposure(uint32_t time) {
    return WriteFPGAField(fpga::kExposure, std::clamp(time, kMinExposure, kMaxTime));
}

bool CCameraFX3::SetTrigOutDelay0(uint32_t time) {
    return WriteFPGAField(fpga::kTrigOutDelay0, std::min(time, kMaxTime));
}

bool CCameraFX3::SetTrigOutDuration0(uint32_t time) {
    return WriteFPGAField(fpga::kTrigOutDuration0, std::min(time, kMaxTime));
}

bool CCameraFX3::SetTrigOutDelay1(uint32_t time) {
    return WriteFPGAField(fpga::kTrigOutDelay1, std::min(time, kMaxTime));
}

bool CCameraFX3::SetTrigOutDuration1(uint32_t time) {
    return WriteFPGAField(fpga::kTrigOutDuration1, std::min(time, kMaxTime));
}

bool CCameraFX3::SetFPGAFrameSize(uint32_t words) {
    return WriteFPGAField(fpga::kFrameWords, std::min(words, kMaxFrameWords));
}

bool CCameraFX3::SendSoftTrigger(bool start) {
    return SetFPGABits(fpga::kSoftTrigger, start);
}

bool CCameraFX3::FPGADDRTest() {
    constexpr int kTries = 5;
    constexpr int kTestTimeMs = 20;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        uint8_t status = 0;
        const bool answered = ReadFPGAReg(fpga::kStatus, &status);
        if (status & fpga::kBufferReady.mask) {
            return true;
        }
        WriteFPGAReg(fpga::kBufferControl, fpga::kRestartBufferTest.mask);
        // A camera that is sent nothing more cannot pass a later try.
        if (!answered && RefusesRequests()) {
            break;
        }
        SleepMs(kTestTimeMs);
    }
    DebugLog("CCameraFX3::FPGADDRTest", "DDR ERROR!");
    return false;
}

FpgaLatch::FpgaLatch(CCameraFX3& camera) : transport(camera), bus(camera.LockBus()) {
    transport.WriteFPGAReg(fpga::kLatch, 1);
}

bool FpgaLatch::Release() {
    if (!bus.owns_lock()) {
        return false;
    }
    const bool written = transport.WriteFPGAReg(fpga::kLatch, 0);
    bus.unlock();
    return written;
}

}  // namespace oru
