#pragma once
// Two labels over records of the chosen nation (the player's, or with the switch off the nation the map
// focuses, else the player's): the name of its economic tier record, and the decimal value of its
// civilisation record (the nation's first trait record, which names its civilisation). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class NationTierLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationTierLabel)
public:
    // Scene data.
    bool usePlayerNation = true;
    WidgetKit::KitLabel* label = nullptr;

    // Needs the session's shown-nation reader, the nation's tier record and the label.
    void Refresh();
};

class NationValueLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationValueLabel)
public:
    // Scene data.
    bool usePlayerNation = true;
    WidgetKit::KitLabel* label = nullptr;

    // Needs the session's shown-nation reader, the chosen nation and the label; a nation without a trait
    // record shows an empty text.
    void Refresh();
};
} // namespace Game
