/*
 * Sets the priority through the thread's pseudo-handle, which needs no closing, and ignores a
 * failure.
 */
#include "platform/thread_priority.h"

#include <windows.h>

namespace oru {

void RaiseThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

}  // namespace oru
