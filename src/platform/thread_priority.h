#pragma once

namespace oru {

// Makes the calling thread time-critical on Windows. On Linux it only asks for a better nice
// value, never for a real-time policy, and a refusal is not an error.
void RaiseThreadPriority();

}  // namespace oru
