// The fields of a camera object, by concern. They are changed under the camera's control lock;
// those that are Shared may be read without it.
#pragma once

#include <array>
#include <cstdint>

#include "core/imaging/frame_geometry.h"
#include "oru/oru.h"
#include "platform/shared.h"

namespace oru {

// A region as a caller asks for it, in binned pixels.
struct Region {
    int width;
    int height;
    int bin;
    ImgFormat format;
};

struct RegionState {
    Shared<int> iWidth;  // binned pixels
    Shared<int> iHeight;
    Shared<int> iBin = 1;
    Shared<int> iStartX;  // unbinned pixels
    Shared<int> iStartY;
    Shared<ImgFormat> iImgFormat = FMT_8BIT;
    Shared<bool> b16Bit;
    Shared<bool> bRawOutput;
    Shared<bool> bHardwareBin;
    Shared<bool> bHighSpeed;
};

struct ControlState {
    Shared<int64_t> lExposure;  // µs
    Shared<int> iGain;
    Shared<int> iGamma;
    Shared<int> iOffset;
    Shared<int> iWB_R;  // 50 is neutral
    Shared<int> iWB_B;
    Shared<int> iPatternAdjust;
    Shared<int> iOverclockPerc;
    Shared<int> iBandwidthPerc;
    Shared<int> iFPSPercUSB3;  // the bandwidth to start with on a USB 3 host
    Shared<bool> bFlipRow;     // left to right
    Shared<bool> bFlipColumn;  // top to bottom
    Shared<bool> bMonoBin;

    Shared<bool> bAutoExp;
    Shared<bool> bAutoGain;
    Shared<bool> bAutoWB;
    Shared<bool> bAutoFPS;
    Shared<int> iAutoGainMax;
    Shared<int> iAutoExpMaxMs = 30000;
    Shared<int> iDestBrightness = 100;

    // Black-level calibration of the sensors that have it: the switch and one level per channel.
    Shared<bool> bAutoBL;
    Shared<uint8_t> ucEE, ucOO, ucEO, ucOE;
};

struct TimingState {
    Shared<int> iCMOSClk;  // kHz; MHz on the cameras without an FPGA
    Shared<int> iPkg;      // line length in sensor clocks, at most 65535
    Shared<int> iExpReg;   // the exposure as last programmed, mostly in lines
    Shared<int> iFrameTimeUs;
    Shared<int> iXferTimeUs;    // from the frame buffer to the host; 0 without one
    Shared<bool> bLongExpMode;  // the capture thread times the exposure
    Shared<bool> bDDRBuffer;    // the frame buffer is in use
    float fMaxFPS = 0;
    float fMaxDataRate = 0;  // MB/s
};

struct TriggerState {
    struct Output {
        bool bTrigOutHigh = true;
        int iTrigOutDelay = 0;
        int iTrigOutDuration = 0;
    };

    Shared<bool> bTrigger;  // these three are read from the FPGA when the camera is opened
    Shared<bool> bEdgeTrigger;
    Shared<bool> bLevelTrigger;
    Shared<int> iCameraMode = ORU_CAPMODE_FREERUN;
    std::array<Output, 2> trigOut;  // guarded by the lock of their exported functions
};

// Changed by the cooler's thread as well, under the cooler's own lock.
struct ThermalState {
    bool bCooler = false;
    Shared<bool> bCoolerOn;
    Shared<float> fCoolPowerPerc;
    Shared<int> iTargetTemp;     // °C
    Shared<float> fTemperature;  // °C, the last reading
    Shared<float> fLastNTCTemp;
};

// Changed by the capture thread without a lock.
struct CaptureState {
    Shared<bool> bSnapMode;  // the running or last capture is a single exposure
    Shared<int> iExpStatus = ORU_SNAP_READY;
    Shared<int> iSnapResult = ORU_SNAP_READY;  // becomes iExpStatus when the thread ends
    Shared<int> iDroppedFrames;
};

}  // namespace oru
