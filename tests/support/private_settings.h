// Keeps tests away from the user's stored settings, and from those of other test processes.
#pragma once

namespace oru::test {

// From here on this process reads and writes settings in an empty place of its own.
void UsePrivateSettings();
void DropPrivateSettings();

}  // namespace oru::test
