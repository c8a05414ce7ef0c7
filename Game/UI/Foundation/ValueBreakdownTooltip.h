#pragma once

// A figure's label that explains the figure on hover: a heading (a text of one or more lines) and one
// line per contributing part, each with its caption, icon and formatted number. The parts are the
// numbered lines the nation's modules write into a plain breakdown record while they compute; the
// tooltip takes them into its entries by kind and shows them, a zero part hidden but still taken from
// the panel's pool. A kind no entry carries is ignored; an entry no module writes keeps its value.
// Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
struct ValueBreakdown;

// One part of a breakdown, set up per label in the scene.
class BreakdownEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BreakdownEntry)
public:
    int32_t kind = 0;
    scriptrt::String* caption = nullptr;
    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* captionKey = nullptr;
    float value = 0.0f;
    bool negated = false;
    bool suffixFlag = false;
    bool percentFlag = false;
    scriptrt::String* numberFormat = nullptr; // none: the tooltip's default format

    static BreakdownEntry* New(int32_t kind, const char* captionKey);
};

class ValueBreakdownTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ValueBreakdownTooltip)
public:
    // The number format of integer values (whole numbers).
    static constexpr const char* kDefaultFormat = "F0";
    // Text keys of a label's two forms of a value and its net: "value (net)" for a negative net and for
    // any other.
    static constexpr const char* kNegativeNetKey = "breakdown.net.negative";
    static constexpr const char* kNetKey = "breakdown.net";
    // The log line of a label whose figure could not be computed; the component is its one argument.
    static constexpr const char* kLabelFailedFormat = "The figure of {0} could not be computed.";

    // Scene data.
    scriptrt::String* headerKey = nullptr;
    scriptrt::List<BreakdownEntry*>* entries = nullptr;
    // State, set at start.
    scriptrt::String* headerText = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* headerLines = nullptr;
    int32_t lineCounter = 0;
    // The last label refresh failed (and was logged).
    bool labelFailed = false;

    // Whether a value reads as negative once shown with `decimals` decimals: a value that rounds to zero
    // is shown, and coloured, as zero (a rate of -0.00004 shown as a percentage with two decimals is
    // white, one of -0.00005 red). Every figure's colour asks this one rule.
    static bool ShowsNegative(float value, int32_t decimals);
    // The value and its net in the tables' two forms: a loss without the plus, a gain with it, and 0
    // with it unless `plusOnZero` is off (the points figure writes an unchanged value bare).
    static scriptrt::String* FormatValueAndNet(int32_t value, int32_t net, bool plusOnZero = true);

    // The heading and the captions looked up.
    void Start();
    // Always true: the heading's first line clears the panel, the further lines follow, then a separator.
    bool ShowHeader();
    void ShowEntries();
    void SetEntryInt(int32_t kind, int32_t value, bool negate);
    void SetEntryFloat(int32_t kind, bool suffix, bool percent, scriptrt::String* format, float value);
    // Every written line of the record into the entry of its kind: whole numbers, costs negated.
    void TakeIntegers(const ValueBreakdown& breakdown);
    BreakdownEntry* FindEntry(int32_t kind) const;

    // The label's figure, refreshed every frame while the session shows a nation.
    void Update();
    virtual void RefreshLabel() {}
};
} // namespace Game
