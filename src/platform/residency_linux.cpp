/*
 * Finds the loaded object by a function's own address and reopens it with RTLD_NODELETE.
 */
#include <dlfcn.h>

#include "platform/residency.h"

namespace oru {

void KeepLibraryLoaded() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&KeepLibraryLoaded), &self) != 0) {
        dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace oru
