// The user's settings, kept per model between runs. Anything may have happened to them meanwhile:
// a value of the wrong size is ignored, and one out of range is brought into it.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/camera_base.h"
#include "platform/settings_store.h"

namespace oru {
namespace {

constexpr const char* kExposure = "Exposure";
constexpr const char* kClock = "Fclk";
constexpr const char* kBandwidthUSB3 = "FPSPercentageUSB3";
constexpr const char* kBandwidthUSB2 = "FPSPercentageUSB2";
constexpr const char* kCoolerPower = "CoolPowerPctg";
constexpr const char* kAutoExpMaxMs = "AutoExpMaxMs";
constexpr const char* kAutoExpMaxSeconds = "AutoExpMax";  // of earlier versions; only read
constexpr const char* kDarkPath = "BMPPATH";

// A camera never comes back with an exposure so long that it seems dead.
constexpr uint64_t kLongestLoadedExposureUs = 100'000;
constexpr size_t kLongestDarkPath = 255;

// The little-endian number under that name, if it has exactly `size` bytes.
std::optional<uint64_t> ReadUnsigned(const StoredValues& values, std::string_view name,
                                     size_t size) {
    // A value of another size counts as absent, so the caller's fallback applies. The four bytes
    // 10 27 00 00 in hex give 10,000.
    const auto value = values.find(name);
    if (value == values.end() || value->second.bytes.size() != size) {
        return std::nullopt;
    }
    uint64_t number = 0;
    for (size_t i = 0; i < size; ++i) {
        // The byte is widened before the shift, because an eight-byte number needs shifts of up to
        // 56 bits, more than an int can take.
        number |= uint64_t{value->second.bytes[i]} << 8 * i;
    }
    return number;
}

std::optional<int32_t> ReadDword(const StoredValues& values, std::string_view name) {
    const std::optional<uint64_t> number = ReadUnsigned(values, name, sizeof(int32_t));
    // The cast brings negative numbers back: 0xFFFFFFF6 becomes -10, as a target temperature may
    // need.
    return number ? std::optional(static_cast<int32_t>(*number)) : std::nullopt;
}

// Accepts four bytes, which is what SaveSetting writes, or eight. The limit is applied while the
// number is still unsigned, so a stored negative counts as huge and also ends up at 100,000 µs, as
// does an exposure of 5 s.
std::optional<int64_t> ReadExposure(const StoredValues& values) {
    for (const size_t size : {sizeof(uint32_t), sizeof(uint64_t)}) {
        if (const std::optional<uint64_t> us = ReadUnsigned(values, kExposure, size)) {
            return static_cast<int64_t>(std::min(*us, kLongestLoadedExposureUs));
        }
    }
    return std::nullopt;
}

// Unused entries of otherClocks are 0, so a missing or zero clock would pass as known. The test
// against 0 rejects it, and the caller keeps the clock it has.
std::optional<int> ReadClock(const StoredValues& values, const ModelInfo& model) {
    const int clock = ReadDword(values, kClock).value_or(0);
    const bool known = clock == model.iCMOSClk || std::ranges::count(model.otherClocks, clock) > 0;
    return known && clock != 0 ? std::optional(clock) : std::nullopt;
}

std::optional<std::string> ReadDarkPath(const StoredValues& values) {
    const auto value = values.find(kDarkPath);
    if (value == values.end() || value->second.bytes.size() > kLongestDarkPath) {
        return std::nullopt;
    }
    const std::vector<uint8_t>& bytes = value->second.bytes;
    // The path ends at the first zero byte, or at the end of the value if there is none, as in
    // what SaveSetting writes.
    return std::string(bytes.begin(), std::ranges::find(bytes, 0));
}

// Keeps the low 32 bits, lowest byte first on any host, which is the order ReadUnsigned expects. A
// negative number survives the round trip: -10 is stored as F6 FF FF FF and ReadDword makes it -10
// again.
StoredValue Dword(int64_t number) {
    StoredValue value{StoredValue::Type::kDword, {}};
    for (size_t i = 0; i < sizeof(uint32_t); ++i) {
        value.bytes.push_back(static_cast<uint8_t>(number >> 8 * i));
    }
    return value;
}

StoredValue Byte(uint8_t byte) {
    return {StoredValue::Type::kBinary, {byte}};
}

}  // namespace

// These tables drive both ApplySettings and SaveSetting, so a row added here is loaded and saved
// without further code. The names are the keys in the store: after a change of name, the value
// stored under the old one is no longer found.
struct CCameraBase::SettingTables {
    struct Number {
        const char* name;
        Shared<int> CCameraBase::*field;
        int control;  // whose range it must be in
    };
    template <typename T>
    struct OneByte {
        const char* name;
        Shared<T> CCameraBase::*field;
    };

    static constexpr Number kNumbers[] = {
        {"Gain", &CCameraBase::iGain, ORU_CTL_GAIN},
        {"Brightness", &CCameraBase::iOffset, ORU_CTL_OFFSET},
        {kBandwidthUSB3, &CCameraBase::iFPSPercUSB3, ORU_CTL_BANDWIDTH},
        {kBandwidthUSB2, &CCameraBase::iBandwidthPerc, ORU_CTL_BANDWIDTH},
        {"TargetTemp", &CCameraBase::iTargetTemp, ORU_CTL_TARGETTEMP},
        {"OverCLKPerc", &CCameraBase::iOverclockPerc, ORU_CTL_OVERCLK},
        {"Pattern", &CCameraBase::iPatternAdjust, ORU_CTL_PATTERNADJUST},
        {"AutoGainMax", &CCameraBase::iAutoGainMax, ORU_CTL_AUTOEXPMAXGAIN},
        {"DestBrightness", &CCameraBase::iDestBrightness, ORU_CTL_AUTOEXPTARGETBRIGHTNESS},
        {"WB_Red", &CCameraBase::iWB_R, ORU_CTL_WB_R},
        {"WB_Blue", &CCameraBase::iWB_B, ORU_CTL_WB_B},
        {kAutoExpMaxMs, &CCameraBase::iAutoExpMaxMs, ORU_CTL_AUTOEXPMAXEXPMS},
    };

    // No control is given, since these are not limited: whatever one byte can hold is accepted.
    static constexpr OneByte<uint8_t> kLevels[] = {
        {"OO", &CCameraBase::ucOO},
        {"EE", &CCameraBase::ucEE},
        {"OE", &CCameraBase::ucOE},
        {"EO", &CCameraBase::ucEO},
    };

    // Loading takes any byte other than 0 as on; saving writes 0 or 1.
    static constexpr OneByte<bool> kSwitches[] = {
        {"AutoBL", &CCameraBase::bAutoBL},
        {"FlipRow", &CCameraBase::bFlipRow},
        {"FlipColumn", &CCameraBase::bFlipColumn},
        {"AutoFPS", &CCameraBase::bAutoFPS},
        {"AutoExp", &CCameraBase::bAutoExp},
        {"AutoGain", &CCameraBase::bAutoGain},
        {"AutoWB", &CCameraBase::bAutoWB},
        {"RawOutput", &CCameraBase::bRawOutput},
        {"HighSpeed", &CCameraBase::bHighSpeed},  // some models honour it without listing it
        {"HPC", &CCameraBase::bHPCOn},
        {"HardwareBin", &CCameraBase::bHardwareBin},
        {"CutDark", &CCameraBase::bCutDark},
        {"DebugPrint", &CCameraBase::bDebugPrint},
    };
};

// A value that is missing or of the wrong size leaves its field alone, except the cooler power,
// which then becomes 0.
void CCameraBase::ApplySettings(const StoredValues& values) {
    // This must come before the loop over kNumbers, so that a stored limit in milliseconds wins
    // over one in seconds. The product is formed in 64 bits because 3,000,000 s would overflow an
    // int as milliseconds.
    if (const std::optional<int32_t> seconds = ReadDword(values, kAutoExpMaxSeconds)) {
        iAutoExpMaxMs = LimitToRange(ORU_CTL_AUTOEXPMAXEXPMS, int64_t{*seconds} * 1000);
    }
    for (const auto& [name, field, control] : SettingTables::kNumbers) {
        // A model's own start value is sound even where it lies outside the control's range.
        const std::optional<int32_t> number = ReadDword(values, name);
        if (number && *number != this->*field) {
            this->*field = LimitToRange(control, *number);
        }
    }
    for (const auto& [name, field] : SettingTables::kLevels) {
        this->*field = static_cast<uint8_t>(ReadUnsigned(values, name, 1).value_or(this->*field));
    }
    for (const auto& [name, field] : SettingTables::kSwitches) {
        this->*field = ReadUnsigned(values, name, 1).value_or(this->*field) != 0;
    }
    if (const std::optional<int64_t> us = ReadExposure(values)) {
        lExposure = LimitToRange(ORU_CTL_EXPOSURE, *us);
    }
    iCMOSClk = ReadClock(values, model).value_or(iCMOSClk);
    // The fallback is 0 rather than the present power, so a cooler without a stored value starts
    // from the lowest power its range allows.
    fCoolPowerPerc = static_cast<float>(
        LimitToRange(ORU_CTL_COOLPOWERPERC, ReadDword(values, kCoolerPower).value_or(0)));
    szBMPPath = ReadDarkPath(values).value_or(szBMPPath);
    // Must follow the loop over kSwitches, which takes the stored switch as it is. GetGeometry
    // relies on the flag to choose the sensor's share of the bin.
    bHardwareBin = bHardwareBin && model.bCapHardwareBin;
}

// With nothing stored, the fields keep the values they had. The dark frame comes last because both
// its switch and its path may have just been loaded.
void CCameraBase::LoadSetting() {
    if (const std::optional<StoredValues> values = ReadStoredValues(model.name.pszShortName)) {
        ApplySettings(*values);
        // The global flag is set here but not cleared, so a camera whose own switch is off does
        // not silence output that is already on.
        if (bDebugPrint) {
            g_bDebugPrint = true;
        }
        DebugLog("CCameraBase::LoadSetting", "LoadSetting\n");
    }
    if (bCutDark) {
        LoadBMPFromFile(std::string(szBMPPath));
    }
}

void CCameraBase::SaveSetting() {
    StoredValues values;
    for (const SettingTables::Number& number : SettingTables::kNumbers) {
        values[number.name] = Dword(this->*number.field);
    }
    for (const auto& [name, field] : SettingTables::kLevels) {
        values[name] = Byte(this->*field);
    }
    for (const auto& [name, field] : SettingTables::kSwitches) {
        values[name] = Byte(this->*field);
    }
    // Four bytes are enough for the default range, whose upper end of 2,000,000,000 µs is below
    // 2^31. The next load cuts the exposure to 100 ms in any case.
    values[kExposure] = Dword(lExposure);
    values[kClock] = Dword(iCMOSClk);
    // The fraction is dropped: 55.7 is stored as 55.
    values[kCoolerPower] = Dword(static_cast<int>(fCoolPowerPerc));
    values[kDarkPath] = {StoredValue::Type::kBinary, {szBMPPath.begin(), szBMPPath.end()}};
    // The bandwidth in use is that of this kind of host. The other kind keeps what it has.
    values[bUSB3Host ? kBandwidthUSB3 : kBandwidthUSB2] = Dword(iBandwidthPerc);
    // The loop over kNumbers has put in both bandwidth names, so the one for the other kind of
    // host must be taken out again before writing.
    values.erase(bUSB3Host ? kBandwidthUSB2 : kBandwidthUSB3);

    if (WriteStoredValues(model.name.pszShortName, values)) {
        DebugLog("CCameraBase::SaveSetting", "save REG\n");
    }
}

}  // namespace oru
