// The camera object's life: construction, opening, buffers and closing.
#include "core/camera_base.h"

#include <algorithm>
#include <tuple>

#include "platform/clock.h"

namespace oru {
namespace {

constexpr const char* kOpenName = "CCameraBase::OpenCamera";

}  // namespace

CCameraBase::~CCameraBase() {
    DebugLog("CCameraBase::~CCameraBase", "~CCameraBase\n");
    pCirBuf.reset();  // its copy thread reads frameMemory
}

// Takes over the model's data and sets the working settings to its defaults. It needs no open
// device.
void CCameraBase::InitModelInfo(const ModelInfo& info) {
    model = info;
    Log(model.name.className, "CCAMERA::CCAMERA()\n");
    if (!model.bColor) {
        // Clearing the ranges here, before the defaults are taken, makes both the defaults and
        // StoreWB follow the empty ranges on a monochrome model.
        model.wbRed = model.wbBlue = {};
    }
    pipeline.bColor = model.bColor;
    pipeline.iBitDepth = model.iBitDepth;
    pipeline.style = model.frameStyle;
    pipeline.imgProc.SetBayer(model.iBayer);

    iWidth = model.iMaxWidth;
    iHeight = model.iMaxHeight;
    lExposure = model.exposure.iDef;
    iGain = model.gain.iDef;
    iGamma = model.gamma.iDef;
    iOffset = model.offset.iDef;
    iWB_R = model.wbRed.iDef;
    iWB_B = model.wbBlue.iDef;
    iAutoGainMax = model.iAutoGainMax;
    // The model's limit is in microseconds and this setting in milliseconds, hence the division.
    iAutoExpMaxMs = std::min<int>(iAutoExpMaxMs, model.exposure.iMax / 1000);
    iCMOSClk = model.iCMOSClk;
    iPkg = model.iPkg;
    iBandwidthPerc = model.iBandwidthPerc;
    iFPSPercUSB3 = model.iFPSPercUSB3;
    bAutoFPS = model.bAutoFPS;
    bDDRBuffer = model.hasFrameBuffer;
    // Comes last, so that the defaults above cannot overwrite what it loads.
    LoadSetting();
}

std::optional<UsbDeviceInfo> CCameraBase::OpenMatchingDevice(std::span<const uint16_t> productIds,
                                                             int ordinal,
                                                             std::string_view logName) {
    // Kept even if the open fails, since ReopenDevice passes it to OpenCamera again.
    iOpenIndex = ordinal;
    const std::vector<UsbDeviceInfo> devices = ListUsbDevices(InterfaceClassOf(model.name.iPID));
    if (devices.empty()) {
        DebugLog(logName, "no camera found\n");
        return std::nullopt;
    }
    // Ordinals count from 1, and only among devices with a wanted product id. Once pszIdentity is
    // known, the ordinal plays no part.
    int matches = 0;
    const auto device = std::ranges::find_if(devices, [&](const UsbDeviceInfo& candidate) {
        if (std::ranges::find(productIds, candidate.productId) == productIds.end()) {
            return false;
        }
        // Ordinals shift whenever a camera comes or goes; the port does not.
        return pszIdentity.empty() ? ++matches == ordinal : IdentityPath(candidate) == pszIdentity;
    });
    if (device == devices.end() || !OpenDevice(*device)) {
        DebugLog(logName, "open camera fail\n");
        return std::nullopt;
    }
    DebugLog(logName, "open camera success\n");
    return *device;
}

// Opens the device, then learns what depends on the link and the firmware. A device that is
// already open counts as success and nothing is read again.
bool CCameraBase::OpenCamera(int ordinal) {
    if (IsOpen()) {
        return true;
    }
    if (model.name.iPID == 0) {
        DebugLog(kOpenName, "PID or PID is not assigned\n");
        return false;
    }
    if (!OpenMatchingDevice({&model.name.iPID, 1}, ordinal, kOpenName)) {
        return false;
    }
    bUSB3Host = IsUSB3Host();
    if (bUSB3Host) {
        DebugLog(kOpenName, "***********USB3.0 Host*********** \n");
        // On USB 3 the model's own figure replaces the bandwidth; a USB 2 host keeps the one
        // already set.
        iBandwidthPerc = iFPSPercUSB3;
    } else {
        DebugLog(kOpenName, "***********USB2.0 Host***********\n");
    }
    uint8_t version = 0;
    GetFirmwareVer(&version);
    ucFirmwareVer = version;
    ReadTriggerCaps();
    return true;
}

// It is the same camera on the same port, and is still programmed for what was known of it. It may
// answer nothing until it is reset, and would then pass for the oldest of its kind.
bool CCameraBase::ReopenDevice() {
    const auto lock = csControl.ForWorker();
    // Copied out as values because OpenCamera overwrites all six. They are put back whether or not
    // it succeeds.
    const auto known = std::tuple(iBandwidthPerc.Get(), bUSB3Host.Get(), ucFirmwareVer.Get(),
                                  bTrigger.Get(), bEdgeTrigger.Get(), bLevelTrigger.Get());
    const bool opened = OpenCamera(iOpenIndex);
    std::tie(iBandwidthPerc, bUSB3Host, ucFirmwareVer, bTrigger, bEdgeTrigger, bLevelTrigger) =
        known;
    return opened;
}

bool CCameraBase::ReConnectCamera(const RunFlag& run) {
    constexpr const char* kName = "CCameraBase::ReConnectCamera";
    DebugLog(kName, "reconnect camera\n");
    // Has to come before ReopenDevice: OpenCamera returns true at once for an open device, and
    // nothing would be reconnected.
    CloseDevice();
    DebugLog(kName, "camera closed\n");
    SleepMs(50);
    if (ReopenDevice()) {
        return true;
    }
    // A stop shortens the pause but keeps the last try: no later capture would open the device.
    run.Pause(1000);
    return ReopenDevice();
}

void CCameraBase::CloseCamera() {
    const std::lock_guard lock(csControl);
    if (IsOpen() && bSnapMode) {
        SaveSetting();
    }
    // Also with the device closed: the capture thread may be in the middle of a reconnect.
    StopCapture();
    // Tested afresh, because a reconnect may have opened or closed the device since the first
    // test.
    if (IsOpen()) {
        CloseDevice();
        DebugLog("CCameraBase::CloseCamera", "camera closed\n");
    }
}

// Prepares an open camera for capture: the buffers first, since the threads work on them, then the
// function of each thread. The threads are started elsewhere, as StartSetGainExpThr does for
// automatic exposure.
bool CCameraBase::BeginInit() {
    if (!IsOpen()) {
        return false;
    }
    InitBuffers();
    thrWorking.SetFunc(
        [this](const RunFlag& run) { RunCaptureThread(&CCameraBase::WorkingFunc, run); });
    thrTrigger.SetFunc(
        [this](const RunFlag& run) { RunCaptureThread(&CCameraBase::TriggerFunc, run); });
    thrSetGainExp.SetFunc([this](const RunFlag& run) { SetGainExpFunc(run); });
    if (model.hasHotPixelTable) {
        SetHPCStates();
    }
    return true;
}

// The buffers fit the model's largest frame at two bytes a pixel, so a change of region or depth
// needs no new ones, and later calls return at once.
void CCameraBase::InitBuffers() {
    if (buffersReady) {
        return;
    }
    constexpr size_t kCacheLine = 64;
    // Beginning with size_t keeps the whole product out of int arithmetic.
    const size_t frameBytes = size_t{2} * model.iMaxWidth * model.iMaxHeight;
    // Rounds up to whole cache lines, so 100 bytes would take 128. The spans below keep the
    // unpadded length.
    const size_t stride = (frameBytes + kCacheLine - 1) / kCacheLine * kCacheLine;

    // Not cleared, so a small region only ever touches, and pays for, the pages it needs.
    frameMemory = std::make_unique_for_overwrite<uint8_t[]>(3 * stride);
    pAEFrame = {frameMemory.get(), frameBytes};
    pFrame2 = {frameMemory.get() + stride, frameBytes};
    pWorkFrame = {frameMemory.get() + 2 * stride, frameBytes};
    pCirBuf = std::make_unique<CirBuf>(frameBytes);
    buffersReady = true;
}

// Like StoreWB and StoreExposure, this limits a value instead of refusing it. Callers must go on
// with the stored member, as YewCamera::SetGain does with iGain, or the hardware and the reported
// setting would differ.
void CCameraBase::StoreGain(int gain, bool isAuto) {
    bAutoGain = isAuto;
    iGain = std::clamp(gain, model.gain.iMin, model.gain.iMax);
}

void CCameraBase::StoreWB(int red, int blue, bool isAuto) {
    bAutoWB = isAuto;
    iWB_R = std::clamp(red, model.wbRed.iMin, model.wbRed.iMax);
    iWB_B = std::clamp(blue, model.wbBlue.iMin, model.wbBlue.iMax);
}

void CCameraBase::StoreExposure(int64_t us, bool isAuto) {
    bAutoExp = isAuto;
    lExposure = std::clamp<int64_t>(us, model.exposure.iMin, model.exposure.iMax);
}

int CCameraBase::GetGain(bool* isAuto) {
    *isAuto = bAutoGain;
    // While gain is automatic, this is whatever the last automatic step stored.
    return iGain;
}

// Refused until InitBuffers has run. The limits are fixed at 1 to 100 and not taken from the
// model, and the table is built from the limited value.
bool CCameraBase::SetGamma(int gamma) {
    if (!buffersReady) {
        return false;
    }
    iGamma = std::clamp(gamma, 1, 100);
    pipeline.gamma.Build(iGamma);
    return true;
}

}  // namespace oru
