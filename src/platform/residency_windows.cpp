/*
 * Pins the module that contains this function's address, so that later FreeLibrary calls cannot
 * unload it.
 */
#include <windows.h>

#include "platform/residency.h"

namespace oru {

void KeepLibraryLoaded() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&KeepLibraryLoaded), &self);
}

}  // namespace oru
