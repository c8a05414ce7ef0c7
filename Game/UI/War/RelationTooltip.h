#pragma once

// The tooltip over turning against another nation: a title, the warmonger points a declaration would
// cost (the fixed cost when a cause or a claim exists), and a line per truce or pact between the two
// with the points for breaking it and its end date. The lines follow the war manager's declaration
// cost, so the tooltip never promises another figure than the declaration charges.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Nation;

class RelationTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RelationTooltip)
public:
    // Scene data: text-table keys.
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* costKey = nullptr;
    scriptrt::String* fixedCostKey = nullptr;
    scriptrt::String* firstDateKey = nullptr;
    scriptrt::String* secondDateKey = nullptr;

    void Construct();
    // False, nothing shown, without both nations or the session's war manager.
    bool FillTooltip() override;

    Nation* GetFromNation() const { return fromNation; }
    void SetFromNation(Nation* value) { fromNation = value; }
    Nation* GetToNation() const { return toNation; }
    void SetToNation(Nation* value) { toNation = value; }

private:
    Nation* fromNation = nullptr;
    Nation* toNation = nullptr;
};
} // namespace Game
