#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace oru {

void RaiseThreadPriority() {
    constexpr int kNice = -10;
    // On Linux the nice value belongs to the thread, not to the process.
    const auto thread = static_cast<id_t>(gettid());
    if (getpriority(PRIO_PROCESS, thread) > kNice) {
        setpriority(PRIO_PROCESS, thread, kNice);
    }
}

}  // namespace oru
