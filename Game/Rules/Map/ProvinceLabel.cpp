/*
 * Keeps what one province overlay was last asked to show: ShowContent stores the panel's subjects
 * and marks them fresh, while ShowOwner changes the capital flag and shown nation alone.
 */
#include "Game/Rules/Map/ProvinceLabel.h"

namespace Game
{
void ProvinceLabel::ShowContent(Province* shownProvince, Nation* provinceOwner, Nation* focused)
{
    province = shownProvince;
    owner = provinceOwner;
    focusedNation = focused;
    needsUpdate = false;
}

void ProvinceLabel::ShowOwner(ProvinceLabel* label, bool isCapital, Nation* nation, const ProvinceInfo* info)
{
    // `info` is only tested for null here; nothing is read from it.
    if (label == nullptr || info == nullptr)
        return;
    label->capitalShown = isCapital;
    label->shownOwner = nation;
}

SCRIPTRT_CLASS(ProvinceLabel, "Game.dll", "Game", "ProvinceLabel", VantoEngine::NovaBehaviour) {}
} // namespace Game
