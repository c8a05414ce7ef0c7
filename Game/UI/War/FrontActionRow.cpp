/*
 * Shows one operation and its requirements for the acting side, and orders it on confirmation. Set
 * stores the operation, side and owning window first, because the methods that fill the row read
 * those fields instead of taking them as arguments. The chance is not worked out by Set but by
 * ShowDetail, which is a separate call. A tap only passes the row to the window for selection;
 * Confirm tests the operation again before launching it.
 */
#include "Game/UI/War/FrontActionRow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ChanceBandTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/OperationPictureImage.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// Registered as the managed constructor. It creates the two requirement lists that
// BuildRequirementRows uses without a null check, so it has to run before Set.
void FrontActionRow::Construct()
{
    failureTextKey = scriptrt::StringNew(Keys::kActionFailedKey);
    normalObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    bonusOnlyObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    ownRows = scriptrt::List<ActionRequirementRow*>::New();
    otherRows = scriptrt::List<ActionRequirementRow*>::New();
}

void FrontActionRow::Set(WarOperationDefinition* shown, FrontSide* acting, FrontActionWindow* window)
{
    action = shown;
    side = acting;
    owner = window;
    ShowAction();
    // The requirement template decides both steps: without a live one, no requirement rows are
    // built and the mode objects keep their state.
    if (VantoEngine::IsAlive(requirementRowTemplate))
    {
        BuildRequirementRows(ownRequirementParent, true);
        BuildRequirementRows(otherRequirementParent, false);
        ShowModeObjects();
    }
    if (VantoEngine::IsAlive(tintGraphic) && action != nullptr)
        tintGraphic->set_color(DangerTint(action->danger));
}

// The finite test comes first because std::clamp passes a NaN through. Infinity also gives 0 and
// thus green. A danger of 0.25 gives red 0.25 and green 0.75; 3 is clamped to 1 and gives full
// red.
VantoEngine::Color FrontActionRow::DangerTint(float danger)
{
    const float t = std::isfinite(danger) ? std::clamp(danger, 0.0f, 1.0f) : 0.0f;
    return VantoEngine::Color::Lerp({0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, t);
}

void FrontActionRow::ShowAction()
{
    if (action == nullptr)
        return;
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(action->displayName);
    if (VantoEngine::IsAlive(firstFigureLabel))
        firstFigureLabel->set_text(ScreenText::Number(action->points));
    if (VantoEngine::IsAlive(secondFigureLabel))
        secondFigureLabel->set_text(ScreenText::Number(action->preparationDays));
    if (VantoEngine::IsAlive(picture))
        picture->SetDefinition(action);
}

// Fills the pooled rows of one side's requirements, own or opposing. Each side has its own list,
// so the two calls from Set do not disturb each other's rows. A list holding 3 rows with 2
// requirements keeps the third row hidden for later use.
void FrontActionRow::BuildRequirementRows(VantoEngine::GameObject* parent, bool ownSide)
{
    scriptrt::List<OperationRequirement*>* requirements = action->RequirementsFor(ownSide);
    scriptrt::List<ActionRequirementRow*>* list = ownSide ? ownRows : otherRows;
    const int32_t count = requirements != nullptr ? requirements->Count() : 0;
    // Without a live parent the rows hang under this action row itself.
    VantoEngine::GameObject* under = VantoEngine::IsAlive(parent) ? parent : get_gameObject();
    while (list->Count() < count)
    {
        auto* row = VantoEngine::Object::Instantiate<ActionRequirementRow>(requirementRowTemplate);
        row->get_transform()->SetParent(under->get_transform());
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        list->Add(row);
    }
    // The other side's requirements are checked against the opponent's forces, not the acting
    // side's.
    const FrontSide* stockSide = ownSide ? side : (side != nullptr ? side->GetOpponent() : nullptr);
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        ActionRequirementRow* row = (*list)[i];
        SetActiveIfChanged(row->get_gameObject(), i < count);
        if (i >= count)
            continue;
        OperationRequirement* requirement = (*requirements)[i];
        // No side, no requirement or no entry of that unit type all end in a null entry, which is
        // shown with 0 available.
        ForceEntry* entry = stockSide != nullptr && requirement != nullptr
                                ? stockSide->GetForces()->FindEntryByKey(requirement->itemKey)
                                : nullptr;
        row->Set(entry, requirement, action, entry != nullptr ? entry->GetAvailable() : 0);
    }
}

// The two lists are opposites: an operation that holds stacks shows the bonus-only objects and
// hides the normal ones, and the reverse holds for others, or when there is no action.
void FrontActionRow::ShowModeObjects()
{
    const bool bonusOnly = action != nullptr && action->holdsStacks;
    for (int32_t i = 0; bonusOnlyObjects != nullptr && i < bonusOnlyObjects->Count(); ++i)
        SetActiveIfChanged((*bonusOnlyObjects)[i], bonusOnly);
    for (int32_t i = 0; normalObjects != nullptr && i < normalObjects->Count(); ++i)
        SetActiveIfChanged((*normalObjects)[i], !bonusOnly);
}

// An operation that holds stacks has its band label hidden and returns before any chance is worked
// out, so the bar and chance text are not written.
void FrontActionRow::ShowDetail()
{
    if (action != nullptr && action->holdsStacks)
    {
        if (VantoEngine::IsAlive(chanceBandLabel))
            SetActiveIfChanged(chanceBandLabel->get_gameObject(), false);
        return;
    }
    if (action != nullptr)
        ShowChance(side);
}

// Rounds down, so 0.579 with a factor of 100 reads 57, and a small negative such as -0.005 reads
// -1.
int32_t FrontActionRow::ChanceFigure(float chance, float factor)
{
    const float figure = std::floor(chance * factor);
    if (!std::isfinite(figure))
        return 0;
    // 2147483520 is the largest float below 2^31. Clamping to 2147483647 would round up to 2^31 as
    // a float, and converting that to int32_t is undefined.
    return static_cast<int32_t>(std::fmax(-2147483648.0f, std::fmin(figure, 2147483520.0f)));
}

void FrontActionRow::ShowChance(const FrontSide* acting)
{
    float chance =
        WarOperationDefinition::GetSuccessChance(acting, acting != nullptr ? acting->GetOpponent() : nullptr);
    // Replaced once here, so the bar, the text and the band lookup all work from the same finite
    // number.
    if (!std::isfinite(chance))
        chance = 0.0f;
    // The bar takes the raw chance; only the text is scaled by percentFactor.
    if (VantoEngine::IsAlive(chanceBar))
        chanceBar->set_value(chance);
    if (VantoEngine::IsAlive(chanceLabel))
        chanceLabel->set_text(ScreenText::Fill(Keys::kActionChanceFormat,
                                               ScreenText::Utf16(std::to_string(ChanceFigure(chance, percentFactor)))));
    if (!VantoEngine::IsAlive(chanceBandLabel))
        return;
    // The verdict speaks of an outcome: none to preview (no opposing side on the front), no verdict.
    const bool previewed =
        action != nullptr && action->PreviewOutcome(acting, acting != nullptr ? acting->GetOpponent() : nullptr);
    SetActiveIfChanged(chanceBandLabel->get_gameObject(), previewed);
    if (!previewed)
        return;
    // The manager of the war the front belongs to: the table of the world the chance was taken in.
    const WarFront* front = acting != nullptr ? acting->GetFront() : nullptr;
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    // A front without a war, or no front at all, falls back to the session's war manager.
    WarManager* wars = war != nullptr ? war->GetManager() : GetSessionWarManager();
    const ChanceBand* band =
        VantoEngine::IsAlive(wars) && wars->chanceBands != nullptr ? wars->chanceBands->Find(chance) : nullptr;
    chanceBandLabel->set_text(band != nullptr ? TextTable::LookUp(band->textKey) : scriptrt::StringNew(""));
    // When no band matches the chance, the label keeps its earlier colour.
    if (band != nullptr)
        chanceBandLabel->set_color(band->colour);
}

void FrontActionRow::SetDetailVisible(bool visible)
{
    SetActiveIfChanged(detailObject, visible);
}

void FrontActionRow::SetHighlighted(bool highlighted)
{
    if (VantoEngine::IsAlive(highlightGraphic))
        highlightGraphic->set_color(highlighted ? VantoEngine::Color{0.0f, 1.0f, 0.0f, 1.0f}
                                                : VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void FrontActionRow::OnClick()
{
    if (VantoEngine::IsAlive(owner))
        owner->SelectRow(this);
}

// Either orders the operation and closes the owning window, or closes that window and the war
// window and then explains the failure in a popup. Without an action or a side it does nothing,
// and the window stays open.
void FrontActionRow::Confirm()
{
    if (action == nullptr || side == nullptr)
        return;
    // Asked again at this point because the availability shown in the rows was read when Set ran,
    // and the forces may have changed since then.
    if (action->CanApply(side, true))
    {
        side->LaunchOperation(action);
        if (VantoEngine::IsAlive(owner))
            owner->Close();
        return;
    }
    if (VantoEngine::IsAlive(owner))
        owner->Close();
    // Find may return null, in which case there is no war window to close and the popup is still
    // shown.
    if (WarWindow* war = WarWindow::Find(false))
        war->CloseIfAllowed();
    PopupWindow::ShowMessage(nullptr, action->displayName, TextTable::LookUp(failureTextKey), kFailureIcon, true,
                             nullptr, nullptr);
}

SCRIPTRT_CLASS(FrontActionRow, "Game.dll", "Game", "FrontActionRow", NationComponent)
{
    using Self = FrontActionRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("firstFigureLabel", &Self::firstFigureLabel);
    c.AddField("secondFigureLabel", &Self::secondFigureLabel);
    c.AddField("chanceLabel", &Self::chanceLabel);
    c.AddField("chanceBandLabel", &Self::chanceBandLabel);
    c.AddField("picture", &Self::picture);
    c.AddField("ownRequirementParent", &Self::ownRequirementParent);
    c.AddField("otherRequirementParent", &Self::otherRequirementParent);
    c.AddField("requirementRowTemplate", &Self::requirementRowTemplate);
    c.AddField("detailObject", &Self::detailObject);
    c.AddField("tintGraphic", &Self::tintGraphic);
    c.AddField("chanceBar", &Self::chanceBar);
    c.AddField("highlightGraphic", &Self::highlightGraphic);
    c.AddField("failureTextKey", &Self::failureTextKey);
    c.AddField("normalObjects", &Self::normalObjects);
    c.AddField("bonusOnlyObjects", &Self::bonusOnlyObjects);
    // Registered along with the scene fields, so the scale of the chance text can be set from
    // outside; 100 is only the default.
    c.AddField("percentFactor", &Self::percentFactor);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
    c.AddMethod<&Self::Confirm>("Confirm");
}
} // namespace Game
