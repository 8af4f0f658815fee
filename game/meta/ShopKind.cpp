/*
 * Holds the table of the four skin kinds and answers ownership and price from the saved
 * preferences. Nothing is cached here, so a write through SetOwned or SetPrice shows in the next
 * read.
 */
#include "game/meta/ShopKind.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"

#include <array>
#include <string>

namespace {

// The row order is the kind number that Of receives, so it must match ShopManager::ShopType and
// ItemShop::ItemType. With a first price of 100 and a step of 300, cars cost 100, then 400, then
// 700.
const std::array<ShopKind, 4> kKinds = {{
    {SkinCounts::kCar,
     SavedKeys::CAR_OWNED_PREFIX,
     &DataGame::kSavedCar,
     {SavedKeys::CAR_PRICE, 100, 100, ShopKind::kPriceCeiling},
     300,
     &ObjectPooling::GetImgCar,
     true},
    {SkinCounts::kTrail,
     SavedKeys::TRAIL_OWNED_PREFIX,
     &DataGame::kSavedTrail,
     {SavedKeys::TRAIL_PRICE, 400, 400, ShopKind::kPriceCeiling},
     250,
     &ObjectPooling::GetImgTrail,
     false},
    {SkinCounts::kMan,
     SavedKeys::MAN_OWNED_PREFIX,
     &DataGame::kSavedMan,
     {SavedKeys::MAN_PRICE, 150, 150, ShopKind::kPriceCeiling},
     150,
     &ObjectPooling::GetImgMan,
     true},
    {SkinCounts::kEnvi,
     SavedKeys::ENVI_OWNED_PREFIX,
     &DataGame::kSavedEnvi,
     {SavedKeys::ENVI_PRICE, 500, 500, ShopKind::kPriceCeiling},
     200,
     &ObjectPooling::GetImgEnvi,
     false},
}};

// Builds the key from the prefix and the id, so renumbering skins would hand saved ownership to
// other skins.
std::string OwnedKey(const ShopKind& kind, int id) {
    return std::string(kind.ownedPrefix) + std::to_string(id);
}

} // namespace

const ShopKind& ShopKind::Of(int type) {
    // at() throws for a number outside the table; a negative one becomes a huge index and throws
    // too.
    return kKinds.at(static_cast<std::size_t>(type));
}

bool ShopKind::IsOwned(int id) const {
    return rr::Preferences::Shared().GetInt(OwnedKey(*this, id)) == 1;
}

void ShopKind::SetOwned(int id) const {
    rr::Preferences::Shared().SetInt(OwnedKey(*this, id), 1);
}

std::vector<int> ShopKind::NotOwned() const {
    std::vector<int> ids;
    for (int id = 0; id < count; ++id) {
        if (!IsOwned(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

int ShopKind::Price() const {
    return price.Read();
}

void ShopKind::SetPrice(int value) const {
    price.Write(value);
}
