#pragma once

namespace oru {

// Keeps the library's code in memory until the process ends. An application may unload it with
// cameras open, and their threads cannot be stopped at that point.
void KeepLibraryLoaded();

}  // namespace oru
