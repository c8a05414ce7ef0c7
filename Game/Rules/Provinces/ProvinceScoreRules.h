#pragma once

// The province scoring rule of the map's province valuation: the weights of its terms. Only the
// enclosure term is here so far; the other terms and their weights come with the province score rules
// of the screens' model half.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Province;

class ProvinceScoreRules : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceScoreRules)
public:
    static ProvinceScoreRules* New();

    int32_t enclosureWeight = 5; // added when all the province's neighbours belong to its owner

    // (also called ProvinceScoring::GetEnclosureBonus) The enclosure weight when every neighbour view of
    // the province's view has a province the owner owns, also for no neighbours; 0 without the province,
    // its view or the view's neighbour list, and as soon as one neighbour is missing, has no province or
    // one that is unowned or another nation's.
    int32_t GetEnclosureTerm(const Nation* owner, const Province* province) const;
};
} // namespace Game
