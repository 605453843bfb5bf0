/* Counts the cameras twice, as a program that looks for one again would. */
#include <oru/oru.h>

#include <stdio.h>

int main(void) {
    const int first = ORUGetNumOfConnectedCameras();
    const int second = ORUGetNumOfConnectedCameras();
    printf("%d cameras, then %d\n", first, second);
    return 0;
}
