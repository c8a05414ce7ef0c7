#pragma once

// One component of a unit type in the unit detail window: the component's icon and its count.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class UnitComponentRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UnitComponentRow)
public:
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
};
} // namespace Game
