#pragma once

// A bloc leadership's badge: the leading nation shown on its display, with the designer's count
// pattern, two limits and text keys beside it.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class BlocLeadership;
class NationFlagLabel;

class LeadershipBadge : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LeadershipBadge)
public:
    // Scene data.
    scriptrt::String* countFormat = nullptr; // the one-number pattern unless the scene gives another
    int32_t firstLimit = 2;
    int32_t secondLimit = 100;
    scriptrt::List<scriptrt::String*>* textKeys = nullptr; // four
    NationFlagLabel* display = nullptr;
    // State.
    BlocLeadership* leadership = nullptr;

    void Construct();
    // Stores it; a leadership shows its nation on the display.
    void SetLeadership(BlocLeadership* shown);
    BlocLeadership* GetLeadership() const { return leadership; }
};
} // namespace Game
