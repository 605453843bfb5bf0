/* Takes one exposure with the first camera and writes it as a grey BMP picture.
 *
 *     snapshot picture.bmp
 */
#include <oru/oru.h>

#include <stdio.h>
#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>
#define PAUSE_MS(ms) Sleep(ms)
#else
#include <poll.h>
/* With no descriptors to watch, poll merely waits for the timeout. */
#define PAUSE_MS(ms) poll(NULL, 0, ms)
#endif

#define EXPOSURE_US 100000

/* On failure it returns 0 from the function around it, so it fits only functions in which 0 means
   failure. The loop that runs once makes it a single statement. */
#define CHECK(call)                                              \
    do {                                                         \
        const ORUResult result = (call);                         \
        if (result != ORU_RC_OK) {                               \
            fprintf(stderr, "%s gave %d\n", #call, (int)result); \
            return 0;                                            \
        }                                                        \
    } while (0)

/* After ORUInitCamera the image is the full sensor at one byte per pixel. */
static int Expose(int32_t id, uint8_t* image, int32_t size) {
    ORUExpStatus status;
    CHECK(ORUOpenCamera(id));
    CHECK(ORUInitCamera(id));
    CHECK(ORUSetControlValue(id, ORU_CTL_EXPOSURE, EXPOSURE_US, 0));
    CHECK(ORUStartExposure(id));
    /* Any status but busy ends the loop. After a failed exposure there is no frame to collect, so
       the next call reports the error. */
    do {
        PAUSE_MS(10);
        CHECK(ORUGetExpStatus(id, &status));
    } while (status == ORU_SNAP_BUSY);
    CHECK(ORUGetDataAfterExp(id, image, size));
    return 1;
}

/* Writes the lowest byte first, as BMP requires, whatever the byte order of the host. */
static void PutWord(FILE* file, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        fputc((word >> shift) & 0xFF, file);
    }
}

static int WriteBmp(const char* path, const uint8_t* image, uint32_t width, uint32_t height) {
    /* Unsigned negation wraps round, which gives the bytes missing to a multiple of 4: 2 for a
       width of 4650, 0 for 4656. */
    const uint32_t padding = -width % 4;
    /* File header, info header and a palette of 256 entries of 4 bytes: the pixels start at byte
       1078. */
    const uint32_t pixelsAt = 14 + 40 + 256 * 4;
    const uint32_t fileBytes = pixelsAt + (width + padding) * height;
    const uint32_t onePlaneOf8Bits = 1 | 8 << 16;
    /* The six words not listed are 0, among them the one for no compression. Two letters and 13
       words make the 54 bytes of both headers. */
    const uint32_t header[13] = {fileBytes, 0, pixelsAt, 40, width, height, onePlaneOf8Bits};

    FILE* file = fopen(path, "wb");
    if (file == NULL) {
        perror(path);
        return 0;
    }
    fputs("BM", file);
    for (int i = 0; i < 13; ++i) {
        PutWord(file, header[i]);
    }
    for (uint32_t grey = 0; grey < 256; ++grey) {
        /* Repeats the grey level in blue, green and red and leaves the fourth byte 0: level 0x80
           becomes 0x00808080. */
        PutWord(file, grey * 0x010101);
    }
    /* The test comes before the decrement takes effect, so the unsigned counter runs from height -
       1 down to 0 and stops. */
    for (uint32_t row = height; row-- > 0;) { /* the bottom row comes first */
        fwrite(image + row * width, 1, width, file);
        fwrite("\0\0\0", 1, padding, file);
    }
    /* The error flag must be read while the file is open. Closing writes out what is still
       buffered, so it can fail as well. */
    const int failed = ferror(file);
    if (fclose(file) != 0 || failed) {
        perror(path);
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: snapshot picture.bmp\n", stderr);
        return EXIT_FAILURE;
    }
    ORUCameraProperty camera;
    if (ORUGetNumOfConnectedCameras() == 0 || ORUGetCameraProperty(&camera, 0) != ORU_RC_OK) {
        fputs("No camera is connected.\n", stderr);
        return EXIT_FAILURE;
    }
    printf("%s, %d x %d pixels\n", camera.szModelName, (int)camera.iMaxWidth,
           (int)camera.iMaxHeight);

    const int32_t size = camera.iMaxWidth * camera.iMaxHeight;
    uint8_t* image = malloc(size);
    /* Each step runs only if the one before it succeeded, so no file is created without a picture. */
    const int ok = image != NULL && Expose(camera.iCameraID, image, size) &&
                   WriteBmp(argv[1], image, camera.iMaxWidth, camera.iMaxHeight);
    /* Reached after failures too, since Expose returns early without closing the camera. */
    ORUCloseCamera(camera.iCameraID);
    free(image);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
