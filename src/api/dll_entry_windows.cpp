#include <windows.h>

// Runs under the loader's lock, so it must start, stop and wait for nothing.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
