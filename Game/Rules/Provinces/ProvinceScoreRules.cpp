/*
 * Scores a province by walking from its map view to the neighbouring views and comparing the
 * owners of their provinces with the given nation.
 */
#include "Game/Rules/Provinces/ProvinceScoreRules.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ProvinceScoreRules* ProvinceScoreRules::New()
{
    return static_cast<ProvinceScoreRules*>(scriptrt::ObjectNew(StaticClass()));
}

int32_t ProvinceScoreRules::GetEnclosureTerm(const Nation* owner, const Province* province) const
{
    ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    scriptrt::List<ProvinceView*>* neighbours = view != nullptr ? view->GetNeighbours() : nullptr;
    if (neighbours == nullptr)
        return 0;
    for (int32_t i = 0; i < neighbours->Count(); ++i)
    {
        ProvinceView* neighbour = (*neighbours)[i];
        const Province* next = neighbour != nullptr ? neighbour->GetProvince() : nullptr;
        // The separate test for no owner matters when `owner` is null too: two null owners would
        // otherwise count as equal and earn the weight.
        if (next == nullptr || next->GetOwner() == nullptr || next->GetOwner() != owner)
            return 0;
    }
    return enclosureWeight;
}

SCRIPTRT_CLASS(ProvinceScoreRules, "Game.dll", "Game", "ProvinceScoreRules", scriptrt::ManagedObject)
{
    c.Serializable();
    // Registered by name, so serialized data can replace the default weight.
    c.AddField("enclosureWeight", &ProvinceScoreRules::enclosureWeight);
}
} // namespace Game
