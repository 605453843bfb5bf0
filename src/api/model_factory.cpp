// Which class drives which product. A new model needs one row here.
#include "api/model_factory.h"

#include <algorithm>
#include <array>
#include <iterator>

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
#include "cameras/acacia/acacia_models.h"
#include "cameras/acacia/almond_models.h"
#include "cameras/acacia/hornbeam_models.h"

// Elm family
#include "cameras/elm/balsa_models.h"
#include "cameras/elm/beech_models.h"
#include "cameras/elm/elm_models.h"
#include "cameras/elm/ginkgo_models.h"

namespace oru {
namespace {

// Pairs a product ID with the function that makes its camera. A plain function pointer can be a
// compile-time constant, so the whole table needs no start-up code.
struct ModelRow {
    uint16_t productId;
    std::unique_ptr<CCameraBase> (*create)();
};

// Builds a row from the class alone. The ID comes from the model's own kEdition, so the table
// holds no second copy that could disagree with it. A model needs a kEdition usable at compile
// time, a default constructor and CCameraBase as a base.
template <typename Model>
constexpr ModelRow Row() {
    // The lambda captures nothing and so converts to the pointer in ModelRow; no camera is made
    // until it is called. Its return type is spelled out because make_unique would otherwise give
    // a pointer to Model, and the conversion would fail.
    return {Model::kEdition.info.name.iPID,
            []() -> std::unique_ptr<CCameraBase> { return std::make_unique<Model>(); }};
}

// clang-format off
constexpr ModelRow kModels[] = {
    // Pine family
    Row<CCameraAspenColor>(),
    Row<CCameraAspenMono>(),
    Row<CCameraHazelColor>(),
    Row<CCameraHollyColor>(),
    Row<CCameraHollyColor_Apex>(),
    Row<CCameraHollyColor_Frost>(),
    Row<CCameraHollyMono>(),
    Row<CCameraHollyMono_Apex>(),
    Row<CCameraHollyMono_Frost>(),
    Row<CCameraLarchColor>(),
    Row<CCameraLarchColor_Frost>(),
    Row<CCameraLaurelColor>(),
    Row<CCameraLaurelColor_Frost>(),
    Row<CCameraLindenColor>(),
    Row<CCameraMapleColor>(),
    Row<CCameraPineColor>(),
    Row<CCameraPineColor_Apex>(),
    Row<CCameraPineColor_Frost>(),
    Row<CCameraPineMono>(),
    Row<CCameraPineMono_Apex>(),
    Row<CCameraPineMono_Frost>(),
    Row<CCameraPineMono_Pico>(),
    Row<CCameraRowanColor>(),
    Row<CCameraRowanColor_Apex>(),
    Row<CCameraRowanColor_Frost>(),
    Row<CCameraSpruceColor>(),
    Row<CCameraSpruceColor_Apex>(),

    // Juniper family
    Row<CCameraCherryMono>(),
    Row<CCameraCherryMono_Apex>(),
    Row<CCameraHemlockColor>(),
    Row<CCameraHemlockColor_Apex>(),
    Row<CCameraHemlockColor_Frost>(),
    Row<CCameraHemlockMono>(),
    Row<CCameraHemlockMono_Apex>(),
    Row<CCameraHemlockMono_Frost>(),
    Row<CCameraHemlockMono_Pico>(),
    Row<CCameraJuniperColor>(),
    Row<CCameraJuniperColor_Apex>(),
    Row<CCameraJuniperDuo>(),
    Row<CCameraJuniperMono>(),
    Row<CCameraJuniperMono_Apex>(),
    Row<CCameraMyrtleColor_Apex>(),
    Row<CCameraOliveColor>(),
    Row<CCameraOliveColor_Apex>(),

    // Poplar family
    Row<CCameraChestnutColor_Apex>(),
    Row<CCameraChestnutMono_Apex>(),
    Row<CCameraEbonyColor>(),
    Row<CCameraMagnoliaColor_Apex>(),
    Row<CCameraOakColor>(),
    Row<CCameraOakColor_Apex>(),
    Row<CCameraPoplarColor>(),
    Row<CCameraPoplarColor_Apex>(),
    Row<CCameraPoplarMono>(),
    Row<CCameraPoplarMono_Apex>(),
    Row<CCameraQuinceColor>(),
    Row<CCameraQuinceColor_Apex>(),
    Row<CCameraRedwoodColor_Apex>(),
    Row<CCameraSumacColor>(),
    Row<CCameraSumacColor_Apex>(),
    Row<CCameraTeakColor_Apex>(),
    Row<CCameraWalnutColor>(),
    Row<CCameraWalnutColor_Apex>(),
    Row<CCameraWillowMono_Apex>(),
    Row<CCameraYewColor>(),
    Row<CCameraYewColor_Apex>(),

    // Acacia family
    Row<CCameraAlmondColor_Apex>(),
    Row<CCameraBirchColor>(),
    Row<CCameraBirchColor_Apex>(),
    Row<CCameraCedarColor_Apex>(),
    Row<CCameraAcaciaColor>(),
    Row<CCameraAcaciaColor_Apex>(),
    Row<CCameraAcaciaColor_Frost>(),
    Row<CCameraAcaciaDuo>(),
    Row<CCameraAcaciaMono>(),
    Row<CCameraAcaciaMono_Apex>(),
    Row<CCameraAcaciaMono_Frost>(),
    Row<CCameraHornbeamMono>(),

    // Elm family
    Row<CCameraAlderColor>(),
    Row<CCameraBalsaColor>(),
    Row<CCameraBeechColor>(),
    Row<CCameraBeechMono>(),
    Row<CCameraElmColor>(),
    Row<CCameraElmColor_Brisk>(),
    Row<CCameraElmColor_Pico>(),
    Row<CCameraElmMono>(),
    Row<CCameraElmMono_Brisk>(),
    Row<CCameraElmMono_Pico>(),
    Row<CCameraGinkgoMono>(),
};
// clang-format on

constexpr auto kProductIds = [] {
    // Sized and filled from kModels during compilation, so a new row appears here without further
    // edits. The IDs are copied out because the exported span needs them side by side, whereas in
    // the table a function pointer lies between them.
    std::array<uint16_t, std::size(kModels)> ids{};
    std::ranges::transform(kModels, ids.begin(), &ModelRow::productId);
    return ids;
}();

// Takes the array by value, so sorting it leaves kProductIds in table order.
constexpr bool AreDistinct(auto ids) {
    std::ranges::sort(ids);
    // Sorting puts equal IDs next to each other, where one pass finds them. {7, 3, 7} becomes {3,
    // 7, 7}, the search stops at the first 7, and the answer is false.
    return std::ranges::adjacent_find(ids) == ids.end();
}
// CreateCameraByPID takes the first match, so a second row with the same ID could never be
// reached. A repeated ID stops the build instead.
static_assert(AreDistinct(kProductIds), "a product ID selects one model");

}  // namespace

// Set at compile time, so code that runs during static initialisation can already read it. The
// span owns nothing and points into kProductIds, which lasts as long as the program. The extern
// declaration in the header gives this constant external linkage, so that include has to stay.
constinit const std::span<const uint16_t> g_iSupportedPID = kProductIds;

std::unique_ptr<CCameraBase> CreateCameraByPID(uint16_t productId) {
    // A linear search that compares only the ID of each row. As the IDs are distinct, the order of
    // the rows does not affect the result.
    const auto row = std::ranges::find(kModels, productId, &ModelRow::productId);
    // An unknown ID yields null and not an exception, and CameraSlot::CreateAndOpen tests for it
    // before it touches the camera.
    return row == std::end(kModels) ? nullptr : row->create();
}

}  // namespace oru
