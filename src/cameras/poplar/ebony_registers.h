// Registers of the Ebony sensor.
#pragma once

#include "transport/registers.h"

namespace oru::ebony {

constexpr uint16_t kRegStreaming = 0x0100;  // 0 is standby
// 1920 is 0x0780: 0x07 goes to 0x3208 and 0x80 to 0x3209, as in g_regEbonyInit.
constexpr RegField kRegWindowWidth{0x3208, 2, ByteOrder::kHighFirst};
constexpr RegField kRegWindowHeight{0x320A, 2, ByteOrder::kHighFirst};
// In long-exposure mode SetExp writes 16 lines more here than it gives the FPGA.
constexpr RegField kRegFrameLines{0x320E, 2, ByteOrder::kHighFirst};
constexpr RegField kRegWindowX{0x3210, 2, ByteOrder::kHighFirst};
constexpr RegField kRegWindowY{0x3212, 2, ByteOrder::kHighFirst};
constexpr RegField kRegBlackLevel{0x3907, 2, ByteOrder::kHighFirst};
// Three bytes, as two would end at 4095 lines. An exposure of 100 lines is written as 1600.
constexpr RegField kRegExposure{0x3E00, 3, ByteOrder::kHighFirst};  // in sixteenths of a line
constexpr uint16_t kRegGain = 0x3E08;
// g_regEbonyInit leaves 0x40 here until SetGain writes 0.
constexpr uint16_t kRegClearedWithGain = 0x3E09;
constexpr uint16_t kRegTemperatureHigh = 0x4C10;
constexpr uint16_t kRegTemperatureLow = 0x4C11;

// Entering and leaving long-exposure mode.
constexpr RegTableRow kLongExpOnTable[] = {
    {0x3231, 0x02}, {0x3230, 0x00}, {0x3222, 0x02}, {0x3224, 0x82}, {0x3223, 0xE8}};
// Both tables write the same five registers, so either one undoes the other. A row added to one
// needs its counterpart in the other.
constexpr RegTableRow kLongExpOffTable[] = {
    {0x3231, 0x04}, {0x3230, 0x00}, {0x3222, 0x00}, {0x3224, 0x92}, {0x3223, 0xC0}};
// Around each long exposure.
constexpr RegTableRow kBeginExposureTable[] = {
    {0x3800, 0x00}, {kRegStreaming, 0}, {0x3800, 0x10}, {0x3800, 0x40}};
// This leaves 0x3223 at 0xC8 rather than the 0xE8 of kLongExpOnTable; kLongExpOffTable sets it
// once more.
constexpr RegTableRow kEndExposureTable[] = {{0x3223, 0xC8}, {kRegStreaming, 1}};

// Rows 1, 2, 17 to 26, 30 to 32, 36, 37, 68, 103, 104, 193, 194, 196, 197, 221 and 234 to 239 of
// 239. The sensor's maker must supply the other 208.
constexpr RegTableRow g_regEbonyInit[] = {
    {0x0103, 0x01}, {0x0100, 0x00}, {0x3208, 0x07}, {0x3209, 0x80}, {0x320A, 0x04}, {0x320B, 0x38},
    {0x320C, 0x04}, {0x320D, 0x1A}, {0x320E, 0x05}, {0x320F, 0x10}, {0x3211, 0x08}, {0x3213, 0x08},
    {0x3222, 0x02}, {0x3224, 0x82}, {0x3223, 0xE8}, {0x3230, 0x00}, {0x3231, 0x02}, {0x3000, 0x00},
    {0x3907, 0x01}, {0x3908, 0x11}, {0x3E01, 0x50}, {0x3E02, 0xA0}, {0x3E08, 0x03}, {0x3E09, 0x40},
    {0x5000, 0x0F}, {0x0100, 0x01}, {0x363E, 0x22}, {0x3301, 0x20}, {0x3622, 0xF7}, {0x363A, 0x80},
    {0x3633, 0x43},
};
// g_regEbonyInit turns streaming on partway, so the first row here puts the sensor back in
// standby, where it waits for StartSensor. The last row replaces the 0x0F written to 0x5000.
constexpr RegTableRow kAfterInitTable[] = {
    {kRegStreaming, 0}, {0x3228, 0x11}, {0x5002, 0x06}, {0x5000, 0x06}};

}  // namespace oru::ebony
