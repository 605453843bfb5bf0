/* oru: a library that drives USB astronomy cameras.
 *
 * Call ORUGetNumOfConnectedCameras, ORUGetCameraProperty for the cameras it counted, then
 * ORUOpenCamera and ORUInitCamera; set controls and a region, capture, and end with ORUCloseCamera.
 *
 * Every function that takes a camera ID gives, in this order of precedence, ORU_RC_BAD_CAMERA_ID
 * for an ID that no listed camera has, ORU_RC_NOT_OPEN for a camera that is not open (except
 * ORUOpenCamera and ORUCloseCamera), and ORU_RC_FAILED for a null pointer. The comments below name
 * only the results beyond these.
 *
 * An open camera may be used from several threads: one can wait for a frame while another sets
 * controls. */
#ifndef ORU_ORU_H
#define ORU_ORU_H

#include <stddef.h>
#include <stdint.h>

#if defined(ORU_STATIC)
#define ORU_API
#elif defined(_WIN32) && defined(ORU_BUILDING_LIBRARY)
#define ORU_API __declspec(dllexport)
#elif defined(_WIN32)
#define ORU_API __declspec(dllimport)
#else
#define ORU_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* --- Enumerations. Each crosses the interface as a 32-bit integer, whatever its value. */

typedef int32_t ORUResult;
enum {
    ORU_RC_OK = 0,
    ORU_RC_BAD_ENUM_INDEX = 1,      /* no camera is listed at that index */
    ORU_RC_BAD_CAMERA_ID = 2,       /* no listed camera has that ID */
    ORU_RC_BAD_CONTROL = 3,         /* the camera has no such control */
    ORU_RC_NOT_OPEN = 4,            /* the camera is not open */
    ORU_RC_OPEN_FAILED = 5,         /* the device could not be opened */
    ORU_RC_BAD_DARK_PATH = 6,       /* the dark frame's file cannot be opened */
    ORU_RC_BAD_DARK_FORMAT = 7,     /* it is not an 8-bit BMP image of the full sensor */
    ORU_RC_ROI_REJECTED = 8,        /* the camera does not take that size or bin */
    ORU_RC_BAD_IMG_TYPE = 9,        /* not an ORUImgType */
    ORU_RC_START_POS_REJECTED = 10, /* the camera does not take that start position */
    ORU_RC_NO_FRAME = 11,           /* no frame within the wait, or no finished exposure */
    ORU_RC_BUSY_CAPTURING = 12,     /* not possible while the camera captures */
    ORU_RC_SHORT_BUFFER = 13,       /* the buffer is smaller than the image */
    ORU_RC_VIDEO_RUNNING = 14,      /* not possible during video */
    ORU_RC_EXPOSURE_RUNNING = 15,   /* not possible during a single exposure */
    ORU_RC_FAILED = 16,             /* any other failure */
    ORU_RC_MODE_UNSUPPORTED = 17    /* the camera does not have that mode */
};

/* Images are stored row after row, without padding. */
typedef int32_t ORUImgType;
enum {
    ORU_PIX_8BIT = 0,  /* raw, one byte per pixel */
    ORU_PIX_BGR24 = 1, /* three bytes per pixel: blue, green, red */
    ORU_PIX_16BIT = 2, /* raw, one little-endian word per pixel */
    ORU_PIX_LUMA8 = 3  /* luminance, one byte per pixel */
};

/* The top-left 2x2 cell of a colour sensor, in reading order. */
typedef int32_t ORUBayerLayout;
enum { ORU_CFA_RGGB = 0, ORU_CFA_BGGR = 1, ORU_CFA_GRBG = 2, ORU_CFA_GBRG = 3 };

typedef int32_t ORUExpStatus;
enum {
    ORU_SNAP_READY = 0, /* idle */
    ORU_SNAP_BUSY = 1,  /* exposing or reading out */
    ORU_SNAP_DONE = 2,  /* the frame waits for ORUGetDataAfterExp */
    ORU_SNAP_ERROR = 3  /* the exposure failed or was stopped */
};

/* In an edge mode a trigger starts an exposure of the set length; in a level mode the exposure
 * lasts as long as the trigger. SW is ORUSendSoftTrigger, EXT the camera's trigger input. */
typedef int32_t ORUCameraMode;
enum {
    ORU_CAPMODE_FREERUN = 0,
    ORU_CAPMODE_SW_EDGE = 1,
    ORU_CAPMODE_EXT_EDGE = 2,
    ORU_CAPMODE_EXT_EDGE_INV = 3,
    ORU_CAPMODE_SW_LEVEL = 4,
    ORU_CAPMODE_EXT_LEVEL = 5,
    ORU_CAPMODE_EXT_LEVEL_INV = 6
};

/* The camera's firmware decides which line of the guide port each one drives. */
typedef int32_t ORUGuideDirection;
enum { ORU_GUIDE_DIR0 = 0, ORU_GUIDE_DIR1 = 1, ORU_GUIDE_DIR2 = 2, ORU_GUIDE_DIR3 = 3 };

typedef int32_t ORUFlip;
enum { ORU_MIRROR_NONE = 0, ORU_MIRROR_HORIZ = 1, ORU_MIRROR_VERT = 2, ORU_MIRROR_BOTH = 3 };

typedef int32_t ORUTriggerOutput;
enum { ORU_TRIGOUT_PIN0 = 0, ORU_TRIGOUT_PIN1 = 1 };

typedef int32_t ORUControlID;
enum {
    ORU_CTL_GAIN = 0,
    ORU_CTL_EXPOSURE = 1, /* microseconds */
    ORU_CTL_GAMMA = 2,    /* 50 is neutral */
    ORU_CTL_WB_R = 3,     /* 50 is neutral */
    ORU_CTL_WB_B = 4,
    ORU_CTL_OFFSET = 5,
    ORU_CTL_BANDWIDTH = 6,   /* percent of the USB data rate */
    ORU_CTL_OVERCLK = 7,     /* percent */
    ORU_CTL_TEMPERATURE = 8, /* tenths of a degree Celsius; read only */
    ORU_CTL_FLIP = 9,        /* an ORUFlip */
    ORU_CTL_AUTOEXPMAXGAIN = 10,
    ORU_CTL_AUTOEXPMAXEXPMS = 11, /* milliseconds */
    ORU_CTL_AUTOEXPTARGETBRIGHTNESS = 12,
    ORU_CTL_HARDWAREBIN = 13,
    ORU_CTL_HIGHSPEEDMODE = 14,
    ORU_CTL_COOLPOWERPERC = 15, /* read only */
    ORU_CTL_TARGETTEMP = 16,    /* degrees Celsius */
    ORU_CTL_COOLERON = 17,
    ORU_CTL_MONOBIN = 18,
    ORU_CTL_FANON = 19, /* never listed, but cooled cameras accept it */
    ORU_CTL_PATTERNADJUST = 20,
    ORU_CTL_ANTIDEWHEATER = 21
};

/* --- Records. Fields that begin with b are 0 or 1. */

typedef struct ORUCameraProperty {
    char szModelName[64]; /* ORUGetCameraProperty appends the user ID in parentheses */
    int32_t iCameraID;    /* written only by ORUGetCameraProperty */
    int32_t iMaxHeight;
    int32_t iMaxWidth;
    int32_t bColorSensor;
    ORUBayerLayout iBayerLayout;
    int32_t iBinList[16];       /* ascending, ended by 0 */
    ORUImgType iImgTypeList[8]; /* ended by -1 */
    double dPixelPitchUm;
    int32_t bShutter; /* always 0 */
    int32_t bGuidePort;
    int32_t bCooled;
    int32_t bOnUSB3Host;
    int32_t bUSB3Device;
    float fConvGain; /* electrons per ADU at the current gain */
    int32_t iADCBits;
    int32_t bHasTrigger;
} ORUCameraProperty;

typedef struct ORUControlCaps {
    char szCtlName[64];
    char szCtlDesc[128];
    int32_t iCtlMax;
    int32_t iCtlMin;
    int32_t iCtlDefault;
    int32_t bCtlAuto; /* it has an automatic mode */
    int32_t bCtlSettable;
    ORUControlID iCtlID;
} ORUControlCaps;

typedef struct ORUUserID {
    uint8_t id[8];
} ORUUserID;

typedef struct ORUSerialNumber {
    uint8_t id[8];
} ORUSerialNumber;

typedef struct ORUModeList {
    ORUCameraMode modes[16]; /* ended by -1 */
} ORUModeList;

/* Applications are built against this layout, so packing options must not change it. */
#define ORU_CHECK_SIZE(type, size) typedef char ORUSizeOf_##type[sizeof(type) == (size) ? 1 : -1]
#define ORU_CHECK_OFFSET(type, field, offset) \
    typedef char ORUOffsetOf_##field[offsetof(type, field) == (offset) ? 1 : -1]
ORU_CHECK_SIZE(ORUCameraProperty, 224);
ORU_CHECK_OFFSET(ORUCameraProperty, iCameraID, 64);
ORU_CHECK_OFFSET(ORUCameraProperty, iMaxHeight, 68);
ORU_CHECK_OFFSET(ORUCameraProperty, iMaxWidth, 72);
ORU_CHECK_OFFSET(ORUCameraProperty, bColorSensor, 76);
ORU_CHECK_OFFSET(ORUCameraProperty, iBayerLayout, 80);
ORU_CHECK_OFFSET(ORUCameraProperty, iBinList, 84);
ORU_CHECK_OFFSET(ORUCameraProperty, iImgTypeList, 148);
ORU_CHECK_OFFSET(ORUCameraProperty, dPixelPitchUm, 184);
ORU_CHECK_OFFSET(ORUCameraProperty, bShutter, 192);
ORU_CHECK_OFFSET(ORUCameraProperty, bGuidePort, 196);
ORU_CHECK_OFFSET(ORUCameraProperty, bCooled, 200);
ORU_CHECK_OFFSET(ORUCameraProperty, bOnUSB3Host, 204);
ORU_CHECK_OFFSET(ORUCameraProperty, bUSB3Device, 208);
ORU_CHECK_OFFSET(ORUCameraProperty, fConvGain, 212);
ORU_CHECK_OFFSET(ORUCameraProperty, iADCBits, 216);
ORU_CHECK_OFFSET(ORUCameraProperty, bHasTrigger, 220);
ORU_CHECK_SIZE(ORUControlCaps, 216);
ORU_CHECK_OFFSET(ORUControlCaps, szCtlDesc, 64);
ORU_CHECK_OFFSET(ORUControlCaps, iCtlMax, 192);
ORU_CHECK_OFFSET(ORUControlCaps, iCtlMin, 196);
ORU_CHECK_OFFSET(ORUControlCaps, iCtlDefault, 200);
ORU_CHECK_OFFSET(ORUControlCaps, bCtlAuto, 204);
ORU_CHECK_OFFSET(ORUControlCaps, bCtlSettable, 208);
ORU_CHECK_OFFSET(ORUControlCaps, iCtlID, 212);
ORU_CHECK_SIZE(ORUUserID, 8);
ORU_CHECK_SIZE(ORUSerialNumber, 8);
ORU_CHECK_SIZE(ORUModeList, 64);
#undef ORU_CHECK_SIZE
#undef ORU_CHECK_OFFSET

/* --- Finding and opening cameras */

/* The library's version, as a constant text. */
ORU_API const char* ORUGetSDKVersion(void);

/* Returns the number of supported USB product IDs, and copies them to `ids` unless that is null. */
ORU_API int32_t ORUGetProductIDs(int32_t* ids);

/* Lists the attached cameras and returns their number. A camera keeps its ID, 0 to 127, while it
 * stays on its USB port. Open cameras that have gone or no longer answer are closed, with the
 * wait that ORUCloseCamera describes. */
ORU_API int32_t ORUGetNumOfConnectedCameras(void);

/* Describes the camera at `index` of that list, open or not, and tells its ID. Gives
 * ORU_RC_BAD_ENUM_INDEX when there is none. */
ORU_API ORUResult ORUGetCameraProperty(ORUCameraProperty* prop, int32_t index);

/* Describes an open camera, without iCameraID and without the user ID. */
ORU_API ORUResult ORUGetCameraPropertyByID(int32_t id, ORUCameraProperty* prop);

/* Opens the camera and loads its model's stored settings. An open camera is left as it is. Gives
 * ORU_RC_OPEN_FAILED when the device is gone, in use, or not accessible to this user. */
ORU_API ORUResult ORUOpenCamera(int32_t id);

/* Programs the camera and selects the full sensor, bin 1 and ORU_PIX_8BIT. It must come before any
 * capture. */
ORU_API ORUResult ORUInitCamera(int32_t id);

/* Stops the capture and the cooler, and closes the camera. It waits for the calls that other
 * threads are making for this camera, also for an ORUGetVideoData that waits without limit. */
ORU_API ORUResult ORUCloseCamera(int32_t id);

/* --- Controls */

/* Tells how many controls the camera lists. Call it before ORUGetControlCaps. */
ORU_API ORUResult ORUGetNumOfControls(int32_t id, int32_t* count);

/* Describes the control at `index` of that list, or gives ORU_RC_BAD_CONTROL. */
ORU_API ORUResult ORUGetControlCaps(int32_t id, int32_t index, ORUControlCaps* caps);

/* Reads a control and whether it is automatic, or gives ORU_RC_BAD_CONTROL. */
ORU_API ORUResult ORUGetControlValue(int32_t id, ORUControlID control, int32_t* value,
                                     int32_t* isAuto);

/* Sets a control, limited to its range. It is automatic when `isAuto` is exactly 1. Gives
 * ORU_RC_BAD_CONTROL, or ORU_RC_FAILED when the camera refuses. */
ORU_API ORUResult ORUSetControlValue(int32_t id, ORUControlID control, int32_t value,
                                     int32_t isAuto);

/* The model's four preset gain and offset values; -1 where it has none. */
ORU_API ORUResult ORUGetGainOffset(int32_t id, int32_t* first, int32_t* second, int32_t* third,
                                   int32_t* fourth);

/* --- The region of interest. Sizes and positions are in binned pixels. */

/* Selects size, bin and image type, and centres the region. Most models need width * bin to be a
 * multiple of 8 and height * bin to be even. Running video goes on with the new region; a single
 * exposure fails. Gives ORU_RC_BAD_IMG_TYPE or ORU_RC_ROI_REJECTED. */
ORU_API ORUResult ORUSetROIFormat(int32_t id, int32_t width, int32_t height, int32_t bin,
                                  ORUImgType imgType);

/* Tells the selected size, bin and image type. */
ORU_API ORUResult ORUGetROIFormat(int32_t id, int32_t* width, int32_t* height, int32_t* bin,
                                  ORUImgType* imgType);

/* Moves the region, aligned as the sensor needs and kept inside it, or gives
 * ORU_RC_START_POS_REJECTED. */
ORU_API ORUResult ORUSetStartPos(int32_t id, int32_t x, int32_t y);

/* Tells where the region really starts. */
ORU_API ORUResult ORUGetStartPos(int32_t id, int32_t* x, int32_t* y);

/* --- Video */

/* Starts video unless it runs already. Gives ORU_RC_EXPOSURE_RUNNING during a single exposure. */
ORU_API ORUResult ORUStartVideoCapture(int32_t id);

/* Stops video and stores the settings. */
ORU_API ORUResult ORUStopVideoCapture(int32_t id);

/* Waits up to `waitMs` (-1 is no limit) for the next frame. Gives ORU_RC_SHORT_BUFFER or
 * ORU_RC_NO_FRAME. */
ORU_API ORUResult ORUGetVideoData(int32_t id, uint8_t* buffer, int32_t bufSize, int32_t waitMs);

/* Tells how many frames the running video has lost. It is 0 again once the video has stopped. */
ORU_API ORUResult ORUGetDroppedFrames(int32_t id, int32_t* count);

/* --- Single exposures */

/* Starts an exposure unless one runs already. Gives ORU_RC_VIDEO_RUNNING during video. Any other
 * failure shows in the status. */
ORU_API ORUResult ORUStartExposure(int32_t id);

/* Stops the running exposure. A long exposure that the library times (from about one second on)
 * ends early and is read out: once the camera has sent the frame, exposed until the stop, this
 * returns and the status is ORU_SNAP_DONE. It is ORU_SNAP_ERROR when no frame comes within the
 * usual wait, on a camera that no longer answers (this returns within about 3 s), for a shorter
 * exposure, which the sensor times, and on the Balsa, Beech, Alder and early Hemlock cameras, whose
 * long exposures cannot be read out early. Closing the camera instead keeps no frame. */
ORU_API ORUResult ORUStopExposure(int32_t id);

/* Tells how the last exposure stands. */
ORU_API ORUResult ORUGetExpStatus(int32_t id, ORUExpStatus* status);

/* Collects the frame of a finished exposure; the status returns to ORU_SNAP_READY. Gives
 * ORU_RC_SHORT_BUFFER or ORU_RC_NO_FRAME. */
ORU_API ORUResult ORUGetDataAfterExp(int32_t id, uint8_t* buffer, int32_t bufSize);

/* --- Dark frame */

/* Subtracts the 8-bit BMP image of the full sensor at `bmpPath` from all frames with 8-bit samples.
 * Gives ORU_RC_BAD_DARK_PATH or ORU_RC_BAD_DARK_FORMAT. */
ORU_API ORUResult ORUEnableDarkSubtract(int32_t id, const char* bmpPath);

/* Ends the subtraction. */
ORU_API ORUResult ORUDisableDarkSubtract(int32_t id);

/* --- Guide port */

/* Begins a guide pulse. It lasts until ORUPulseGuideOff. Unknown directions are ignored. */
ORU_API ORUResult ORUPulseGuideOn(int32_t id, ORUGuideDirection direction);

/* Ends the guide pulse in that direction. */
ORU_API ORUResult ORUPulseGuideOff(int32_t id, ORUGuideDirection direction);

/* --- Identity */

/* Reads the user ID from the camera's flash. Gives ORU_RC_FAILED when it holds none. */
ORU_API ORUResult ORUGetID(int32_t id, ORUUserID* userId);

/* Writes the user ID to the camera's flash. */
ORU_API ORUResult ORUSetID(int32_t id, ORUUserID userId);

/* Reads the factory serial number. Gives ORU_RC_FAILED when the camera has none. */
ORU_API ORUResult ORUGetSerialNumber(int32_t id, ORUSerialNumber* serial);

/* --- Triggers */

/* Lists the camera's modes. The first is always ORU_CAPMODE_FREERUN. */
ORU_API ORUResult ORUGetCameraSupportMode(int32_t id, ORUModeList* modes);

/* Tells the selected mode. */
ORU_API ORUResult ORUGetCameraMode(int32_t id, ORUCameraMode* mode);

/* Selects the mode of the next capture. Gives ORU_RC_BUSY_CAPTURING or ORU_RC_MODE_UNSUPPORTED. */
ORU_API ORUResult ORUSetCameraMode(int32_t id, ORUCameraMode mode);

/* Raises the software trigger when `start` is exactly 1, and lowers it otherwise. */
ORU_API ORUResult ORUSendSoftTrigger(int32_t id, int32_t start);

/* Programs a trigger output. Delay and duration go up to 2000000000; a duration below 1 switches
 * the output off. Gives ORU_RC_FAILED for an unknown pin. */
ORU_API ORUResult ORUSetTriggerOutputIOConf(int32_t id, ORUTriggerOutput pin, int32_t activeHigh,
                                            int32_t delay, int32_t duration);

/* Tells what the output was last set to. Gives ORU_RC_FAILED for an unknown pin. */
ORU_API ORUResult ORUGetTriggerOutputIOConf(int32_t id, ORUTriggerOutput pin, int32_t* activeHigh,
                                            int32_t* delay, int32_t* duration);

#ifdef __cplusplus
}
#endif

#endif /* ORU_ORU_H */
