/* Prints the version that the library reports, for the check that the package says the same. */
#include <stdio.h>

#include <oru/oru.h>

int main(void) {
    return puts(ORUGetSDKVersion()) < 0;
}
