#pragma once

// What an operation asks of the two sides of a front: its preparation days, its balance points and one
// row per required unit type of the launcher and of the opponent (the amount, or for an operation that
// holds units the signed weight), which the owner updates with the counts committed so far. Hovering a
// row shows a small tooltip by the pointer breaking the type's strength into its parts; it fades in and
// out (hidden, showing, shown, hiding, a request while fading dropped) and hides once the pointer is more
// than 100 canvas units (at the reference resolution) from it. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Component;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitTween;
}

namespace Game
{
class Nation;
class OperationRequirement;
class Province;
class RequirementCountRow;
class UnitType;
class WarOperationDefinition;

class OperationRequirementsPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(OperationRequirementsPanel)
public:
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kShowing = 1;
    static constexpr int32_t kShown = 2;
    static constexpr int32_t kHiding = 3;
    // Beyond this distance of the pointer from the shown tooltip it hides (canvas units).
    static constexpr float kHideDistance = 100.0f;

    // Scene data.
    VantoEngine::GameObject* loadingObject = nullptr;
    VantoEngine::UI::Text* preparationLabel = nullptr;
    VantoEngine::UI::Text* balanceLabel = nullptr;
    WidgetKit::KitTween* tooltipTween = nullptr; // its object is the tooltip; its end calls OnTooltipTweenFinished
    VantoEngine::UI::Text* tooltipLabel = nullptr;
    VantoEngine::UI::Image* tooltipBackground = nullptr;
    scriptrt::List<RequirementCountRow*>* launcherRows = nullptr;
    scriptrt::List<RequirementCountRow*>* opponentRows = nullptr;
    // State.
    int32_t tooltipState = kHidden;
    // The front context: the breakdown's parts suppressed, the launcher's and the opponent's nations and
    // the province fought over.
    bool suppressParts = false;
    Nation* firstNation = nullptr;
    Nation* secondNation = nullptr;
    Province* targetProvince = nullptr;
    WarOperationDefinition* definition = nullptr;

    void Construct();
    void Update();

    void SetContext(Nation* first, Nation* second, Province* province, bool suppress);
    void ShowContent();
    void SetDefinition(WarOperationDefinition* shown);
    // The first row of the side's list showing the item: "value/maximum".
    void SetCount(bool forLauncher, const UnitType* item, int32_t value, int32_t maximum);
    void ShowBreakdown(const UnitType* item, bool forLauncher);
    // One line per part: the total, then each of weight, terrain, base terrain and the nation's own part
    // that is not 0.
    scriptrt::String* BuildBreakdown(const UnitType* item, bool forLauncher) const;
    struct BreakdownParts
    {
        int32_t total = 0;
        int32_t weight = 0;
        int32_t terrain = 0;
        int32_t baseTerrain = 0;
        int32_t own = 0;
    };
    // The figures the breakdown shows, its total held at the int's limits.
    BreakdownParts GetBreakdownParts(const UnitType* item, bool forLauncher) const;
    void ShowTooltip(scriptrt::String* text);
    void HideTooltip();
    void HideTooltipIfShown();
    void OnTooltipTweenFinished();
    // The row's value text: the weight (signed when positive) of an operation that holds units, else the
    // amount, then a dash and the item key's first four characters.
    static scriptrt::String* FormatValue(const OperationRequirement* requirement, bool holdsStacks);

private:
    void FillRows(scriptrt::List<RequirementCountRow*>* rows, scriptrt::List<OperationRequirement*>* requirements);
    void PlaceTooltip();
    float CanvasScale() const;
};
} // namespace Game
