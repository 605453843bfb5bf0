#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/camera_state.h"
#include "core/cir_buf.h"
#include "core/control_lock.h"
#include "core/imaging/frame_pipeline.h"
#include "core/model_info.h"
#include "core/thread_ctrl.h"
#include "oru/oru.h"
#include "platform/debug_log.h"
#include "platform/settings_store.h"
#include "transport/camera_fx3.h"

namespace oru {

// The auto-exposure thread works below this exposure and frame time, the capture thread above.
constexpr int iAEExpLimitUs = 100'000;

// The abstract camera. Its owner closes it before deleting it.
//
// Lock order: the lock of an exported function's group; csControl; then at most one of the locks
// of the cooler, the flash, the ring and the pipeline's stages; the transport's lock last.
class CCameraBase : public CCameraFX3,
                    public RegionState,
                    public ControlState,
                    public TimingState,
                    public TriggerState,
                    public ThermalState,
                    public CaptureState {
public:
    virtual ~CCameraBase();

    // --- What the models implement. All setters run under csControl, and none takes it.

    // Opens the device at pszIdentity or, if that is empty, the n-th of this model (from 1).
    virtual bool OpenCamera(int ordinal);
    virtual bool InitCamera() = 0;
    virtual void CloseCamera();
    // Refuses, changing nothing, or programs the region with the capture stopped.
    bool SetResolution(const Region& region);
    virtual bool SetStartPos(int x, int y) = 0;  // unbinned pixels
    virtual bool SetGain(int gain, bool isAuto) = 0;
    virtual int GetGain(bool* isAuto);
    virtual bool SetGamma(int gamma);
    virtual int GetGamma() { return iGamma; }
    virtual bool SetOffset(int /*offset*/) { return false; }
    virtual bool SetHighSpeedMode(bool /*on*/) { return false; }
    virtual bool CanSwitchHighSpeed() const { return model.bCapHighSpeed; }
    virtual bool SetHardwareBin(bool /*on*/) { return false; }
    virtual bool SetDDRBuffer(bool /*on*/) { return false; }
    virtual bool SetFPSPerc(int /*percent*/, bool /*isAuto*/) { return false; }
    virtual bool SetOverclock(int /*percent*/) { return false; }
    virtual bool SetWB(int /*red*/, int /*blue*/, bool /*isAuto*/) { return true; }
    virtual void SetPatternAdjust(int /*value*/) {}
    virtual bool SetExp(int64_t us, bool isAuto) = 0;
    virtual float GetSensorTempInside() { return 0; }
    bool IsHardwareBinActive() const { return GetGeometry().sensorBin > 1; }

    // --- For the exported functions. Each takes the locks it needs.

    // capture_control.cpp
    bool Initialise();
    bool StartCapture(bool snap);
    // A stop that lets finish has a long single exposure read out its frame, exposed until now.
    bool StopCapture(StopMode mode = StopMode::kAtOnce);
    bool IsCaptureThreadAlive() const { return thrWorking.IsAlive() || thrTrigger.IsAlive(); }

    // region.cpp
    bool MoveRegion(int x, int y);  // binned pixels

    // frame_output.cpp. False when no frame of the current region came within `waitMs` (-1 is no
    // limit), or `image` is too small for it.
    bool GetImage(std::span<uint8_t> image, int waitMs);

    // controls.cpp
    virtual ORUResult SetControlValue(int control, int32_t value, bool isAuto);
    virtual ORUResult GetControlValue(int control, int32_t* value, bool* isAuto);

    // capabilities.cpp
    std::vector<int> BuildControlList() const;
    bool GetControlCaps(ORUControlCaps* caps, int control) const;
    int32_t LimitToRange(int control, int64_t value) const;
    void GetCameraProperty(ORUCameraProperty* property) const;

    // settings.cpp. Takes on what is sound among the values, whatever they hold.
    void ApplySettings(const StoredValues& values);

    // camera_modes.cpp
    bool SupportsCameraMode(int mode) const;
    ORUResult SetCameraMode(int mode);
    ORUResult SetTriggerOutputIOConf(int pin, bool activeHigh, int32_t delay, int32_t duration);
    bool PulseGuideOn(int direction);
    bool PulseGuideOff(int direction);

    // camera_flash.cpp
    bool GetID(ORUUserID* id);
    bool SetID(ORUUserID id);
    bool GetSerialNumber(ORUSerialNumber* serial);

    // corrections.cpp
    DarkFileResult LoadBMPFromFile(const std::string& path);
    void DisableDarkSubtract();

    // temperature.cpp. Degrees Celsius, also stored in fTemperature.
    virtual float GetTemperature();

    // --- For the capture threads.

    FrameGeometry GetGeometry() const;
    // The size of a frame as the camera sends it.
    int Columns() const { return GetGeometry().WireWidth(); }
    int Rows() const { return GetGeometry().WireHeight(); }
    bool ReConnectCamera(const RunFlag& run);
    // auto_exposure.cpp. The two steps take csControl as a worker, and need a whole frame of the
    // running capture. AutoAdjust runs those of them that are switched on.
    void AutoExpGain(std::span<const uint8_t> frame);
    void AutoWB_RAW(std::span<const uint8_t> frame);
    void AutoAdjust(std::span<const uint8_t> frame);
    // The thread ends with the capture thread at the latest.
    void StartSetGainExpThr();
    void StopSetGainExpThr();

    // A diagnostic line under the name "<model class>::<method>".
    template <typename... Args>
    void Log(std::string_view method, std::string_view format, const Args&... args) const {
        if (g_bDebugPrint) {
            DebugLog(std::string(model.name.className) + "::" += method, format, args...);
        }
    }

    ModelInfo model;  // constant once the object is constructed
    std::string pszIdentity;
    Shared<bool> bUSB3Host;
    ControlLock csControl;

    // These exist from the first InitCamera on, and never move.
    std::unique_ptr<CirBuf> pCirBuf;
    std::span<uint8_t> pAEFrame;  // the two receive buffers; auto exposure looks at the first
    std::span<uint8_t> pFrame2;

protected:
    CCameraBase() = default;

    // The last step of a constructor: takes on the model's constants and start values, and then
    // the stored settings.
    void InitModelInfo(const ModelInfo& info);

    // The steps that open every InitCamera: thread functions, buffers and the hot-pixel table.
    // False when the device is not open.
    bool BeginInit();
    // Starts the cooler's thread with the power off, on the models that have one.
    virtual void StartCooling() {}

    // These limit the value to the control's range, and store it with its flag.
    void StoreGain(int gain, bool isAuto);
    void StoreWB(int red, int blue, bool isAuto);
    void StoreExposure(int64_t us, bool isAuto);

    // The default takes windows whose unbinned height is even and width a multiple of 8. It is
    // asked only about the model's bins, and windows that are not empty and fit the sensor.
    virtual bool AcceptsRegion(const Region& region) const;
    // Stores an accepted region and programs the camera for it. No capture runs meanwhile.
    virtual void ProgramRegion(const Region& region) = 0;
    // Runs `change` with the capture stopped. Video is started again, and false says that this
    // failed; a single exposure ends as failed. It nests.
    bool WithCaptureStopped(const std::function<void()>& change);
    // During such a change: whether video will be started again after it.
    bool IsVideoInterrupted() const { return videoInterrupted; }
    // Stores size, bin and format, with b16Bit to match.
    void StoreRegion(const Region& region);
    // Stores the start of the window: not negative, cut down to the steps, and then moved back if
    // the window would pass the sensor's edge.
    void StoreStartPos(int x, int y, int xStep, int yStep);
    // SetStartPos with the start that centres the window.
    void CentreWindow();
    // Programs the current region again and keeps its place, as after a change of readout mode.
    void ReapplyRegion();

    // The capture threads of the free-running and the trigger modes. They start with an empty ring
    // and no dropped frames. When one returns, the dropped count is cleared and the exposure status
    // becomes iSnapResult, or failed if the thread has not set that.
    virtual void WorkingFunc(const RunFlag& run) = 0;
    virtual void TriggerFunc(const RunFlag& /*run*/) {}
    virtual void SetGainExpFunc(const RunFlag& run);

    // Opens the device among those with one of these product IDs, as OpenCamera chooses it.
    std::optional<UsbDeviceInfo> OpenMatchingDevice(std::span<const uint16_t> productIds,
                                                    int ordinal, std::string_view logName);
    // Opens the device again if a reconnect has left it closed.
    bool ReopenDevice();
    // Reads the model's temperature source into fTemperature.
    float ReadTemperature();

    FramePipeline pipeline;

private:
    // controls.cpp
    bool RequestExposure(int32_t us, bool isAuto);
    bool RequestHighSpeedMode(bool on);

    // settings.cpp
    struct SettingTables;
    void LoadSetting();
    void SaveSetting();

    // camera_modes.cpp
    bool ReadTriggerCaps();
    bool ApplyCameraMode(int mode);

    // camera_flash.cpp
    bool ReadSPIPage(std::span<uint8_t> out);
    bool WriteSPI(std::span<const uint8_t> data);
    bool LoadHPCTable();

    // corrections.cpp
    void SetHPCStates();
    SensorWindow GetSensorWindow() const;
    // Brings the dark frame and the hot pixels in line with the region. Cheap if it has not moved.
    void RemapCorrections();

    void InitBuffers();
    void ClearVideoBuffers();
    void RunCaptureThread(void (CCameraBase::*body)(const RunFlag&), const RunFlag& run);
    bool SkipToWholeFrame(std::span<uint8_t> frame, uint32_t epoch, int waitMs);

    int iOpenIndex = 0;
    bool videoInterrupted = false;  // csControl
    Shared<bool> bHPCOn;
    Shared<bool> bCutDark;
    std::string szBMPPath;  // csControl
    Shared<bool> bDebugPrint;
    int32_t iLastExpValue = -1;  // csControl; the last exposure request that succeeded
    bool bLastExpAuto = false;
    std::minstd_rand aeJitter;  // csControl
    std::mutex csFlash;         // held for a whole flash operation

    std::mutex csWorkFrame;
    std::span<uint8_t> pWorkFrame;           // csWorkFrame
    std::unique_ptr<uint8_t[]> frameMemory;  // behind the three frame buffers
    Shared<bool> buffersReady;

    ThreadCtrl thrSetGainExp;
    ThreadCtrl thrWorking;
    ThreadCtrl thrTrigger;
};

}  // namespace oru
