#pragma once

// One section of the credits window: its title and one line per name, made from the name template the
// first time the section is filled.

#include "Game/UI/Foundation/NationComponent.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class CreditsSectionRecord;

class CreditsSection : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(CreditsSection)
public:
    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Text* nameTemplate = nullptr;
    // State.
    scriptrt::List<VantoEngine::UI::Text*>* nameLines = nullptr;

    void Construct();
    // The record's resolved title; a line per name when the section has fewer lines than names.
    void Fill(const CreditsSectionRecord* record);
};
} // namespace Game
