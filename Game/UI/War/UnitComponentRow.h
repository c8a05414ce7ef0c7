#pragma once

// One component of a unit type in the unit detail window: the component's icon and its count.

#include <cstdint>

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

    // The positive form's format, one argument (text data).
    static constexpr const char* kPositiveCountKey = "unit.component.count";
    // The empty text for 0, the plain number below 0, the positive form above.
    static scriptrt::String* FormatCount(int32_t count);
};
} // namespace Game
