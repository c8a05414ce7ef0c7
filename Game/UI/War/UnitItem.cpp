/*
 * Ties one unit type to its row in the deployment panel and redraws the row from the front the
 * panel shows. Init stores the type and the panel and prepares the tooltip texts, so it has to
 * come first. Refresh then fetches the type's ForceEntry through the panel, ShowEntry sets the
 * marks and the alert flag, and UpdateButton derives clickable from that flag for OnClick. The
 * flash runs beside this: ArmFlash clears the entry's new-unit mark, a refresh turns a later mark
 * into a timer, and Update fades the image by it.
 */
#include "Game/UI/War/UnitItem.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/War/ModuleHostPanelButton.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
scriptrt::String* ItemDecimal(int32_t value)
{
    return scriptrt::StringNew(std::to_string(value).c_str());
}
} // namespace

// The type must not be null, since its name is read whatever widgets exist; each widget may be
// absent from the scene and is then skipped.
void UnitItem::Init(UnitType* type, UnitDeploymentPanel* owner)
{
    panel = owner;
    unitType = type;
    if (VantoEngine::IsAlive(detailButton))
        detailButton->SetKey(type);
    if (VantoEngine::IsAlive(iconImage))
    {
        // Without a picture the image would draw a white box.
        iconImage->set_sprite(type->GetIcon());
        iconImage->set_enabled(type->GetIcon() != nullptr);
    }
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(type->displayName);
    // Both texts are looked up once here, so a change in the text table reaches them only through
    // another Init. FillTooltip uses the lines for special types and the filled format for the
    // others.
    tooltipLines = SplitLines(TextTable::LookUp(linesKey));
    tooltipText = ScreenText::Fill(ScreenText::Utf16(Keys::kUnitTooltipFormat), ScreenText::Chars(type->displayName),
                                   ScreenText::Chars(TextTable::LookUp(tooltipSuffixKey)));
}

void UnitItem::Refresh()
{
    if (VantoEngine::IsAlive(detailButton))
        detailButton->RefreshMarker();
    // The detail button's marker is refreshed before this check because it is handled without the
    // front. With no front or no entry the row keeps its last figures and marks.
    if (!VantoEngine::IsAlive(panel) || panel->GetLink() == nullptr)
        return;
    ForceEntry* entry = panel->FindEntry(unitType);
    if (entry == nullptr)
        return;
    if (VantoEngine::IsAlive(countText))
        countText->set_text(ItemDecimal(entry->count));
    // With 10 units committed and 4 reserved this shows 6; with 12 reserved it shows -2.
    if (VantoEngine::IsAlive(freeText))
        freeText->set_text(ItemDecimal(entry->count - entry->GetReserved()));
    ShowEntry(*entry);
    // Taking the mark down makes one arrival start one fade. While the count is 0 the mark stays
    // up, so the flash can still come once units are there.
    if (flashArmed && entry->count > 0 && entry->newUnits)
    {
        entry->newUnits = false;
        flashTimer = 1.0f;
    }
    UpdateButton();
}

// Refresh has already made sure of the front and the entry. The alert flag is worked out anew on
// each call, and UpdateButton reads it afterwards, so the two must keep this order.
void UnitItem::ShowEntry(ForceEntry& entry)
{
    WarFront* link = panel->GetLink();
    SideForces* side = panel->GetSide();
    const int32_t balance = link->GetBalanceFor(panel->GetSideRecord());
    alert = false;
    if (unitType->special)
    {
        // A special type shows only while the side can use it, as a mark while none are committed.
        const bool active = side->CanDeploy();
        get_gameObject()->SetActive(active);
        // At a balance of 0 being deployable is enough; at any other balance the side also needs a
        // usable core. With balance 20, a usable core and a count of 0 the mark replaces the
        // number; a count of 3 brings the number back.
        const bool ready = balance != 0 ? side->HasUsableCore() : active;
        const bool marked = ready && entry.count <= 0;
        SetActiveIfChanged(markerObject, marked);
        if (VantoEngine::IsAlive(countText))
            SetActiveIfChanged(countText->get_gameObject(), !marked);
    }
    else if (link->GetState() == FrontState::Fighting && balance > 0)
    {
        // Reached only for types that are not special, on a fighting front with a balance above 0
        // for this side; at 0 or below the alert stays down.
        alert = unitType->kind == 0 && side->CanDeploy();
    }
    // An alert shows the pending object even when nothing is pending, and its text then reads 0.
    SetActiveIfChanged(pendingObject, entry.pending != 0 || alert);
    SetActiveIfChanged(alertObject, alert);
    if (VantoEngine::IsAlive(pendingText))
        pendingText->set_text(ItemDecimal(entry.pending));
    // Comes after the special branch, so for a type of this kind the war's answer overrides the
    // visibility set there. Without a war the row is hidden.
    if (unitType->kind == UnitType::kWarOnlyKind)
    {
        const War* war = link->GetWar();
        get_gameObject()->SetActive(war != nullptr && war->AreBothSidesMarked());
    }
    // This switches the button component itself, while UpdateButton only sets whether it reacts;
    // an alert turns off both.
    if (VantoEngine::IsAlive(button))
        button->set_enabled(enabled && !alert);
}

void UnitItem::UpdateButton()
{
    const FrontSide* record = panel->GetSideRecord();
    const Nation* controller = record != nullptr ? record->GetEffectiveController() : nullptr;
    // The side's effective controller decides, so a side without a record or controller cannot be
    // clicked.
    clickable =
        controller != nullptr && controller->IsPlayer() && !unitType->special && !(alert && unitType->kind == 0);
    if (VantoEngine::IsAlive(button))
        button->set_interactable(clickable);
    if (VantoEngine::IsAlive(stateImage))
        stateImage->set_sprite(clickable ? enabledSprite : disabledSprite);
}

// clickable dates from the last refresh and starts out true, so before Init it is the panel and
// type checks that stop a click.
void UnitItem::OnClick()
{
    if (VantoEngine::IsAlive(panel) && unitType != nullptr && clickable)
        panel->OpenAmountWindow(unitType, this);
}

// Units that arrived while the row was disabled do not flash, because their mark is cleared here;
// only marks set later count. Before Init there is no panel, and only the flag is set.
void UnitItem::ArmFlash()
{
    flashArmed = true;
    if (ForceEntry* entry = VantoEngine::IsAlive(panel) ? panel->FindEntry(unitType) : nullptr)
        entry->newUnits = false;
}

void UnitItem::DisarmFlash()
{
    flashArmed = false;
}

// Once disarmed, a refresh of the disabled row neither starts a fade nor takes down the new-unit
// mark. A fade under way keeps its timer value.
void UnitItem::OnDisable()
{
    DisarmFlash();
    HandleDisable();
}

void UnitItem::Update()
{
    UpdateTooltipTimer();
    if (flashTimer < 0.0f || !VantoEngine::IsAlive(flashImage))
        return;
    // At a fadeSpeed of 0.5 the timer needs two seconds to fall from 1 to 0. The step that takes
    // it below 0 is still drawn, with alpha clamped to 0, so the image ends fully transparent
    // before the check above stops further work.
    flashTimer -= fadeSpeed * VantoEngine::Time::get_deltaTime();
    VantoEngine::Color colour = flashImage->get_color();
    colour.a = VantoEngine::Mathf::Clamp01(flashTimer);
    flashImage->set_color(colour);
}

bool UnitItem::FillTooltip()
{
    const FrontSide* record = VantoEngine::IsAlive(panel) ? panel->GetSideRecord() : nullptr;
    Nation* controller = record != nullptr ? record->GetEffectiveController() : nullptr;
    if (controller == nullptr || unitType == nullptr)
        return false;
    TooltipPanel& tooltip = *GetTooltipPanel();
    if (unitType->special)
    {
        tooltip.ShowText(unitType->displayName);
        if (tooltipLines != nullptr)
            for (size_t i = 0; i < tooltipLines->Length(); ++i)
                tooltip.AddLine((*tooltipLines)[i], nullptr, false);
        return true;
    }
    tooltip.ShowText(tooltipText);
    if (alert)
        tooltip.AddLine(TextTable::LookUp(alertLineKey), alertIcon, true);
    const NationModuleHost* host = controller->GetModuleHost();
    const StockRecord* stock = host != nullptr ? host->FindItem(unitType) : nullptr;
    if (stock == nullptr)
        return false;
    const War* war = panel->GetLink()->GetWar();
    WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    scriptrt::List<UnitType*>* types = manager != nullptr ? manager->GetUnitTypes() : nullptr;
    // Without modifiers or a war's type list there is nothing to compare against, and the tooltip
    // stands with the text added so far.
    if (unitType->modifiers == nullptr || types == nullptr)
        return true;
    for (int32_t i = 0; i < unitType->modifiers->Count(); ++i)
    {
        const UnitModifier* modifier = (*unitType->modifiers)[i];
        UnitType* other = nullptr;
        // A modifier names its opponent by key. If several types share the key the last one wins;
        // a modifier that matches no type, or a special one, gets no line.
        for (int32_t j = 0; j < types->Count(); ++j)
            if (UnitType* type = (*types)[j];
                modifier->name != nullptr && scriptrt::StringEquals(type->key, modifier->name))
                other = type;
        if (other == nullptr || other->special)
            continue;
        // The controller's bonuses are added before the floor at 0, so they can offset a negative
        // modifier. For example, 2 + 1 + 1 shows 4 with the plus prefix, while -3 + 1 + 1 shows a
        // plain 0.
        const int32_t value = std::max(0, modifier->value + stock->battleBonus + stock->GetBonusAgainst(other));
        const std::string shown = JoinedText({value > 0 ? Keys::kUnitModifierPlus : "", std::to_string(value)});
        tooltip.AddLine(ScreenText::Fill(ScreenText::Utf16(Keys::kUnitModifierLineFormat),
                                         ScreenText::Chars(other->displayName), ScreenText::Utf16(shown)),
                        other->GetIcon(), false);
    }
    return true;
}

VantoEngine::Vector3 UnitItem::GetTooltipPosition()
{
    if (!DisplaySettings::SessionUsesTouchInput())
        return NationComponent::GetTooltipPosition();
    // The offsets run along the row's own right and up axes, so they turn with the row.
    VantoEngine::Transform* transform = get_transform();
    return transform->get_position() + transform->get_right() * tooltipOffsetRight +
           transform->get_up() * tooltipOffsetUp;
}

// Registers the scene fields by name together with the methods called by name; the panel, type,
// timer and flags are left out, as they are set at run time.
SCRIPTRT_CLASS(UnitItem, "Game.dll", "Game", "UnitItem", NationComponent)
{
    using Self = UnitItem;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("linesKey", &Self::linesKey);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("nameText", &Self::nameText);
    c.AddField("countText", &Self::countText);
    c.AddField("freeText", &Self::freeText);
    c.AddField("button", &Self::button);
    c.AddField("detailButton", &Self::detailButton);
    c.AddField("markerObject", &Self::markerObject);
    c.AddField("flashImage", &Self::flashImage);
    c.AddField("fadeSpeed", &Self::fadeSpeed);
    c.AddField("pendingText", &Self::pendingText);
    c.AddField("pendingObject", &Self::pendingObject);
    c.AddField("alertObject", &Self::alertObject);
    c.AddField("alertLineKey", &Self::alertLineKey);
    c.AddField("alertIcon", &Self::alertIcon);
    c.AddField("stateImage", &Self::stateImage);
    c.AddField("enabledSprite", &Self::enabledSprite);
    c.AddField("disabledSprite", &Self::disabledSprite);
    c.AddField("tooltipSuffixKey", &Self::tooltipSuffixKey);
    c.AddField("tooltipOffsetRight", &Self::tooltipOffsetRight);
    c.AddField("tooltipOffsetUp", &Self::tooltipOffsetUp);
    c.AddMethod<&Self::OnEnable>("OnEnable", kHook);
    c.AddMethod<&Self::OnDisable>("OnDisable", kHook);
    c.AddMethod<&Self::Update>("Update", kHook);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
