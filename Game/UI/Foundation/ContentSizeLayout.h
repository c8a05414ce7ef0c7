#pragma once

// Sizes a target widget to the kit widgets directly under its own object: their sizes summed along
// the direction with the spacing between them, the largest across it, never below the minimums.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitWidget;
} // namespace WidgetKit

namespace Game
{
class ContentSizeLayout : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ContentSizeLayout)
public:
    static constexpr int32_t kHorizontal = 0;
    static constexpr int32_t kVertical = 1;

    // Scene data.
    WidgetKit::KitWidget* target = nullptr; // none: the widget of the layout's own object
    int32_t direction = kVertical;
    float spacing = 0.0f;
    float minWidth = 0.0f;
    float minHeight = 0.0f;

    // Active children only: an inactive one takes no room.
    void Relayout();
    int32_t GetRelayoutCount() const { return m_RelayoutCount; }

private:
    int32_t m_RelayoutCount = 0;
};
} // namespace Game
