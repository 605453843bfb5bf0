/* Runs the README's example as printed, and counts its polls and its pauses.
 *
 * The example includes what it pauses with. That comes first here, so that its own includes add
 * nothing inside the function and the pauses can be counted. */
#include <oru/oru.h>

#include <stdio.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

static int polls;
static int pauses;
#define ORUGetExpStatus(id, status) (++polls, ORUGetExpStatus(id, status))
#ifdef _WIN32
#define Sleep(ms) (++pauses, Sleep(ms))
#else
#define poll(fds, count, ms) (++pauses, poll(fds, count, ms))
#endif

static uint8_t image[8 << 20];

int main(void) {
    const int32_t size = sizeof image;
    ORUCameraProperty camera = {0};
    int32_t id = 0;
    ORUExpStatus status = ORU_SNAP_READY;
#include "readme_example.inc"
    printf("%d polls, %d pauses, status %d\n", polls, pauses, (int)status);
    return polls > 0 && pauses == polls && status == ORU_SNAP_DONE ? 0 : 1;
}
