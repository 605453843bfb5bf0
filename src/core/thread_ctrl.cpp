/*
 * Runs a replaceable function on a thread of its own, with an ordinary stop signal and a more
 * urgent one. SetFunc must come before Start, which passes both signals to the function through
 * MyThr. The callers take turns under csThread, while the thread itself clears bAlive when the
 * function ends. Stop and Join hold that lock as they wait, so the function must not call back
 * into its own ThreadCtrl.
 */
#include "core/thread_ctrl.h"

#include <exception>

#include "platform/debug_log.h"
#include "platform/thread_priority.h"

namespace oru {

bool ThreadCtrl::SetFunc(Function function) {
    const std::lock_guard lock(csThread);
    // The thread uses pfnThread without the lock, so it must not be replaced during a run.
    if (bAlive) {
        return false;
    }
    pfnThread = std::move(function);
    return true;
}

bool ThreadCtrl::Start() {
    const std::lock_guard lock(csThread);
    if (bAlive) {
        DebugLog("ThreadCtrl::Start", "thread is already running\n");
        return false;
    }
    if (!pfnThread) {
        DebugLog("ThreadCtrl::Start", "pointer is not assigned\n");
        return false;
    }
    // Set before the thread exists; set afterwards, it could overwrite the false of a function
    // that has already finished.
    bAlive = true;
    // A stop request cannot be withdrawn, so each run needs a new source.
    atOnce = std::stop_source();
    try {
        hThread = std::jthread([this, finish = atOnce.get_token()](std::stop_token stop) {
            MyThr(RunFlag(std::move(stop), finish));
        });
    } catch (const std::exception&) {
        bAlive = false;
        return false;
    }
    return true;
}

void ThreadCtrl::Stop(StopMode mode) {
    const std::lock_guard lock(csThread);
    // A thread whose function has ended by itself is still joinable and gets joined here too.
    if (!hThread.joinable()) {
        return;
    }
    const bool running = bAlive;
    if (running) {
        DebugLog("ThreadCtrl::Stop", "WaitForSingleObject >\n");
    }
    if (mode == StopMode::kAtOnce) {
        // Requested first, so a function that notices the ordinary stop can already see that it is
        // urgent.
        atOnce.request_stop();
    }
    hThread.request_stop();
    hThread.join();
    if (running) {
        DebugLog("ThreadCtrl::Stop", "WaitForSingleObject <\n");
    }
}

// Waits without requesting a stop, so the function has to end by itself.
void ThreadCtrl::Join() {
    const std::lock_guard lock(csThread);
    if (hThread.joinable()) {
        hThread.join();
    }
}

void ThreadCtrl::MyThr(const RunFlag& run) {
    RaiseThreadPriority();
    try {
        pfnThread(run);
        DebugLog("MyThr", "My Thr exit\n");
    } catch (const std::exception& error) {
        // Left to escape, it would end the application.
        DebugLog("MyThr", "thread ended by an exception: %s\n", error.what());
    } catch (...) {
        DebugLog("MyThr", "thread ended by an exception\n");
    }
    bAlive = false;
}

}  // namespace oru
