/* Lists the cameras, then streams video from the first and tells how fast the frames came.
 *
 *     video
 */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200112L /* for clock_gettime */
#endif

#include <oru/oru.h>

#include <stdio.h>
#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#define FRAMES 300
#define WIDTH 640 /* or the sensor's width, if it is smaller */
#define HEIGHT 480
#define EXPOSURE_US 10000
#define FRAME_WAIT_MS 2000

#define CHECK(call)                                              \
    do {                                                         \
        const ORUResult result = (call);                         \
        if (result != ORU_RC_OK) {                               \
            fprintf(stderr, "%s gave %d\n", #call, (int)result); \
            return 0;                                            \
        }                                                        \
    } while (0)

static double Seconds(void) {
#ifdef _WIN32
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart / (double)frequency.QuadPart;
#else
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
#endif
}

static int32_t Smaller(int32_t a, int32_t b) {
    return a < b ? a : b;
}

static int ListCameras(void) {
    const int count = ORUGetNumOfConnectedCameras();
    for (int index = 0; index < count; ++index) {
        ORUCameraProperty camera;
        if (ORUGetCameraProperty(&camera, index) == ORU_RC_OK) {
            printf("%d: %s, %d x %d pixels%s\n", index, camera.szModelName, (int)camera.iMaxWidth,
                   (int)camera.iMaxHeight, camera.bCooled ? ", cooled" : "");
        }
    }
    return count;
}

/* The region is centred on the sensor: 8-bit raw pixels, without binning. */
static int Stream(const ORUCameraProperty* camera, int32_t width, int32_t height, uint8_t* image) {
    const int32_t id = camera->iCameraID;
    CHECK(ORUOpenCamera(id));
    CHECK(ORUInitCamera(id));
    CHECK(ORUSetROIFormat(id, width, height, 1, ORU_PIX_8BIT));
    CHECK(ORUSetControlValue(id, ORU_CTL_EXPOSURE, EXPOSURE_US, 0));
    printf("Streaming %d frames of %d x %d pixels, exposed for %d ms each\n", FRAMES, (int)width,
           (int)height, EXPOSURE_US / 1000);

    /* The rate is timed from the first frame to the last, so the start does not count. */
    CHECK(ORUStartVideoCapture(id));
    double first = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        CHECK(ORUGetVideoData(id, image, width * height, FRAME_WAIT_MS));
        if (frame == 0) {
            first = Seconds();
        }
    }
    const double seconds = Seconds() - first;
    int32_t dropped = 0;
    CHECK(ORUGetDroppedFrames(id, &dropped)); /* before the stop, which sets it to 0 */
    CHECK(ORUStopVideoCapture(id));
    printf("%.1f frames per second, %d dropped\n", (FRAMES - 1) / seconds, (int)dropped);

    if (camera->bCooled) {
        int32_t tenths = 0;
        int32_t isAuto = 0;
        CHECK(ORUGetControlValue(id, ORU_CTL_TEMPERATURE, &tenths, &isAuto));
        printf("Sensor at %.1f degrees Celsius\n", tenths / 10.0);
    }
    return 1;
}

int main(void) {
    ORUCameraProperty camera;
    if (ListCameras() == 0 || ORUGetCameraProperty(&camera, 0) != ORU_RC_OK) {
        fputs("No camera is connected.\n", stderr);
        return EXIT_FAILURE;
    }
    /* Most models need a width that is a multiple of 8 and an even height. */
    const int32_t width = Smaller(WIDTH, camera.iMaxWidth) / 8 * 8;
    const int32_t height = Smaller(HEIGHT, camera.iMaxHeight) / 2 * 2;
    uint8_t* image = malloc((size_t)width * height);
    const int ok = image != NULL && Stream(&camera, width, height, image);
    ORUCloseCamera(camera.iCameraID);
    free(image);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
