// Opening a camera with an FX2 controller, and replacing firmware that is too old.
#include <algorithm>
#include <string>
#include <vector>

#include "cameras/elm/fx2_camera.h"
#include "transport/c2_image.h"

namespace oru {
namespace {

constexpr const char* kOpen = "OpenCamera";
constexpr int kEnumerationMs = 1000;

}  // namespace

bool Fx2Camera::OpenCamera(int ordinal) {
    if (IsOpen()) {
        return true;
    }
    std::vector<uint16_t> productIds{model.name.iPID};
    for (const Rebranding& rebranding : controller.rebrandings) {
        productIds.push_back(rebranding.productId);
    }
    const std::optional<UsbDeviceInfo> device =
        OpenMatchingDevice(productIds, ordinal, std::string(model.name.className) + "::" + kOpen);
    if (!device) {
        return false;
    }
    for (const Rebranding& rebranding : controller.rebrandings) {
        if (rebranding.productId == device->productId) {
            model.name.pszDisplayName = rebranding.pszDisplayName;
        }
    }
    // A version that could not be read says nothing about the firmware's age.
    const bool tooOld =
        controller.image != nullptr && ReadFirmwareVer() && ucFirmwareVer < controller.minFirmware;
    return !tooOld || UpdateFirmware(*device);
}

bool Fx2Camera::ReadFirmwareVer() {
    uint8_t version = 0;
    const bool answered = GetFirmwareVer(&version);
    ucFirmwareVer = version;
    return answered;
}

// What keeps the library's firmware from updating this model, or nothing. The image carries the
// IDs under which the camera comes back, so another model's must not get in.
std::optional<std::string> Fx2Camera::FirmwareFault(const FirmwareImages& images) const {
    const std::string file = FileOf(controller.image);
    const std::span<const uint8_t> bytes = images.*controller.image;
    if (bytes.empty()) {
        return file + " is not built in";
    }
    const std::optional<C2Image> image = C2Image::Parse(bytes);
    if (!image) {
        return file + " is not a C2 image";
    }
    if (image->vendorId != kVendorId || image->productId != model.name.iPID) {
        return file + " is for another camera";
    }
    if (!IsCompleteEepromWriter(images.eepromWriter)) {
        return std::string(FileOf(&FirmwareImages::eepromWriter)) + " is missing or incomplete";
    }
    return std::nullopt;
}

// Whether the camera is open afterwards, on whichever firmware.
bool Fx2Camera::UpdateFirmware(const UsbDeviceInfo& device) {
    const FirmwareImages images = BuiltInFirmware();
    const std::optional<std::string> fault = FirmwareFault(images);
    if (fault) {
        Log(kOpen, "FW update failed: %s\n", *fault);
        return true;
    }
    if (UpdateFX2Firmware(images.*controller.image, images.eepromWriter)) {
        Log(kOpen, "FW update success\n");
    } else {
        Log(kOpen, "FW update failed: %s did not verify in the EEPROM\n", FileOf(controller.image));
    }
    CycleDevice();
    if (!Reopen(device)) {
        Log(kOpen, "Open camera failed try again\n");
        if (!Reopen(device)) {
            Log(kOpen, "Open camera failed\n");
            return false;
        }
    }
    ReadFirmwareVer();
    return true;
}

// By the port alone: a rebranded camera now has the product ID of the image.
bool Fx2Camera::Reopen(const UsbDeviceInfo& device) {
    SleepMs(kEnumerationMs);
    const std::vector<UsbDeviceInfo> devices = ListUsbDevices(InterfaceClassOf(model.name.iPID));
    const auto same = std::ranges::find(devices, IdentityPath(device), IdentityPath);
    return same != devices.end() && OpenDevice(*same);
}

}  // namespace oru
