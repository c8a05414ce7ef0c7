/*
 * Runs the window of one bloc: its members, the catalogue of policies, the details of the selected
 * policy and the button that acts on it. Wake prepares the lists and texts, and the policy rows
 * are built at start or on showing, once a manager has a catalogue. SetBloc must come before Show,
 * since the refresh on opening reads the shown bloc. RefreshContent is the centre: it finds the
 * running policy and hands it to each policy row and to the status part. Member rows and effect
 * lines are pooled: they are added when short and hidden when spare.
 */
#include "Game/UI/Blocs/BlocWindow.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/SpecialMode.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Blocs/BlocInvitePicker.h"
#include "Game/UI/Blocs/BlocMemberRow.h"
#include "Game/UI/Blocs/BlocPolicyRow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Copies the prefab's whole game object under the parent and returns the component of the copy.
// The scale is set back to 1 and the copy is switched on, so the prefab itself may stay inactive
// in the scene. Prefab, parent and component are all required.
template <class Row> Row* BlocWindowClone(Row* prefab, VantoEngine::Transform* parent)
{
    Row& source = Checked::Ref(prefab, "a row prefab");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source.get_gameObject(),
                                                                           &Checked::Ref(parent, "a row parent"));
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    return &Checked::Ref(copy->template GetComponent<Row>(), "the row's component");
}

void BlocWindowSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

// Replaces a null key alone; a key set in the scene stays.
scriptrt::String* BlocWindowKeyOr(scriptrt::String* key, const char* fallback)
{
    return key != nullptr ? key : scriptrt::StringNew(fallback);
}

// A member row is named by its nation's key while it shows one, so that a script taps a given member's row
// whatever its place; a hidden row goes back to the plain name, so that no hidden row answers for a member.
void BlocWindowNameMemberRow(BlocMemberRow& row, const Nation* member)
{
    // Made once: the window names its hidden rows on every refresh.
    static scriptrt::String* const plainName = scriptrt::StringNew("MemberRow");
    const NationDefinition* definition = member != nullptr ? member->GetDefinition() : nullptr;
    scriptrt::String* name = definition != nullptr && definition->key != nullptr ? definition->key : plainName;
    // Compared first, so a row that already has the right name is not renamed on each refresh.
    if (!scriptrt::StringEquals(row.get_gameObject()->get_name(), name))
        row.get_gameObject()->set_name(name);
}

// A null list counts as empty, which makes FillEffects hide its lines rather than read the list.
int32_t BlocWindowCount(const scriptrt::List<NationActionDefinition*>* definitions)
{
    return definitions != nullptr ? definitions->Count() : 0;
}
} // namespace

// OpenForPlayer finds the window again through this registration.
void BlocWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocWindow(this);
}

// The keys get their defaults before the lookups at the end, which need them. The three button
// texts are fetched here and reused by RefreshStatus on each refresh.
void BlocWindow::Wake()
{
    if (effectLines == nullptr)
        effectLines = scriptrt::List<ActionMessageItem*>::New();
    if (policyRows == nullptr)
        policyRows = scriptrt::List<BlocPolicyRow*>::New();
    if (memberRows == nullptr)
        memberRows = scriptrt::List<BlocMemberRow*>::New();
    startKey = BlocWindowKeyOr(startKey, Keys::kBlocPolicyStartKey);
    cancelKey = BlocWindowKeyOr(cancelKey, Keys::kBlocPolicyCancelKey);
    endKey = BlocWindowKeyOr(endKey, Keys::kBlocPolicyEndKey);
    GameWindowBase::Wake();
    startText = TextTable::LookUp(startKey);
    cancelText = TextTable::LookUp(cancelKey);
    endText = TextTable::LookUp(endKey);
}

void BlocWindow::OnStart()
{
    BuildPolicyRows();
    // Set once at start; the score's refresh checks the debug view again by itself.
    NationComponent::SetActiveIfChanged(debugObject, IsDebugView());
}

void BlocWindow::OnShowing()
{
    // A catalogue the session made after the window's start (a new game's) gets its rows now.
    BuildPolicyRows();
    // A selection made earlier survives closing and reopening. It is null on the first opening or
    // after BuildPolicyRows has replaced the rows, and then the first row is chosen.
    if (selectedRow == nullptr && policyRows != nullptr && policyRows->Count() > 0)
        SelectRow((*policyRows)[0]);
    if (GetManager() != nullptr)
        BlocManager::RefreshPlayerModules();
}

bool BlocWindow::IsDebugView()
{
    return DebugOptions::HasFlag(DebugOptions::kContentApplied) && !SpecialMode::IsOn();
}

// Null when there is no session or its manager is gone. Callers take that as nothing to do, so the
// window works without a manager, with its policy part left as it stands.
BlocManager* BlocWindow::GetManager()
{
    GameSession* session = GameSession::GetCurrent();
    BlocManager* manager = session != nullptr ? session->GetBlocManager() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

scriptrt::String* BlocWindow::FormatNumber(float value)
{
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, static_cast<double>(value), true, ScreenText::Utf16(kNumberFormat));
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// Brings just the member rows up to date; the rest follows with RefreshContent. A null bloc leaves
// the present rows unchanged.
void BlocWindow::SetBloc(Bloc* bloc)
{
    shownBloc = bloc;
    RefreshMembers();
}

// Builds one row per policy and is cheap to call again: the catalogue is compared by identity, not
// by content, so the same list returns at once and a different list replaces all rows.
void BlocWindow::BuildPolicyRows()
{
    BlocManager* manager = GetManager();
    scriptrt::List<BlocProject*>* catalogue = manager != nullptr ? manager->GetProjectCatalogue() : nullptr;
    if (catalogue == nullptr || catalogue == rowCatalogue)
        return;
    // Another game's manager: the rows of the policies it does not hold go.
    for (int32_t i = 0; i < policyRows->Count(); ++i)
        VantoEngine::Object::Destroy((*policyRows)[i]->get_gameObject());
    policyRows->Clear();
    // The selection pointed at a row just destroyed. Clearing it also lets OnShowing select the
    // first of the new rows.
    selectedRow = nullptr;
    selectedPolicy = nullptr;
    rowCatalogue = catalogue;
    // Empty catalogue places get no row, so a row's index may differ from its policy's place in
    // the catalogue.
    for (int32_t i = 0; i < catalogue->Count(); ++i)
        if (BlocProject* policy = (*catalogue)[i])
            AddPolicyRow()->Init(policy);
}

BlocPolicyRow* BlocWindow::AddPolicyRow()
{
    BlocPolicyRow* row = BlocWindowClone(policyRowPrefab, policyRowParent);
    // Set before the caller runs Init, so the row knows its window from the start.
    row->window = this;
    policyRows->Add(row);
    return row;
}

// The new row stays in the list for good; RefreshMembers hides it when it is not needed.
BlocMemberRow* BlocWindow::AddMemberRow()
{
    BlocMemberRow* row = BlocWindowClone(memberRowPrefab, memberRowParent);
    memberRows->Add(row);
    return row;
}

// Does nothing for a player without a bloc. Past that point the panel manager and a registered
// window of this class are required.
void BlocWindow::OpenForPlayer()
{
    Nation* player = Checked::Ref(GameSession::GetCurrent(), "the game session").GetPlayerNation();
    Bloc* bloc = Nation::IsAlive(player) ? player->GetBloc() : nullptr;
    if (bloc == nullptr)
        return;
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    auto& window = Checked::Ref(VantoEngine::TryCast<BlocWindow>(panels.GetBlocWindow()), "the bloc window");
    // The bloc goes in first: the refresh that runs on opening returns early without one.
    window.SetBloc(bloc);
    window.Show();
}

// A dead row or one without a policy leaves the old selection in place. This refreshes the details
// and effects; the button and the progress bar are set by RefreshStatus, as part of
// RefreshContent.
void BlocWindow::SelectRow(BlocPolicyRow* row)
{
    if (!VantoEngine::IsAlive(row) || row->policy == nullptr)
        return;
    selectedRow = row;
    selectedPolicy = row->policy;
    RefreshSelected();
}

// One button serves start, cancel and end: the manager decides from the policy what the toggle
// does. The refresh right after it brings the rows, the days and the button's text in line with
// the new state.
void BlocWindow::OnClickAction()
{
    BlocManager* manager = GetManager();
    if (selectedPolicy == nullptr || manager == nullptr)
        return;
    manager->ToggleProject(selectedPolicy);
    RefreshContent();
}

// Returns the leadership when the player is the leader of the shown bloc and the leadership is
// active, otherwise null. The invite button's visibility and its click both rest on this one test,
// so they cannot disagree about the rule.
BlocLeadership* BlocWindow::PlayerLeadership() const
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (shownBloc == nullptr || !Nation::IsAlive(player) || shownBloc->GetLeader() != player)
        return nullptr;
    BlocLeadership* leadership = BlocLeadership::OfNation(player);
    return leadership != nullptr && leadership->IsActive() ? leadership : nullptr;
}

void BlocWindow::OnClickInvite()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* picker =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<BlocInvitePicker>(panels->GetBlocInvitePicker()) : nullptr;
    BlocLeadership* leadership = PlayerLeadership();
    // Both are checked before Hide, so the window does not close without a picker to take over.
    if (!VantoEngine::IsAlive(picker) || leadership == nullptr)
        return;
    Hide();
    // The picker is given this window along with the leadership.
    picker->Begin(leadership, this);
}

// The running row is found before the loop because each row's Setup needs it, as does
// RefreshStatus. The member list includes the leader, so a size of 1 or less means nobody else is
// left, and the score is then skipped.
void BlocWindow::RefreshContent()
{
    if (shownBloc == nullptr)
        return;
    NationComponent::SetActiveIfChanged(inviteButton, PlayerLeadership() != nullptr);
    BlocWindowSetText(thresholdLabel, FormatNumber(shownBloc->GetRequiredRelation()));
    RefreshMembers();
    BlocPolicyRow* running = FindRunningRow();
    for (int32_t i = 0; i < policyRows->Count(); ++i)
        (*policyRows)[i]->Setup(shownBloc, running);
    RefreshStatus(running);
    if (shownBloc->GetMembers().size() <= 1)
    {
        // A dissolved bloc (or one left with its leader alone) is not shown any more: the window closes at
        // its next refresh once it is up (the refresh of its opening runs before it shows).
        if (IsShown())
            Hide();
        return;
    }
    if (IsDebugView())
        RefreshScore();
}

// Null when no policy is running. If several were, the last in row order would be returned.
BlocPolicyRow* BlocWindow::FindRunningRow() const
{
    BlocPolicyRow* running = nullptr;
    for (int32_t i = 0; i < policyRows->Count(); ++i)
    {
        BlocPolicyRow* row = (*policyRows)[i];
        if (row->policy != nullptr && row->policy->state == BlocProject::kStateRunning)
            running = row;
    }
    return running;
}

// Row i stands for member i. With a leader A and members B and C there are three rows, and A's
// stays hidden. If the bloc shrinks from five to three, rows 3 and 4 are hidden and kept for later
// growth.
void BlocWindow::RefreshMembers()
{
    if (shownBloc == nullptr || memberRows == nullptr)
        return;
    const GameList<Nation*>& members = shownBloc->GetMembers();
    const auto count = static_cast<int32_t>(members.size());
    while (memberRows->Count() < count)
        AddMemberRow();
    Nation* leader = shownBloc->GetLeader();
    const bool debugView = IsDebugView();
    // Runs over all rows rather than all members, so that spare rows get hidden and lose their
    // member's name.
    for (int32_t i = 0; i < memberRows->Count(); ++i)
    {
        BlocMemberRow* row = (*memberRows)[i];
        Nation* member = i < count ? members[static_cast<size_t>(i)] : nullptr;
        // The leader has no row; nor has a place a gone member left.
        const bool shown = member != nullptr && member != leader && Nation::IsAlive(member);
        NationComponent::SetActiveIfChanged(row->get_gameObject(), shown);
        BlocWindowNameMemberRow(*row, shown ? member : nullptr);
        if (!shown)
            continue;
        row->Set(member, leader, debugView);
        if (debugView)
            row->RefreshDebugStatus(debugView);
    }
}

// Fills the parts that depend on which policy is selected.
void BlocWindow::RefreshSelected()
{
    if (selectedPolicy == nullptr)
        return;
    BlocWindowSetText(policyNameLabel, selectedPolicy->title);
    BlocWindowSetText(policyDescriptionLabel, selectedPolicy->description);
    if (VantoEngine::IsAlive(policyIcon))
        policyIcon->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(selectedPolicy->icon));
    BlocWindowSetText(thresholdChangeLabel, FormatNumber(selectedPolicy->relationChange));
    BlocManager* manager = GetManager();
    // An idle policy shows the full duration it would run. For the other states the number depends
    // on the policy's progress or the cooldown, and RefreshStatus writes it.
    if (selectedPolicy->state == BlocProject::kStateIdle && manager != nullptr)
        BlocWindowSetText(daysLabel, ScreenText::Number(manager->projectDurationDays));
    FillEffects(*effectLines, selectedPolicy->actions, effectParent, effectPrefab, false);
}

// Sets days, progress, button text and button state together from the selected policy's state, so
// each case must set all four or a value from the previous policy would remain.
void BlocWindow::RefreshStatus(BlocPolicyRow* runningRow)
{
    BlocManager* manager = GetManager();
    if (selectedPolicy == nullptr || manager == nullptr)
        return;
    const int32_t duration = manager->projectDurationDays;
    const int32_t cooldown = manager->projectCooldownDays;
    const int32_t daysLeft = selectedPolicy->GetDaysRemaining();
    switch (selectedPolicy->state)
    {
    // A running policy can be cancelled. The bar shows its progress beside the days left.
    case BlocProject::kStateRunning:
        BlocWindowSetText(daysLabel, ScreenText::Number(daysLeft));
        ShowProgress(selectedPolicy->GetProgress(duration, cooldown), true);
        BlocWindowSetText(actionLabel, cancelText);
        SetActionInteractable(runningRow == selectedRow);
        break;
    // A revoked policy counts its days down with the button disabled, so it cannot be toggled from
    // here until its state changes.
    case BlocProject::kStateRevoked:
        BlocWindowSetText(daysLabel, ScreenText::Number(daysLeft));
        ShowProgress(selectedPolicy->GetProgress(duration, cooldown), true);
        BlocWindowSetText(actionLabel, endText);
        SetActionInteractable(false);
        break;
    // A completed policy shows the whole cooldown and no bar, and its button can be pressed to end
    // it.
    case BlocProject::kStateCompleted:
        BlocWindowSetText(daysLabel, ScreenText::Number(cooldown));
        ShowProgress(1.0f, false);
        BlocWindowSetText(actionLabel, endText);
        SetActionInteractable(true);
        break;
    // One policy at a time: with "roads" running and "ports" selected, the start button is grey.
    // It turns white once no row is running.
    default:
        BlocWindowSetText(daysLabel, ScreenText::Number(duration));
        ShowProgress(0.0f, false);
        BlocWindowSetText(actionLabel, startText);
        SetActionInteractable(runningRow == nullptr || runningRow == selectedRow);
        break;
    }
    FillEffects(*effectLines, selectedPolicy->actions, effectParent, effectPrefab, false);
}

// The fill is written even when the bar is being hidden, so no old amount is left in it.
void BlocWindow::ShowProgress(float fill, bool shown)
{
    if (!VantoEngine::IsAlive(progressFill))
        return;
    progressFill->set_fillAmount(fill);
    NationComponent::SetActiveIfChanged(progressFill->get_gameObject(), shown);
}

// The colour changes along with the flag. When the flag is already right, the method returns early
// and the graphic keeps the colour it has.
void BlocWindow::SetActionInteractable(bool flag)
{
    if (!VantoEngine::IsAlive(actionButton) || actionButton->get_interactable() == flag)
        return;
    actionButton->set_interactable(flag);
    if (VantoEngine::UI::Graphic* graphic = actionButton->get_targetGraphic(); VantoEngine::IsAlive(graphic))
        graphic->set_color(flag ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey());
}

// Needs a shown bloc, which RefreshContent has checked. The score is clamped before both uses, so
// bar and number agree: 0.456 fills the bar to 0.456 and gives the number 45.6, while 1.3 gives a
// full bar and 100.
void BlocWindow::RefreshScore()
{
    const float score = std::clamp(shownBloc->GetScore(), 0.0f, 1.0f);
    if (VantoEngine::IsAlive(scoreFill))
        scoreFill->set_fillAmount(score);
    scriptrt::String* number = FormatNumber(score * 100.0f);
    BlocWindowSetText(scoreLabel,
                      ScreenText::Fill("{0}{1}", ScreenText::Chars(number), ScreenText::Utf16(kScoreSuffix)));
}

// Shows one line per definition, reusing the caller's list. Lines are added until there are
// enough, and those past the count are hidden, so a null or empty list hides them all. The row
// mode takes effect when a line is created, so one list should be used with one mode throughout.
void BlocWindow::FillEffects(scriptrt::List<ActionMessageItem*>& lines,
                             scriptrt::List<NationActionDefinition*>* definitions, VantoEngine::Transform* parent,
                             ActionMessageItem* prefab, bool rowMode)
{
    const int32_t count = BlocWindowCount(definitions);
    while (lines.Count() < count)
    {
        ActionMessageItem* line = BlocWindowClone(prefab, parent);
        // A row's lines are its compact list: they take no tooltip of their own.
        line->tooltipEnabled = line->tooltipEnabled && !rowMode;
        lines.Add(line);
    }
    const bool debugView = IsDebugView();
    for (int32_t i = 0; i < lines.Count(); ++i)
    {
        ActionMessageItem* line = lines[i];
        NationActionDefinition* definition = i < count ? (*definitions)[i] : nullptr;
        // Definitions with the debug-only key appear in the debug view alone. Their line stays in
        // place but inactive: three definitions with one of these make three lines, two of them
        // visible.
        const bool shown = definition != nullptr &&
                           (debugView || ScreenText::Chars(definition->key) != ScreenText::Utf16(kDebugOnlyParameter));
        NationComponent::SetActiveIfChanged(line->get_gameObject(), shown);
        if (shown)
            line->Setup(definition, 0.0f, nullptr, nullptr, nullptr, nullptr);
    }
}

// Scene data and click handlers are registered by name, and those strings are what scenes and
// bindings refer to. The shown bloc, the selection and the row lists are left out: they are state
// the window builds at run time.
SCRIPTRT_CLASS(BlocWindow, "Game.dll", "Game", "BlocWindow", GameWindowBase)
{
    using Self = BlocWindow;
    c.AddField("thresholdLabel", &Self::thresholdLabel);
    c.AddField("policyRowParent", &Self::policyRowParent);
    c.AddField("policyRowPrefab", &Self::policyRowPrefab);
    c.AddField("memberRowParent", &Self::memberRowParent);
    c.AddField("memberRowPrefab", &Self::memberRowPrefab);
    c.AddField("policyNameLabel", &Self::policyNameLabel);
    c.AddField("policyDescriptionLabel", &Self::policyDescriptionLabel);
    c.AddField("policyIcon", &Self::policyIcon);
    c.AddField("thresholdChangeLabel", &Self::thresholdChangeLabel);
    c.AddField("progressFill", &Self::progressFill);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("effectParent", &Self::effectParent);
    c.AddField("effectPrefab", &Self::effectPrefab);
    c.AddField("debugObject", &Self::debugObject);
    c.AddField("scoreLabel", &Self::scoreLabel);
    c.AddField("scoreFill", &Self::scoreFill);
    c.AddField("actionButton", &Self::actionButton);
    c.AddField("actionLabel", &Self::actionLabel);
    c.AddField("startKey", &Self::startKey);
    c.AddField("cancelKey", &Self::cancelKey);
    c.AddField("endKey", &Self::endKey);
    c.AddField("inviteButton", &Self::inviteButton);
    c.AddMethod<&Self::OnClickAction>("OnClickAction");
    c.AddMethod<&Self::OnClickInvite>("OnClickInvite");
    // Hide is registered here too, so a button can close the window directly.
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
