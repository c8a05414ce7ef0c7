#pragma once

// A tooltip whose title and lines other code writes: it shows them in the shared tooltip panel on
// hover, with the effect text of an action after them. Its line slots are reused after a clear, so
// a refill allocates no list. With touch input a caption label shows the value inline. Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class NationActionDefinition;

class TooltipContent : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(TooltipContent)
public:
    // Scene data.
    VantoEngine::GameObject* tooltipRect = nullptr;
    VantoEngine::GameObject* captionObject = nullptr;
    VantoEngine::UI::Text* captionLabel = nullptr;
    // State.
    scriptrt::String* captionText = nullptr;
    scriptrt::List<scriptrt::String*>* lines = nullptr;
    int32_t usedLineCount = 0;
    scriptrt::String* title = nullptr;
    NationActionDefinition* action = nullptr;

    void Start();
    void Clear();
    void SetTitle(scriptrt::String* text) { title = text; }
    void AddLine(scriptrt::String* text);
    // The label-value line; the value also becomes the caption.
    void AddValueLine(scriptrt::String* label, scriptrt::String* value);
    void SetCaption(scriptrt::String* text) { captionText = text; }
    void SetAction(NationActionDefinition* value) { action = value; }
    void Refresh() override { RefreshCaption(false); }
    // Unforced, a hidden caption stays as it is; an empty caption text hides the caption.
    void RefreshCaption(bool force);
    bool FillTooltip() override;
    int32_t GetLineCount() const { return usedLineCount; }
};
} // namespace Game
