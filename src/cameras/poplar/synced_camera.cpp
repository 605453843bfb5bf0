/*
 * Runs the parts that cameras with a synchronised FPGA share: mode set-up, regions and long
 * exposures. A long exposure first has to find the FPGA in step with the sensor, then rests sensor
 * and FPGA in stages and wakes them before the end. Subclasses supply the resting and resuming.
 */
#include "cameras/poplar/synced_camera.h"

namespace oru {
namespace {

constexpr int kMaxSyncPulses = 5;

}  // namespace

SyncedCamera::SyncedCamera(const ModeTableEdition& edition,
                           std::span<const RegTableRow> commonTable, int firstRestStep)
    : ModeTableCamera(edition), modeCommonTable(commonTable), restStep(firstRestStep) {}

bool SyncedCamera::InitSensorAndFpga() {
    if (!ModeTableCamera::InitSensorAndFpga()) {
        return false;
    }
    StopSensor();
    return true;
}

void SyncedCamera::InitSensorMode() {
    Log("InitSensorMode", "HardwareBin:%d Bin:%d b16Bit:%d\n", bHardwareBin, iBin, b16Bit);
    const SensorMode& mode = Mode();
    // The mode's table goes second, so its values win where both write a register.
    WriteSensorTable8(modeCommonTable);
    WriteSensorTable8(mode.table);
    iPkgMin = mode.minLineClocks;
    WriteFpgaFormat(mode.fullDepth);
}

void SyncedCamera::ProgramRegion(const Region& region) {
    // Compared before StoreRegion replaces the old bin and format; afterwards no change could be
    // seen.
    const bool modeChanges = region.bin != iBin || region.format != iImgFormat;
    StoreRegion(region);
    if (modeChanges) {
        InitSensorMode();
    }
    LogRegion();
    ProgramWindowAndTiming();
}

void SyncedCamera::WriteFpgaFrameSize() {
    // Four bytes to a word: 6248 x 4176 at 16 bits is 52,183,296 bytes, or 13,045,824 words.
    SetFPGAFrameSize(static_cast<uint32_t>(GetGeometry().FrameBytes() / 4));
}

bool SyncedCamera::IsSynchronised() {
    uint8_t status = 0;
    ReadFPGAReg(fpga::kStatus, &status);
    LogCapture("Sync status:%x\n", status);
    return (status & fpga::kSynchronised.mask) != 0;
}

bool SyncedCamera::PrepareLongExposure() {
    SleepMs(15);
    // Checks before each pulse and once after the fifth, so failure takes at least 15 + 5 * 25 =
    // 140 ms.
    for (int pulses = 0; !IsSynchronised(); ++pulses) {
        if (pulses == kMaxSyncPulses) {
            LogCapture("Long exposure EC sync failed.\n");
            return false;
        }
        SetFPGABits(fpga::kOutputHeld);
        SleepMs(5);
        ClearFPGABits(fpga::kOutputHeld);
        SleepMs(20);
    }
    return true;
}

void SyncedCamera::RunLongExposure(LongExposure& exposure) {
    BeginLongExposure();
    exposure.LogWait();
    exposure.WaitAllBut(200, [this](int step) {
        if (step == restStep) {
            RestSensor();
        } else if (step == restStep + 1) {
            SetFPGABits(fpga::kSensorIdle);
        } else if (step == restStep + 2) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    // Cleared whether or not the wait reached the steps that set them. This pause and the 100 ms
    // of ResumeSensor use up the 200 ms left out of the wait.
    ClearFPGABits(fpga::kSensorIdle);
    SleepMs(100);
    ResumeSensor();
    ClearFPGABits(fpga::kLongExpIdle);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru
