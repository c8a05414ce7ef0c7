#pragma once

// One entry of a choice module in its panel: the entry's picture, its name and its value text.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ModuleStat;

class ModuleEntryRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ModuleEntryRow)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* valueText = nullptr;

    // The name is the entry's display name, or its key's text when it has none; an entry without a
    // picture shows no icon.
    void Show(const ModuleStat& entry);
};
} // namespace Game
