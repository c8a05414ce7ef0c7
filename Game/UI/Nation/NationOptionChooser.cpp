/*
 * Offers the player nation's options as a group of toggles under one master toggle. Setting up
 * makes the collections and the group, then builds a sleeping row for each option. From there
 * control runs two ways: a change of the master goes through ApplyMasterState to the rows and the
 * nation, while each frame's Refresh brings the toggles in line with the nation's active option
 * and rebuilds the rows when the player's nation is another one. Where Refresh moves the master it
 * does so silently, so that the correction is not taken for a tap.
 */
#include "Game/UI/Nation/NationOptionChooser.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationOption.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/NationOptionManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/NationOptionToggle.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationOptionChooser::Update()
{
    UpdateTooltipTimer();
    Refresh();
}

void NationOptionChooser::SetUp()
{
    NationComponent::SetUp();
    if (ScreenText::IsNullOrEmpty(onKey))
        onKey = scriptrt::StringNew(Keys::kOptionChooserOnKey);
    if (ScreenText::IsNullOrEmpty(offKey))
        offKey = scriptrt::StringNew(Keys::kOptionChooserOffKey);
    // The collections and the group have to exist before BuildRows, which counts and clears the
    // first and enters each row in the second.
    rows = scriptrt::List<NationOptionToggle*>::New();
    rowsByOption = scriptrt::Dictionary<NationOption*, NationOptionToggle*>::New();
    group = get_gameObject()->AddComponent<VantoEngine::UI::ToggleGroup>();
    // The master's off state clears the choice; the group itself never keeps a row on against it.
    group->set_allowSwitchOff(true);
    BuildRows();
}

void NationOptionChooser::BuildRows()
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Without a living player nation the old rows stay and nation is not updated, so a later
    // Refresh can try again.
    if (session == nullptr || !Nation::IsAlive(player))
        return;
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            VantoEngine::Object::Destroy((*rows)[i]->get_gameObject());
    rows = scriptrt::List<NationOptionToggle*>::New();
    rowsByOption->Clear();
    nation = player;
    NationOptionManager* manager = session->GetOptionManager();
    if (!VantoEngine::IsAlive(manager) || !manager->HasTemplates())
    {
        // With no option templates there is nothing to choose, so the whole chooser goes to sleep,
        // its master included.
        get_gameObject()->SetActive(false);
        return;
    }
    VantoEngine::Transform* parent = VantoEngine::IsAlive(rowParent) ? rowParent->get_transform() : get_transform();
    scriptrt::List<NationOption*>* options = player->GetOptions();
    for (int32_t i = 0; options != nullptr && i < options->Count(); ++i)
    {
        NationOption* option = (*options)[i];
        NationOptionToggle* row = VantoEngine::Object::Instantiate(rowPrefab, parent);
        row->nation = player;
        row->SetTooltipText(option->GetNameText());
        if (VantoEngine::IsAlive(row->GetLabel()))
            row->GetLabel()->set_text(option->GetNameText());
        // An option without an icon shows its name only (the row's flat sprite would draw a bare square).
        auto* sprite = VantoEngine::TryCast<VantoEngine::Sprite>(option->sprite);
        if (VantoEngine::IsAlive(row->icon))
        {
            if (sprite != nullptr)
                row->icon->set_sprite(sprite);
            row->icon->get_gameObject()->SetActive(sprite != nullptr);
        }
        row->option = option;
        row->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
        // A row whose toggle was not set takes the one on its own object; the group calls below
        // need it.
        if (row->toggle == nullptr)
            row->toggle = row->GetComponent<VantoEngine::UI::Toggle>();
        row->toggle->set_group(group);
        // Entered directly as well, so that membership does not hang on the row being awake.
        group->AddMember(row->toggle);
        rows->Add(row);
        // Rows wait asleep until the master comes on and ShowRows wakes them.
        row->get_gameObject()->SetActive(false);
        rowsByOption->AddEntry(option, row, true);
    }
    // Both captions are looked up once per build; RefreshStateTexts then only picks between them.
    onText = TextTable::LookUp(onKey);
    offText = TextTable::LookUp(offKey);
    RefreshStateTexts();
}

// On shows the rows and turns on the first; off empties the group, the nation's choice and the
// screen. With no rows it does nothing, and the next Refresh puts the master back to off as no
// option is active.
void NationOptionChooser::ApplyMasterState()
{
    if (!Nation::IsAlive(nation) || !VantoEngine::IsAlive(masterToggle) || rows->Count() == 0)
        return;
    if (masterToggle->get_isOn())
    {
        ShowRows(true);
        VantoEngine::UI::Toggle* first = (*rows)[0]->toggle;
        first->set_isOn(true);
        group->TurnOthersOff(first);
    }
    else
    {
        // The nation's choice is cleared after the toggles, so whatever their change handlers do,
        // it ends up empty.
        group->TurnAllOff();
        nation->SetActiveOption(nullptr);
        ShowRows(false);
    }
    RefreshStateTexts();
}

void NationOptionChooser::RefreshStateTexts()
{
    const bool on = VantoEngine::IsAlive(masterToggle) && masterToggle->get_isOn();
    SetActiveIfChanged(onObject, on);
    SetActiveIfChanged(offObject, !on);
    if (VantoEngine::IsAlive(stateLabel))
        stateLabel->set_text(on ? onText : offText);
}

void NationOptionChooser::Refresh()
{
    NationComponent::Refresh();
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && Nation::IsAlive(session->GetPlayerNation()) && session->GetPlayerNation() != nation)
        BuildRows();
    if (!Nation::IsAlive(nation) || !VantoEngine::IsAlive(masterToggle))
        return;
    NationOption* active = nation->GetActiveOption();
    if (active == nullptr)
    {
        if (masterToggle->get_isOn())
        {
            // Set silently because ApplyMasterState is called directly below; a notifying set
            // would run it a second time through the master's listener.
            masterToggle->Set(false, false);
            ApplyMasterState();
        }
        return;
    }
    if (!masterToggle->get_isOn())
    {
        // ApplyMasterState is left out here on purpose: it would turn on the first row. If the
        // nation's third option is active while the master is off, the master comes on, the rows
        // show, and the third row is turned on below.
        masterToggle->Set(true, false);
        ShowRows(true);
        RefreshStateTexts();
    }
    // An active option without a row is passed over, and a row already on is left alone, so an
    // unchanged choice costs only a lookup each frame.
    if (NationOptionToggle* row = RowOf(active); row != nullptr && !row->toggle->get_isOn())
        row->toggle->set_isOn(true);
}

void NationOptionChooser::ShowRows(bool show)
{
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            (*rows)[i]->get_gameObject()->SetActive(show);
}

// Clears the choice first, then sends the master a click as a tap would. As the toggle is off by
// then, the click turns it on again and the first row is chosen: a reset leads back to the first
// option, not to none.
void NationOptionChooser::OnResetClicked()
{
    if (!VantoEngine::IsAlive(masterToggle))
        return;
    masterToggle->Set(false, false);
    ApplyMasterState();
    VantoEngine::UI::EventDispatch::Execute(
        masterToggle->get_gameObject(),
        VantoEngine::UI::PointerEventData::New(VantoEngine::UI::EventSystem::get_current()),
        VantoEngine::UI::EventDispatch::get_pointerClickCall());
}

// The dictionary hands back the address of the stored value, or null when the option has no entry,
// hence the extra dereference.
NationOptionToggle* NationOptionChooser::RowOf(NationOption* option)
{
    void* slot = rowsByOption != nullptr && option != nullptr ? rowsByOption->FindValue(option) : nullptr;
    return slot != nullptr ? *static_cast<NationOptionToggle**>(slot) : nullptr;
}

SCRIPTRT_CLASS(NationOptionChooser, "Game.dll", "Game", "NationOptionChooser", NationComponent)
{
    c.AddField("rowPrefab", &NationOptionChooser::rowPrefab);
    c.AddField("masterToggle", &NationOptionChooser::masterToggle);
    c.AddField("onObject", &NationOptionChooser::onObject);
    c.AddField("offObject", &NationOptionChooser::offObject);
    c.AddField("stateLabel", &NationOptionChooser::stateLabel);
    c.AddField("onKey", &NationOptionChooser::onKey);
    c.AddField("offKey", &NationOptionChooser::offKey);
    c.AddField("rowParent", &NationOptionChooser::rowParent);
    c.AddMethod<&NationOptionChooser::Update>("Update");
    c.AddMethod<&NationOptionChooser::ApplyMasterState>("ApplyMasterState");
    c.AddMethod<&NationOptionChooser::OnResetClicked>("OnResetClicked");
}
} // namespace Game
