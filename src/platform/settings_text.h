// The format of a settings file, one value to a line:
//
//     Gain=dword:200
//     DebugPrint=binary:01
#pragma once

#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace oru {

// Takes any bytes. Lines that are not well formed are left out.
StoredValues ParseSettingsText(std::string_view text);

std::string FormatSettingsText(const StoredValues& values);

}  // namespace oru
