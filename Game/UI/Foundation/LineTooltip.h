#pragma once

// A nation-bound component carrying its own tooltip as a list of lines, each a text with an optional
// icon; the shared tooltip shows them with a separator after the first. Other code builds the lines.
// The image's sprite is the component's icon.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
}
} // namespace VantoEngine

namespace Game
{
class TooltipsLine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TooltipsLine)
public:
    static TooltipsLine* New(scriptrt::String* text, VantoEngine::Sprite* icon);

    scriptrt::String* text = nullptr;
    VantoEngine::Sprite* icon = nullptr;
};

class LineTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(LineTooltip)
public:
    static constexpr int32_t kInitialLines = 10;

    // Scene data.
    VantoEngine::UI::Image* image = nullptr;
    // State.
    scriptrt::List<TooltipsLine*>* lines = nullptr;
    // Offered to other code; this component never fills it.
    scriptrt::List<TooltipsLine*>* extraLines = nullptr;

    void Construct();
    VantoEngine::Sprite* GetIcon() const;
    void SetIcon(VantoEngine::Sprite* icon);
    scriptrt::List<TooltipsLine*>* GetExtraLines() const { return extraLines; }
    int32_t GetLineCount() const { return lines != nullptr ? lines->Count() : 0; }
    // Fills the shared tooltip itself; false only without a tooltip panel (nothing can be shown then).
    bool FillTooltip() override;
    void ClearLines();
    void SetSingleLine(scriptrt::String* text, VantoEngine::Sprite* icon);
    void AddLine(scriptrt::String* text, VantoEngine::Sprite* icon);
};
} // namespace Game
