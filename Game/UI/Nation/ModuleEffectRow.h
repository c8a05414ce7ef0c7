#pragma once

// One pooled icon of a module effects panel: the icon of a value or action line, the line's title and
// value as its hover text, and the behaviour that lays the row out (switched off while the panel's row
// count changes). Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Behaviour;
namespace UI
{
class Image;
}
} // namespace VantoEngine

namespace Game
{
class ModuleEffectRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleEffectRow)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::Behaviour* layoutBehaviour = nullptr;
    // State: the sprite name the line gives (the atlas entry the icon shows).
    scriptrt::String* iconName = nullptr;

    // The icon's name and picture (kept when the line has none) and the hover text.
    void Show(scriptrt::String* name, VantoEngine::Object* picture, scriptrt::String* hoverText);
};
} // namespace Game
