// Which class drives which product. A new model needs one row here.
#include "api/model_factory.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/usb_ids.h"

// Pine family
#include "cameras/pine/aspen_models.h"
#include "cameras/pine/hazel_models.h"
#include "cameras/pine/holly_models.h"
#include "cameras/pine/larch_models.h"
#include "cameras/pine/linden_models.h"
#include "cameras/pine/maple_models.h"
#include "cameras/pine/pine_models.h"
#include "cameras/pine/rowan_models.h"

// Juniper family
#include "cameras/juniper/cherry_models.h"
#include "cameras/juniper/hemlock_models.h"
#include "cameras/juniper/juniper_models.h"
#include "cameras/juniper/myrtle_models.h"
#include "cameras/juniper/olive_models.h"

// Poplar family
#include "cameras/poplar/chestnut_models.h"
#include "cameras/poplar/ebony_models.h"
#include "cameras/poplar/magnolia_models.h"
#include "cameras/poplar/oak_models.h"
#include "cameras/poplar/poplar_models.h"
#include "cameras/poplar/quince_models.h"
#include "cameras/poplar/redwood_models.h"
#include "cameras/poplar/yew_models.h"

// Acacia family
#include "cameras/acacia/almond_models.h"
#include "cameras/acacia/acacia_models.h"
#include "cameras/acacia/hornbeam_models.h"

// Elm family
#include "cameras/elm/balsa_models.h"
#include "cameras/elm/beech_models.h"
#include "cameras/elm/elm_models.h"
#include "cameras/elm/ginkgo_models.h"

namespace oru {
namespace {

struct ModelRow {
    uint16_t productId;
    std::unique_ptr<CCameraBase> (*create)();
};

template <typename Model>
constexpr ModelRow Row(uint16_t productId) {
    return {productId, []() -> std::unique_ptr<CCameraBase> { return std::make_unique<Model>(); }};
}

// clang-format off
constexpr ModelRow kModels[] = {
    // Pine family
    Row<CCameraAspenColor>(pid::kAspenColor),
    Row<CCameraAspenMono>(pid::kAspenMono),
    Row<CCameraHazelColor>(pid::kHazelColor),
    Row<CCameraHollyColor>(pid::kHollyColor),
    Row<CCameraHollyColor_Apex>(pid::kHollyColorApex),
    Row<CCameraHollyColor_Frost>(pid::kHollyColorFrost),
    Row<CCameraHollyMono>(pid::kHollyMono),
    Row<CCameraHollyMono_Apex>(pid::kHollyMonoApex),
    Row<CCameraHollyMono_Frost>(pid::kHollyMonoFrost),
    Row<CCameraLarchColor>(pid::kLarchColor),
    Row<CCameraLarchColor_Frost>(pid::kLarchColorFrost),
    Row<CCameraLaurelColor>(pid::kLaurelColor),
    Row<CCameraLaurelColor_Frost>(pid::kLaurelColorFrost),
    Row<CCameraLindenColor>(pid::kLindenColor),
    Row<CCameraMapleColor>(pid::kMapleColor),
    Row<CCameraPineColor>(pid::kPineColor),
    Row<CCameraPineColor_Apex>(pid::kPineColorApex),
    Row<CCameraPineColor_Frost>(pid::kPineColorFrost),
    Row<CCameraPineMono>(pid::kPineMono),
    Row<CCameraPineMono_Apex>(pid::kPineMonoApex),
    Row<CCameraPineMono_Frost>(pid::kPineMonoFrost),
    Row<CCameraPineMono_Pico>(pid::kPineMonoPico),
    Row<CCameraRowanColor>(pid::kRowanColor),
    Row<CCameraRowanColor_Apex>(pid::kRowanColorApex),
    Row<CCameraRowanColor_Frost>(pid::kRowanColorFrost),
    Row<CCameraSpruceColor>(pid::kSpruceColor),
    Row<CCameraSpruceColor_Apex>(pid::kSpruceColorApex),

    // Juniper family
    Row<CCameraCherryMono>(pid::kCherryMono),
    Row<CCameraCherryMono_Apex>(pid::kCherryMonoApex),
    Row<CCameraHemlockColor>(pid::kHemlockColor),
    Row<CCameraHemlockColor_Apex>(pid::kHemlockColorApex),
    Row<CCameraHemlockColor_Frost>(pid::kHemlockColorFrost),
    Row<CCameraHemlockMono>(pid::kHemlockMono),
    Row<CCameraHemlockMono_Apex>(pid::kHemlockMonoApex),
    Row<CCameraHemlockMono_Frost>(pid::kHemlockMonoFrost),
    Row<CCameraHemlockMono_Pico>(pid::kHemlockMonoPico),
    Row<CCameraJuniperColor>(pid::kJuniperColor),
    Row<CCameraJuniperColor_Apex>(pid::kJuniperColorApex),
    Row<CCameraJuniperDuo>(pid::kJuniperDuo),
    Row<CCameraJuniperMono>(pid::kJuniperMono),
    Row<CCameraJuniperMono_Apex>(pid::kJuniperMonoApex),
    Row<CCameraMyrtleColor_Apex>(pid::kMyrtleColorApex),
    Row<CCameraOliveColor>(pid::kOliveColor),
    Row<CCameraOliveColor_Apex>(pid::kOliveColorApex),

    // Poplar family
    Row<CCameraChestnutColor_Apex>(pid::kChestnutColorApex),
    Row<CCameraChestnutMono_Apex>(pid::kChestnutMonoApex),
    Row<CCameraEbonyColor>(pid::kEbonyColor),
    Row<CCameraMagnoliaColor_Apex>(pid::kMagnoliaColorApex),
    Row<CCameraOakColor>(pid::kOakColor),
    Row<CCameraOakColor_Apex>(pid::kOakColorApex),
    Row<CCameraPoplarColor>(pid::kPoplarColor),
    Row<CCameraPoplarColor_Apex>(pid::kPoplarColorApex),
    Row<CCameraPoplarMono>(pid::kPoplarMono),
    Row<CCameraPoplarMono_Apex>(pid::kPoplarMonoApex),
    Row<CCameraQuinceColor>(pid::kQuinceColor),
    Row<CCameraQuinceColor_Apex>(pid::kQuinceColorApex),
    Row<CCameraRedwoodColor_Apex>(pid::kRedwoodColorApex),
    Row<CCameraSumacColor>(pid::kSumacColor),
    Row<CCameraSumacColor_Apex>(pid::kSumacColorApex),
    Row<CCameraTeakColor_Apex>(pid::kTeakColorApex),
    Row<CCameraWalnutColor>(pid::kWalnutColor),
    Row<CCameraWalnutColor_Apex>(pid::kWalnutColorApex),
    Row<CCameraWillowMono_Apex>(pid::kWillowMonoApex),
    Row<CCameraYewColor>(pid::kYewColor),
    Row<CCameraYewColor_Apex>(pid::kYewColorApex),

    // Acacia family
    Row<CCameraAlmondColor_Apex>(pid::kAlmondColorApex),
    Row<CCameraBirchColor>(pid::kBirchColor),
    Row<CCameraBirchColor_Apex>(pid::kBirchColorApex),
    Row<CCameraCedarColor_Apex>(pid::kCedarColorApex),
    Row<CCameraAcaciaColor>(pid::kAcaciaColor),
    Row<CCameraAcaciaColor_Apex>(pid::kAcaciaColorApex),
    Row<CCameraAcaciaColor_Frost>(pid::kAcaciaColorFrost),
    Row<CCameraAcaciaDuo>(pid::kAcaciaDuo),
    Row<CCameraAcaciaMono>(pid::kAcaciaMono),
    Row<CCameraAcaciaMono_Apex>(pid::kAcaciaMonoApex),
    Row<CCameraAcaciaMono_Frost>(pid::kAcaciaMonoFrost),
    Row<CCameraHornbeamMono>(pid::kHornbeamMono),

    // Elm family
    Row<CCameraAlderColor>(pid::kAlderColor),
    Row<CCameraBalsaColor>(pid::kBalsaColor),
    Row<CCameraBeechColor>(pid::kBeechColor),
    Row<CCameraBeechMono>(pid::kBeechMono),
    Row<CCameraElmColor>(pid::kElmColor),
    Row<CCameraElmColor_Brisk>(pid::kElmColorBrisk),
    Row<CCameraElmColor_Pico>(pid::kElmColorPico),
    Row<CCameraElmMono>(pid::kElmMono),
    Row<CCameraElmMono_Brisk>(pid::kElmMonoBrisk),
    Row<CCameraElmMono_Pico>(pid::kElmMonoPico),
    Row<CCameraGinkgoMono>(pid::kGinkgoMono),
};
// clang-format on

constexpr auto kProductIds = [] {
    std::array<uint16_t, std::size(kModels)> ids{};
    std::ranges::transform(kModels, ids.begin(), &ModelRow::productId);
    return ids;
}();

constexpr bool AreDistinct(auto ids) {
    std::ranges::sort(ids);
    return std::ranges::adjacent_find(ids) == ids.end();
}
static_assert(AreDistinct(kProductIds), "a product ID selects one model");

}  // namespace

constinit const std::span<const uint16_t> g_iSupportedPID = kProductIds;

std::unique_ptr<CCameraBase> CreateCameraByPID(uint16_t productId) {
    const auto row = std::ranges::find(kModels, productId, &ModelRow::productId);
    return row == std::end(kModels) ? nullptr : row->create();
}

}  // namespace oru
