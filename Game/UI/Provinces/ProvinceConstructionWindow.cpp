/*
 * Fills one reusable window for two cases, a building that could be started and a construction
 * already running, and hands the button clicks to the construction module of the province's owner.
 * ShowNew and ShowExisting first store what is shown in province, definition and record; the
 * drawing helpers then read those fields, so storing has to come before drawing. The window
 * becomes visible last, once its content is set. Clear empties the three fields on every close, so
 * no click can act on something shown earlier.
 */
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"

#include <algorithm>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Provinces/ProvinceTerrainTooltip.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

// The check comes first because the game object is reached through the component; a button that
// was never wired or is already destroyed is passed over.
void ConstructionSetActive(VantoEngine::Component* component, bool active)
{
    if (VantoEngine::IsAlive(component))
        NationComponent::SetActiveIfChanged(component->get_gameObject(), active);
}
} // namespace

void ProvinceConstructionWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvinceConstructionWindow(this);
}

int32_t ProvinceConstructionWindow::ShownHave(int64_t have, int32_t need)
{
    // std::clamp is undefined when the upper bound is below the lower one, so a negative need is
    // raised to 0 first. The result never exceeds need, which makes the cast from 64 bits
    // lossless. A have of 12 against a need of 5 gives 5, a have of -3 gives 0, and 5,000,000,000
    // against 100 gives 100.
    return static_cast<int32_t>(std::clamp<int64_t>(have, 0, std::max(0, need)));
}

bool ProvinceConstructionWindow::CanBuild(const Province* shownProvince, BuildingDefinition* shownDefinition)
{
    if (shownProvince == nullptr || shownDefinition == nullptr)
        return false;
    Nation* displayed = shownProvince->GetOwner();
    // Two nations are asked: the province's owner must afford the cost, while the prerequisite is
    // looked up for the player's nation. A single construction of whatever building on the
    // province is enough to refuse.
    return shownDefinition->CanAfford(displayed) && shownProvince->GetConstructions().empty() &&
           shownDefinition->GetBlockingState(GameSession::GetPlayerNationStatic()) == nullptr;
}

// Only the references are dropped; texts and rows keep their last content until the next fill.
// ShowTerrain runs after province is emptied, so the tooltip lets go of the province too. Calling
// this twice does no harm, which happens when a click handler clears and OnHiding clears again.
void ProvinceConstructionWindow::Clear()
{
    province = nullptr;
    definition = nullptr;
    record = nullptr;
    ShowTerrain();
}

// The two buttons share one place in the layout, so exactly one of them may be active.
void ProvinceConstructionWindow::ShowButtons(bool existing)
{
    ConstructionSetActive(cancelButton, existing);
    ConstructionSetActive(buildButton, !existing);
}

// Reads definition without a check: callers must have stored a non-null one before.
void ProvinceConstructionWindow::ShowName()
{
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(definition->displayName);
    if (VantoEngine::IsAlive(icon))
        icon->set_sprite(definition->icon);
}

void ProvinceConstructionWindow::ShowTerrain()
{
    if (VantoEngine::IsAlive(terrainTooltip))
        terrainTooltip->SetProvince(province);
}

void ProvinceConstructionWindow::ShowPlain(VantoEngine::GameObject* row, VantoEngine::UI::Text* text, int32_t value)
{
    // Zero means there is nothing to show, so the whole row goes, caption included. The old text
    // stays in the hidden row and is overwritten before the row can show another value.
    NationComponent::SetActiveIfChanged(row, value != 0);
    if (value != 0)
        text->set_text(Number(value));
}

void ProvinceConstructionWindow::ShowHaveNeed(VantoEngine::GameObject* row, VantoEngine::UI::Text* text, int64_t have,
                                              int32_t need)
{
    NationComponent::SetActiveIfChanged(row, need != 0);
    if (need == 0)
        return;
    // Colour and text both use the clamped figure. With a have of 3 and a need of 5 the row shows
    // 3 and 5 in the short colour; with a have of 9 it shows 5 and 5 in the enough colour.
    const int32_t shown = ShownHave(have, need);
    text->set_text(ScreenText::Fill(Keys::kConstructionHaveNeedFormat, Chars(Number(shown)), Chars(Number(need))));
    text->set_color(shown < need ? shortColour : enoughColour);
}

// Takes a line from a pool that grows and never shrinks. An inactive line counts as free, so the
// caller has to activate the one it gets before asking for the next, or it would be handed the
// same line again.
VantoEngine::UI::Text* ProvinceConstructionWindow::TakeEffectLine()
{
    for (int32_t i = 0; i < effectLines->Count(); ++i)
        if (VantoEngine::UI::Text* line = (*effectLines)[i]; !line->get_gameObject()->get_activeSelf())
            return line;
    auto* line = VantoEngine::Object::Instantiate<VantoEngine::UI::Text>(
        &Checked::Ref(effectLinePrefab, "the effect line prefab"));
    line->get_transform()->SetParent(effectParent != nullptr ? effectParent : get_transform());
    // Reparenting can change the local scale to keep the world size, so it is set back to 1
    // afterwards.
    line->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    effectLines->Add(line);
    return line;
}

void ProvinceConstructionWindow::ShowEffects()
{
    if (effectLines == nullptr)
        effectLines = scriptrt::List<VantoEngine::UI::Text*>::New();
    // Switching every line off frees the whole pool for TakeEffectLine. After a building with
    // three effects, one with a single effect reuses the first line and the other two stay hidden.
    for (int32_t i = 0; i < effectLines->Count(); ++i)
        (*effectLines)[i]->get_gameObject()->SetActive(false);
    const GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* catalogue = session != nullptr ? session->GetBuildingCatalog() : nullptr;
    // A building without an effect list simply gets no lines. An effect whose kind can't be found,
    // or any effect while there is no session, still gets a line with the unknown text, so the
    // number of lines equals the number of effects.
    for (int32_t i = 0; definition->effects != nullptr && i < definition->effects->Count(); ++i)
    {
        const BuildingEffect* effect = (*definition->effects)[i];
        BuildingEffectKindInfo* type =
            catalogue != nullptr && effect != nullptr ? catalogue->FindEffectKind(effect->kind) : nullptr;
        VantoEngine::UI::Text* line = TakeEffectLine();
        line->set_text(type != nullptr ? type->FormatEffect(effect)
                                       : TextTable::LookUp(Keys::kConstructionUnknownEffectKey));
        // This also marks the line as taken for the next round of the loop.
        line->get_gameObject()->SetActive(true);
    }
}

void ProvinceConstructionWindow::ShowNew(Province* shownProvince, BuildingDefinition* shownDefinition)
{
    // Dropped before anything else, so that a construction shown earlier can't be cancelled from
    // this view.
    record = nullptr;
    ShowButtons(false);
    if (shownProvince == nullptr || shownDefinition == nullptr)
        return Clear();
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(TextTable::LookUp(newTitleKey));
    province = shownProvince;
    definition = shownDefinition;
    ShowName();
    ShowTerrain();
    Nation* displayed = province->GetOwner();
    // Money and days are plain figures; only points and free budget are compared with what the
    // owner has.
    ShowPlain(figureRowA, figureTextA, definition->price);
    ShowHaveNeed(figureRowB, figureTextB, NationStock::ActionPoints(displayed), definition->primaryCost);
    ShowHaveNeed(figureRowC, figureTextC, BudgetModule::FreeOf(displayed), definition->budgetRequirement);
    ShowPlain(figureRowD, figureTextD, definition->buildDays);
    ShowEffects();
    NationItemEntry* prerequisite = definition->GetBlockingState(GameSession::GetPlayerNationStatic());
    NationComponent::SetActiveIfChanged(prerequisiteContainer, prerequisite != nullptr);
    if (prerequisite != nullptr && VantoEngine::IsAlive(prerequisiteChip))
        prerequisiteChip->Set(prerequisite, this, true);
    // The same rule drives both the click and the tint. It is judged at this moment only, and the
    // module decides again when the button is clicked.
    const bool canBuild = CanBuild(province, definition);
    if (VantoEngine::IsAlive(buildButton))
    {
        buildButton->set_interactable(canBuild);
        if (VantoEngine::UI::Graphic* graphic = buildButton->get_targetGraphic())
            graphic->set_color(canBuild ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey());
    }
    // Any construction on the province counts, not just one of this building. CanBuild refuses in
    // that case too, so the notice explains the greyed button.
    NationComponent::SetActiveIfChanged(busyIndicator, !province->GetConstructions().empty());
    Show();
}

void ProvinceConstructionWindow::ShowExisting(Construction* shownRecord)
{
    ShowButtons(true);
    if (shownRecord == nullptr || shownRecord->definition == nullptr)
        return Clear();
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(TextTable::LookUp(existingTitleKey));
    record = shownRecord;
    province = shownRecord->province;
    definition = shownRecord->definition;
    ShowName();
    ShowTerrain();
    ShowPlain(figureRowA, figureTextA, definition->price);
    // Points and days are left out for a construction already running, and the budget is given as
    // a plain figure with no comparison.
    NationComponent::SetActiveIfChanged(figureRowB, false);
    ShowPlain(figureRowC, figureTextC, definition->budgetRequirement);
    NationComponent::SetActiveIfChanged(figureRowD, false);
    ShowEffects();
    NationComponent::SetActiveIfChanged(prerequisiteContainer, false);
    NationComponent::SetActiveIfChanged(busyIndicator, false);
    // ShowNew may have left the button grey, and the same window object is used again.
    if (VantoEngine::IsAlive(buildButton))
        if (VantoEngine::UI::Graphic* graphic = buildButton->get_targetGraphic())
            graphic->set_color(VantoEngine::Color::get_white());
    Show();
}

void ProvinceConstructionWindow::OnClickBuild()
{
    if (province != nullptr && definition != nullptr)
    {
        Nation* owner = province->GetOwner();
        // No owner, no module and a refusal by the module all end in the same denied branch below.
        ConstructionModule* module =
            owner != nullptr ? ConstructionModule::Of(owner->GetModuleOfKind(ConstructionModule::kKind)) : nullptr;
        // The figures were read at opening: when the points or the free budget went meanwhile the module
        // refuses, and the window stays up, denied and shown afresh, instead of closing as if the
        // building had begun.
        if (module == nullptr || module->StartConstruction(definition, province) == nullptr)
        {
            // Without settings only the sound is missing; the window is still drawn again.
            if (FloatSettings* settings = NationComponent::GetSettings())
                settings->PlaySound(settings->GetDeniedSound());
            // Returns before the Clear and Hide below, which would close the window. The redraw
            // reads points, budget and running constructions again, so the button reflects what
            // caused a refusal on those grounds.
            return ShowNew(province, definition);
        }
    }
    Clear();
    Hide();
}

void ProvinceConstructionWindow::OnClickCancel()
{
    if (record != nullptr && record->province != nullptr)
    {
        // The owner is taken from the construction's own province. With no owner or no module
        // nothing is cancelled, but the window still closes.
        Nation* owner = record->province->GetOwner();
        if (ConstructionModule* module =
                owner != nullptr ? ConstructionModule::Of(owner->GetModuleOfKind(ConstructionModule::kKind)) : nullptr)
            module->CancelConstruction(record);
    }
    // The record is not touched after the cancel call, and the window's pointer to it is dropped
    // at once.
    Clear();
    Hide();
}

// Covers closes that bypass the two click handlers, such as the corner button, which is wired
// straight to Hide.
void ProvinceConstructionWindow::OnHiding()
{
    Clear();
}

// The builder wires the buttons by the method names given here, so a renamed method must change in
// both places. The shown province, definition and record are not registered as fields.
SCRIPTRT_CLASS(ProvinceConstructionWindow, "Game.dll", "Game", "ProvinceConstructionWindow", GameWindowBase)
{
    using Self = ProvinceConstructionWindow;
    c.AddField("icon", &Self::icon);
    c.AddField("nameText", &Self::nameText);
    c.AddField("terrainTooltip", &Self::terrainTooltip);
    c.AddField("buildButton", &Self::buildButton);
    c.AddField("cancelButton", &Self::cancelButton);
    c.AddField("busyIndicator", &Self::busyIndicator);
    c.AddField("prerequisiteContainer", &Self::prerequisiteContainer);
    c.AddField("prerequisiteChip", &Self::prerequisiteChip);
    c.AddField("figureRowA", &Self::figureRowA);
    c.AddField("figureTextA", &Self::figureTextA);
    c.AddField("figureRowB", &Self::figureRowB);
    c.AddField("figureTextB", &Self::figureTextB);
    c.AddField("figureRowC", &Self::figureRowC);
    c.AddField("figureTextC", &Self::figureTextC);
    c.AddField("figureRowD", &Self::figureRowD);
    c.AddField("figureTextD", &Self::figureTextD);
    c.AddField("effectParent", &Self::effectParent);
    c.AddField("effectLinePrefab", &Self::effectLinePrefab);
    c.AddField("titleText", &Self::titleText);
    c.AddField("newTitleKey", &Self::newTitleKey);
    c.AddField("existingTitleKey", &Self::existingTitleKey);
    c.AddField("enoughColour", &Self::enoughColour);
    c.AddField("shortColour", &Self::shortColour);
    c.AddField("effectLines", &Self::effectLines);
    c.AddMethod<&Self::OnClickBuild>("OnClickBuild");
    c.AddMethod<&Self::OnClickCancel>("OnClickCancel");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
