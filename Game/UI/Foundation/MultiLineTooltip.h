#pragma once

// A tooltip text shown as lines (split at the line separator; a separator marker line becomes a
// separator), following the focused nation; it loses the tooltip when its scroll view scrolls it out
// of sight. TwoKeyTooltip picks its text from one of two keys.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class ScrollRect;
} // namespace VantoEngine::UI

namespace Game
{
class NationItemEntry;

class MultiLineTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(MultiLineTooltip)
public:
    // A line of exactly this text, after the first, stands for a separator.
    static constexpr const char* kSeparatorMarker = "---";

    // Scene data.
    bool skipSetUp = false;
    // State.
    scriptrt::TypedArray<scriptrt::String*>* tooltipLines = nullptr;
    VantoEngine::UI::ScrollRect* scrollView = nullptr;
    float lastPositionX = 0.0f;
    float lastPositionY = 0.0f;

    void Start();

    void SetUp() override;
    bool FillTooltip() override;
    void UpdateTooltipTimer() override;
    void RefreshLines();
};

class TwoKeyTooltip : public MultiLineTooltip
{
    SCRIPTRT_MANAGED_CLASS(TwoKeyTooltip)
public:
    // Scene data.
    scriptrt::String* keyWhenSet = nullptr;
    scriptrt::String* keyWhenClear = nullptr;

    void SelectKey(bool set);
};

class ItemProgressTooltip : public MultiLineTooltip
{
    SCRIPTRT_MANAGED_CLASS(ItemProgressTooltip)
public:
    // Scene data.
    VantoEngine::UI::Image* bar = nullptr;
    // State.
    NationItemEntry* record = nullptr;

    // The bar fills with what is left of the item's way.
    void SetRecord(NationItemEntry* value);
    bool FillTooltip() override;
};
} // namespace Game
