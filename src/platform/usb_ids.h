// Every USB identifier of the cameras. All values here are PLACEHOLDERS: replace them with the
// maker's before the library meets a real camera. Nothing else in the library repeats them.
#pragma once

#include <cstdint>

namespace oru {

constexpr uint16_t kVendorId = 0xF0CA;

namespace pid {

// Pine family
constexpr uint16_t kAspenColor = 0x1001;
constexpr uint16_t kAspenMono = 0x1002;
constexpr uint16_t kHazelColor = 0x1003;
constexpr uint16_t kHollyColor = 0x1004;
constexpr uint16_t kHollyColorApex = 0x1005;
constexpr uint16_t kHollyColorFrost = 0x1006;
constexpr uint16_t kHollyMono = 0x1007;
constexpr uint16_t kHollyMonoApex = 0x1008;
constexpr uint16_t kHollyMonoFrost = 0x1009;
constexpr uint16_t kLarchColor = 0x100A;
constexpr uint16_t kLarchColorFrost = 0x100B;
constexpr uint16_t kLaurelColor = 0x100C;
constexpr uint16_t kLaurelColorFrost = 0x100D;
constexpr uint16_t kLindenColor = 0x100E;
constexpr uint16_t kMapleColor = 0x100F;
constexpr uint16_t kPineColor = 0x1010;
constexpr uint16_t kPineColorApex = 0x1011;
constexpr uint16_t kPineColorFrost = 0x1012;
constexpr uint16_t kPineMono = 0x1013;
constexpr uint16_t kPineMonoApex = 0x1014;
constexpr uint16_t kPineMonoFrost = 0x1015;
constexpr uint16_t kPineMonoPico = 0x1016;
constexpr uint16_t kRowanColor = 0x1017;
constexpr uint16_t kRowanColorApex = 0x1018;
constexpr uint16_t kRowanColorFrost = 0x1019;
constexpr uint16_t kSpruceColor = 0x101A;
constexpr uint16_t kSpruceColorApex = 0x101B;

// Juniper family
constexpr uint16_t kCherryMono = 0x2001;
constexpr uint16_t kCherryMonoApex = 0x2002;
constexpr uint16_t kHemlockColor = 0x2003;
constexpr uint16_t kHemlockColorApex = 0x2004;
constexpr uint16_t kHemlockColorFrost = 0x2005;
constexpr uint16_t kHemlockMono = 0x2006;
constexpr uint16_t kHemlockMonoApex = 0x2007;
constexpr uint16_t kHemlockMonoFrost = 0x2008;
constexpr uint16_t kHemlockMonoPico = 0x2009;
constexpr uint16_t kJuniperColor = 0x200A;
constexpr uint16_t kJuniperColorApex = 0x200B;
constexpr uint16_t kJuniperDuo = 0x200C;
constexpr uint16_t kJuniperMono = 0x200D;
constexpr uint16_t kJuniperMonoApex = 0x200E;
constexpr uint16_t kMyrtleColorApex = 0x200F;
constexpr uint16_t kOliveColor = 0x2010;
constexpr uint16_t kOliveColorApex = 0x2011;

// Poplar family
constexpr uint16_t kChestnutColorApex = 0x3001;
constexpr uint16_t kChestnutMonoApex = 0x3002;
constexpr uint16_t kEbonyColor = 0x3003;
constexpr uint16_t kMagnoliaColorApex = 0x3004;
constexpr uint16_t kOakColor = 0x3005;
constexpr uint16_t kOakColorApex = 0x3006;
constexpr uint16_t kPoplarColor = 0x3007;
constexpr uint16_t kPoplarColorApex = 0x3008;
constexpr uint16_t kPoplarMono = 0x3009;
constexpr uint16_t kPoplarMonoApex = 0x300A;
constexpr uint16_t kQuinceColor = 0x300B;
constexpr uint16_t kQuinceColorApex = 0x300C;
constexpr uint16_t kRedwoodColorApex = 0x300D;
constexpr uint16_t kSumacColor = 0x300E;
constexpr uint16_t kSumacColorApex = 0x300F;
constexpr uint16_t kTeakColorApex = 0x3010;
constexpr uint16_t kWalnutColor = 0x3011;
constexpr uint16_t kWalnutColorApex = 0x3012;
constexpr uint16_t kWillowMonoApex = 0x3013;
constexpr uint16_t kYewColor = 0x3014;
constexpr uint16_t kYewColorApex = 0x3015;

// Acacia family
constexpr uint16_t kAcaciaColor = 0x4001;
constexpr uint16_t kAcaciaColorApex = 0x4002;
constexpr uint16_t kAcaciaColorFrost = 0x4003;
constexpr uint16_t kAcaciaDuo = 0x4004;
constexpr uint16_t kAcaciaMono = 0x4005;
constexpr uint16_t kAcaciaMonoApex = 0x4006;
constexpr uint16_t kAcaciaMonoFrost = 0x4007;
constexpr uint16_t kAlmondColorApex = 0x4008;
constexpr uint16_t kBirchColor = 0x4009;
constexpr uint16_t kBirchColorApex = 0x400A;
constexpr uint16_t kCedarColorApex = 0x400B;
constexpr uint16_t kHornbeamMono = 0x400C;

// Elm family
constexpr uint16_t kAlderColor = 0x5001;
constexpr uint16_t kBalsaColor = 0x5002;
constexpr uint16_t kBeechColor = 0x5003;
constexpr uint16_t kBeechMono = 0x5004;
constexpr uint16_t kElmColor = 0x5005;
constexpr uint16_t kElmColorBrisk = 0x5006;
constexpr uint16_t kElmColorPico = 0x5007;
constexpr uint16_t kElmMono = 0x5008;
constexpr uint16_t kElmMonoBrisk = 0x5009;
constexpr uint16_t kElmMonoPico = 0x500A;
constexpr uint16_t kGinkgoMono = 0x500B;

// Other IDs under which a Balsa or Beech is opened. Cameras are never listed under them.
constexpr uint16_t kBalsaColorA = 0x5101;
constexpr uint16_t kBalsaColorB = 0x5102;
constexpr uint16_t kBeechColorA = 0x5103;
constexpr uint16_t kBeechColorB = 0x5104;
constexpr uint16_t kBeechMonoA = 0x5105;
constexpr uint16_t kBeechMonoB = 0x5106;

}  // namespace pid

// An interface class is a set of product IDs, and every device is in exactly one. Cameras are
// listed class by class.
constexpr int kFirstInterfaceClass = 1;
constexpr int kDefaultInterfaceClass = 10;  // the last one; it holds every ID not named below

constexpr int InterfaceClassOf(uint16_t productId) {
    switch (productId) {
    case pid::kElmColor:
        return 1;
    case pid::kElmMono:
        return 2;
    case pid::kGinkgoMono:
        return 3;
    case pid::kBalsaColor:
    case pid::kBalsaColorA:
    case pid::kBalsaColorB:
        return 4;
    case pid::kBeechColor:
    case pid::kBeechColorA:
    case pid::kBeechColorB:
        return 5;
    case pid::kBeechMono:
    case pid::kBeechMonoA:
    case pid::kBeechMonoB:
        return 6;
    case pid::kAlderColor:
        return 7;
    case pid::kElmColorBrisk:
    case pid::kElmMonoBrisk:
        return 8;
    case pid::kElmColorPico:
    case pid::kElmMonoPico:
        return 9;
    default:
        return kDefaultInterfaceClass;
    }
}

}  // namespace oru
