/*
 * Shows what an operation requires and, in a tooltip at the pointer, how a unit type's bonus is
 * made up. SetDefinition fills the labels and rows, and SetCount may then replace a row's text
 * with a count. SetContext supplies the nations and the province that the breakdown reads, so it
 * has to be called before ShowBreakdown. The tooltip moves through hidden, showing, shown and
 * hiding: calls here start a tween, OnTooltipTweenFinished completes the step, and Update hides
 * the tooltip once the pointer has moved away.
 */
#include "Game/UI/War/OperationRequirementsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Map/MapTooltipTrigger.h"
#include "Game/UI/War/RequirementCountRow.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void SetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

// Finds the first requirement for a key by comparing characters, so two separate strings with
// equal text match. Null entries are skipped, and of two requirements with the same key the
// earlier one counts. A null list or key gives null.
const OperationRequirement* FirstFor(scriptrt::List<OperationRequirement*>* requirements, const scriptrt::String* key)
{
    for (int32_t i = 0; requirements != nullptr && key != nullptr && i < requirements->Count(); ++i)
        if (const OperationRequirement* requirement = (*requirements)[i];
            requirement != nullptr && ScreenText::Chars(requirement->itemKey) == ScreenText::Chars(key))
            return requirement;
    return nullptr;
}

// Looks up the format text, fills in the number and ends the line, so a text built from these
// lines ends with a line break.
void AddLine(std::u16string& text, const char* formatKey, int32_t value)
{
    text += ScreenText::Chars(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(formatKey)),
                                               ScreenText::Chars(ScreenText::Number(value))));
    text += u'\n';
}
} // namespace

void OperationRequirementsPanel::Construct()
{
    launcherRows = scriptrt::List<RequirementCountRow*>::New();
    opponentRows = scriptrt::List<RequirementCountRow*>::New();
}

// Only stores the values: a tooltip that is already open keeps its text until it is shown again.
void OperationRequirementsPanel::SetContext(Nation* first, Nation* second, Province* province, bool suppress)
{
    firstNation = first;
    secondNation = second;
    targetProvince = province;
    suppressParts = suppress;
}

void OperationRequirementsPanel::ShowContent()
{
    if (VantoEngine::IsAlive(loadingObject))
        loadingObject->SetActive(false);
    // The label's parent is switched on, not the label itself, so the label has to sit under a
    // parent.
    if (VantoEngine::IsAlive(preparationLabel))
        preparationLabel->get_transform()->get_parent()->get_gameObject()->SetActive(true);
}

void OperationRequirementsPanel::SetDefinition(WarOperationDefinition* shown)
{
    // Stored before the rows are filled, because FillRows reads holdsStacks from it. With null the
    // labels and rows keep their last content, while later breakdowns find no requirement weight.
    definition = shown;
    if (shown == nullptr)
        return;
    SetText(preparationLabel, ScreenText::Number(shown->preparationDays));
    std::u16string balance(ScreenText::Chars(ScreenText::Number(shown->points)));
    balance += ScreenText::Utf16(Keys::kRequirementBalanceSuffix);
    SetText(balanceLabel, scriptrt::StringNewUTF16(balance.data(), balance.size()));
    FillRows(launcherRows, shown->launcherRequirements);
    FillRows(opponentRows, shown->opponentRequirements);
}

// Spreads the requirements over a fixed set of rows. With three rows and two requirements the
// third row is switched off; requirements beyond the last row are not shown. A dead row is skipped
// together with the requirement at its index, which does not move to the next row.
void OperationRequirementsPanel::FillRows(scriptrt::List<RequirementCountRow*>* rows,
                                          scriptrt::List<OperationRequirement*>* requirements)
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    const int32_t count = requirements != nullptr ? requirements->Count() : 0;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
    {
        RequirementCountRow* row = (*rows)[i];
        if (!VantoEngine::IsAlive(row))
            continue;
        row->get_gameObject()->SetActive(i < count);
        if (i >= count)
            continue;
        const OperationRequirement* requirement = (*requirements)[i];
        row->panel = this;
        // Without a session index or a requirement the item is null, but the row still gets its
        // value text.
        row->item = index != nullptr && requirement != nullptr ? index->Find(requirement->itemKey) : nullptr;
        row->forLauncher = true;
        SetText(row->valueLabel, FormatValue(requirement, definition->holdsStacks));
    }
}

// Writes the number, a dash and the start of the item's key. An operation that holds stacks shows
// the weight, with FormatSigned for a positive one; the others show the amount, so 2 of "infantry"
// reads "2-infa". A null requirement reads as the number 0 alone.
scriptrt::String* OperationRequirementsPanel::FormatValue(const OperationRequirement* requirement, bool holdsStacks)
{
    if (requirement == nullptr)
        return ScreenText::Number(0);
    std::u16string text(
        ScreenText::Chars(holdsStacks && requirement->weight > 0
                              ? MapTooltipTrigger::FormatSigned(requirement->weight)
                              : ScreenText::Number(holdsStacks ? requirement->weight : requirement->amount)));
    // A key shorter than four characters is shown whole.
    const std::u16string_view key = ScreenText::Chars(requirement->itemKey);
    text += u'-';
    text += key.substr(0, std::min<size_t>(4, key.size()));
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// Writes the value and the maximum into the first live row of the chosen side whose item is the
// same object. This replaces the text from FillRows, and the next SetDefinition overwrites it
// again, so counts have to be set after the definition. An item without a row changes nothing.
void OperationRequirementsPanel::SetCount(bool forLauncher, const UnitType* item, int32_t value, int32_t maximum)
{
    scriptrt::List<RequirementCountRow*>* rows = forLauncher ? launcherRows : opponentRows;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
    {
        RequirementCountRow* row = (*rows)[i];
        if (!VantoEngine::IsAlive(row) || row->item != item)
            continue;
        std::u16string text(ScreenText::Chars(ScreenText::Number(value)));
        text += ScreenText::Utf16(Keys::kRequirementCountSeparator);
        text += ScreenText::Chars(ScreenText::Number(maximum));
        SetText(row->valueLabel, scriptrt::StringNewUTF16(text.data(), text.size()));
        return;
    }
}

OperationRequirementsPanel::BreakdownParts OperationRequirementsPanel::GetBreakdownParts(const UnitType* item,
                                                                                         bool forLauncher) const
{
    BreakdownParts parts;
    // The flag picks the nation here and the requirement list below, so both come from the same
    // side.
    Nation* nation = forLauncher ? firstNation : secondNation;
    const OperationRequirement* requirement = definition != nullptr && item != nullptr
                                                  ? FirstFor(definition->RequirementsFor(forLauncher), item->key)
                                                  : nullptr;
    parts.weight = requirement != nullptr ? requirement->weight : 0;
    // The province's parts, each of its terrain's launcher list: the terrain drawn for the operation and
    // its own. The nation's own part: its strength level and what its stock of the type gained in battle.
    if (targetProvince != nullptr && !suppressParts)
    {
        const scriptrt::String* itemKey = item != nullptr ? item->key : nullptr;
        parts.terrain = ProvinceAttributeA::BonusValue(targetProvince->GetCurrentTerrain(), itemKey, true);
        parts.baseTerrain = ProvinceAttributeA::BonusValue(targetProvince->GetBaseTerrain(), itemKey, true);
        if (nation != nullptr)
        {
            const IntValueModule* level = IntValueModule::Of(nation->GetKind15Module());
            const NationModuleHost* host = nation->GetModuleHost();
            // The cast only serves FindItem's parameter type; the stock found is read, not
            // changed. A missing level or stock counts as 0.
            const StockRecord* stock = host != nullptr ? host->FindItem(const_cast<UnitType*>(item)) : nullptr;
            parts.own = AddSaturated(level != nullptr ? level->Value : 0, stock != nullptr ? stock->battleBonus : 0);
        }
    }
    // Designer data may make each part as large as an int holds: the total stops at the limits.
    parts.total = ClampToInt32(static_cast<int64_t>(parts.own) + parts.baseTerrain +
                               static_cast<int64_t>(parts.weight) + parts.terrain);
    return parts;
}

// The total is written even when it is 0, the other parts only when they differ from 0. A weight
// of 2 and a terrain part of -1 give three lines: 1, 2 and -1.
scriptrt::String* OperationRequirementsPanel::BuildBreakdown(const UnitType* item, bool forLauncher) const
{
    const BreakdownParts parts = GetBreakdownParts(item, forLauncher);
    std::u16string text;
    AddLine(text, Keys::kBreakdownTotalKey, parts.total);
    if (parts.weight != 0)
        AddLine(text, Keys::kBreakdownWeightKey, parts.weight);
    if (parts.terrain != 0)
        AddLine(text, Keys::kBreakdownTerrainKey, parts.terrain);
    if (parts.baseTerrain != 0)
        AddLine(text, Keys::kBreakdownBaseTerrainKey, parts.baseTerrain);
    if (parts.own != 0)
        AddLine(text, Keys::kBreakdownNationKey, parts.own);
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

void OperationRequirementsPanel::ShowBreakdown(const UnitType* item, bool forLauncher)
{
    ShowTooltip(BuildBreakdown(item, forLauncher));
}

// Works as a toggle: a call while the tooltip is shown hides it and drops the new text. Calls
// during either tween are ignored, so a running animation is not restarted.
void OperationRequirementsPanel::ShowTooltip(scriptrt::String* text)
{
    if (tooltipState == kShown)
    {
        HideTooltip();
        return;
    }
    if (tooltipState != kHidden || !VantoEngine::IsAlive(tooltipTween))
        return;
    // The text has to be set before placing, since PlaceTooltip measures the label's preferred
    // size.
    SetText(tooltipLabel, text);
    PlaceTooltip();
    // The end of the last hide switched the object off, so it is switched on again before the
    // tween plays.
    tooltipTween->get_gameObject()->SetActive(true);
    tooltipTween->PlayForward();
    tooltipState = kShowing;
}

// Serves the end of both directions; the state tells which one was playing. The object is switched
// off only now, so that the hiding tween can be seen to its end.
void OperationRequirementsPanel::OnTooltipTweenFinished()
{
    if (tooltipState == kHiding)
    {
        tooltipState = kHidden;
        if (VantoEngine::IsAlive(tooltipTween))
            tooltipTween->get_gameObject()->SetActive(false);
    }
    else if (tooltipState == kShowing)
        tooltipState = kShown;
}

// Acts only on a fully shown tooltip: a request during the opening tween is dropped, not kept for
// later.
void OperationRequirementsPanel::HideTooltip()
{
    if (tooltipState != kShown || !VantoEngine::IsAlive(tooltipTween))
        return;
    tooltipTween->PlayReverse();
    tooltipState = kHiding;
}

void OperationRequirementsPanel::HideTooltipIfShown()
{
    if (tooltipState == kShown)
        HideTooltip();
}

// Gives the number of screen pixels per canvas unit. The callers divide by it, so a missing canvas
// or a scale that is not positive becomes 1.
float OperationRequirementsPanel::CanvasScale() const
{
    VantoEngine::Canvas* canvas =
        const_cast<OperationRequirementsPanel*>(this)->GetComponentInParent<VantoEngine::Canvas>();
    const float scale = VantoEngine::IsAlive(canvas) ? canvas->get_scaleFactor() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

void OperationRequirementsPanel::PlaceTooltip()
{
    if (!VantoEngine::IsAlive(tooltipLabel) || !VantoEngine::IsAlive(tooltipBackground))
        return;
    VantoEngine::Transform* label = tooltipLabel->get_transform();
    const VantoEngine::Vector3 position = label->get_localPosition();
    const VantoEngine::Vector3 scale = label->get_localScale();
    VantoEngine::Sprite* sprite = tooltipBackground->get_sprite();
    const VantoEngine::Vector4 border = VantoEngine::IsAlive(sprite) ? sprite->get_border() : VantoEngine::Vector4{};
    // Adds the sprite's borders, twice the label's gap inside the border, and 8 to the scaled
    // text. A text 100 wide at x 15, with borders of 10, gives 100 + 20 + 10 + 8 = 138.
    const float width =
        scale.x * tooltipLabel->get_preferredWidth() + border.x + border.z + (position.x - border.x) * 2.0f + 8.0f;
    // The label lies below its origin, so its y is negative and is turned round to get the gap.
    const float height =
        scale.y * tooltipLabel->get_preferredHeight() + border.y + border.w + (-position.y - border.y) * 2.0f + 8.0f;
    VantoEngine::RectTransform* background =
        VantoEngine::TryCast<VantoEngine::RectTransform>(tooltipBackground->get_transform());
    if (background != nullptr)
        background->set_sizeDelta({std::round(width), std::round(height)});
    const float canvasScale = CanvasScale();
    const VantoEngine::Vector3 mouse = VantoEngine::Input::get_mousePosition();
    const float screenWidth = static_cast<float>(VantoEngine::Screen::get_width()) / canvasScale;
    const float screenHeight = static_cast<float>(VantoEngine::Screen::get_height()) / canvasScale;
    // Mouse pixels count from the lower left corner, while this position counts from the screen's
    // centre. Half the tooltip's size is added to set it up and to the right of the pointer. On a
    // screen 1920 wide at scale 2, mouse x 400 and width 138 give 200 + 69 - 480 = -211.
    tooltipTween->get_transform()->set_localPosition({mouse.x / canvasScale + width / 2.0f - screenWidth / 2.0f,
                                                      mouse.y / canvasScale + height / 2.0f - screenHeight / 2.0f,
                                                      mouse.z});
}

// Runs only in the shown state, so pointer movement during a tween does not start another one.
void OperationRequirementsPanel::Update()
{
    if (tooltipState != kShown || !VantoEngine::IsAlive(tooltipTween))
        return;
    const float canvasScale = CanvasScale();
    const VantoEngine::Vector3 mouse = VantoEngine::Input::get_mousePosition();
    const VantoEngine::Vector3 at = tooltipTween->get_transform()->get_localPosition();
    // Undoes the conversion in PlaceTooltip and measures from the tooltip's position. In the
    // example there, 200 - (-211 + 480) = -69, half the width, so a pointer that has not moved
    // already has a distance above 0.
    const float dx =
        mouse.x / canvasScale - (at.x + static_cast<float>(VantoEngine::Screen::get_width()) / canvasScale / 2.0f);
    const float dy =
        mouse.y / canvasScale - (at.y + static_cast<float>(VantoEngine::Screen::get_height()) / canvasScale / 2.0f);
    // PlaceTooltip copied the mouse's z, so this is 0 as long as that z stays the same.
    const float dz = mouse.z - at.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kHideDistance)
        HideTooltip();
}

SCRIPTRT_CLASS(OperationRequirementsPanel, "Game.dll", "Game", "OperationRequirementsPanel", VantoEngine::NovaBehaviour)
{
    using Self = OperationRequirementsPanel;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("loadingObject", &Self::loadingObject);
    c.AddField("preparationLabel", &Self::preparationLabel);
    c.AddField("balanceLabel", &Self::balanceLabel);
    c.AddField("tooltipTween", &Self::tooltipTween);
    c.AddField("tooltipLabel", &Self::tooltipLabel);
    c.AddField("tooltipBackground", &Self::tooltipBackground);
    c.AddField("launcherRows", &Self::launcherRows);
    c.AddField("opponentRows", &Self::opponentRows);
    // Registered as the constructor, so the two row lists exist from the object's creation on.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnTooltipTweenFinished>("OnTooltipTweenFinished");
    c.AddMethod<&Self::Update>("Update", kHook);
}
} // namespace Game
