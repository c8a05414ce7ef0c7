/*
 * Runs the integration window: a panel for the player's own leadership, the candidate list and the
 * leader list. A window refresh passes to all three, but only while the window is shown. The panel
 * shows either the running state, with totals and share, or the idle state, with the missing
 * requirements or else the start costs. It listens to the player's leadership and to the bloc
 * scoring, and attaches itself anew when either object changes. Starting and stopping each ask
 * through a popup, whose answer acts on the leadership and then refreshes the panel and the
 * candidate list.
 */
#include "Game/UI/Blocs/IntegrationWindow.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Blocs/IntegrationCandidateList.h"
#include "Game/UI/Blocs/IntegrationLeaderList.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// White is also the reset colour: labels are rewritten in it on each refresh, which clears a red
// left by an earlier shortfall.
constexpr VantoEngine::Color kProgramWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kProgramRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kProgramGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The answer can come after the panel has been destroyed, in which case it is dropped.
template <void (IntegrationProgramPanel::*Method)()> void ProgramPanelAnswer(IntegrationProgramPanel* panel)
{
    if (VantoEngine::IsAlive(panel))
        (panel->*Method)();
}

template <void (IntegrationProgramPanel::*Method)()> PopupAction* ProgramPanelAction(IntegrationProgramPanel* panel)
{
    return static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&ProgramPanelAnswer<Method>>(PopupAction::StaticClass(), panel));
}

// Text and colour are set together so that no label keeps the colour of its previous state.
void ProgramPanelText(VantoEngine::UI::Text* label, scriptrt::String* text, VantoEngine::Color colour)
{
    if (!VantoEngine::IsAlive(label))
        return;
    label->set_text(text);
    label->set_color(colour);
}

// Looks at the whole hierarchy: a panel that is active itself but sits under an inactive parent
// counts as not active.
bool ProgramPanelActive(VantoEngine::NovaBehaviour& behaviour)
{
    return VantoEngine::IsAlive(behaviour.get_gameObject()) && behaviour.get_gameObject()->get_activeInHierarchy();
}
} // namespace

// ---- Program panel ----

void IntegrationProgramPanel::Awake()
{
    requirementChips = scriptrt::List<VantoEngine::UI::Text*>::New();
    chipKeys = scriptrt::List<scriptrt::String*>::New();
}

// Doubles as the re-attachment step that Refresh calls, so it must bear repeated calls. Each
// listener is moved only if its target differs, the old target being left before the new one is
// stored, so no object gets the panel twice.
void IntegrationProgramPanel::OnEnable()
{
    BlocLeadership* program = IntegrationCandidateList::GetPlayerProgram();
    if (program != listenedTo)
    {
        if (listenedTo != nullptr)
            listenedTo->SetListener(this, false);
        listenedTo = program;
        if (program != nullptr)
            program->SetListener(this, true);
    }
    // Scoring changes matter only for a player with a leadership, so without one the panel leaves
    // the scoring as well.
    BlocScoring* scoring = program != nullptr ? BlocScoring::GetInstance() : nullptr;
    if (scoring != scoringListened)
    {
        if (VantoEngine::IsAlive(scoringListened))
            scoringListened->Subscribe(this, false);
        scoringListened = scoring;
        if (scoring != nullptr)
            scoring->Subscribe(this, true);
    }
}

void IntegrationProgramPanel::OnDisable()
{
    if (listenedTo != nullptr)
        listenedTo->SetListener(this, false);
    // Both pointers are cleared so that the next OnEnable finds a difference and attaches again.
    listenedTo = nullptr;
    if (VantoEngine::IsAlive(scoringListened))
        scoringListened->Subscribe(this, false);
    scoringListened = nullptr;
}

void IntegrationProgramPanel::OnLeadershipChanged(BlocLeadership* leadership)
{
    // Changes of an inactive leadership are ignored here, which is why StartProgram and
    // StopProgram call Refresh themselves instead of waiting for this message.
    if (ProgramPanelActive(*this) && leadership != nullptr && leadership->IsActive())
        Refresh();
}

void IntegrationProgramPanel::OnBlocScoresChanged()
{
    BlocLeadership* program = IntegrationCandidateList::GetPlayerProgram();
    // Only the two totals are redrawn, and only while running, since the idle state does not show
    // them.
    if (program != nullptr && program->IsActive())
        RefreshTotals(*program);
}

void IntegrationProgramPanel::Refresh()
{
    BlocLeadership* program = IntegrationCandidateList::GetPlayerProgram();
    if (program == nullptr)
        return;
    // A new game's player brings its own leadership.
    if (ProgramPanelActive(*this))
        OnEnable();
    const bool running = program->IsActive();
    NationComponent::SetActiveIfChanged(runningGroup, running);
    NationComponent::SetActiveIfChanged(idleGroup, !running);
    if (running)
    {
        RefreshTotals(*program);
        std::u16string share;
        // This is the leadership's own ratio, neither clamped nor scaled to the listed
        // leaderships, so it can differ from the share in the leader list. With a shareScale of
        // 100, a ratio of 0.125 reads 12.50.
        scriptrt::AppendFormattedNumber(share, program->GetStrengthRatio() * shareScale, true, u"F2");
        ProgramPanelText(shareLabel, ScreenText::Fill(NationComponent::kPercentFormat, share), kProgramWhite);
    }
    else
    {
        // Requirements come first: while one is missing the start group is hidden and its costs
        // are not worked out at all.
        const bool missing = RefreshRequirements(*program);
        NationComponent::SetActiveIfChanged(startGroup, !missing);
        if (!missing)
            RefreshStartCosts(*program, false);
    }
    // The bonus is shown in both states, and as 0 without a scoring.
    const BlocScoring* scoring = BlocScoring::GetInstance();
    ProgramPanelText(bonusLabel, ScreenText::Number(scoring != nullptr ? scoring->primaryBonus : 0), kProgramWhite);
}

// Brings the chips in line with the missing requirements without rebuilding those that stay.
// Returns whether anything is missing. requirementChips and chipKeys run in parallel, entry i of
// one belonging to entry i of the other, so they must be changed together.
bool IntegrationProgramPanel::RefreshRequirements(BlocLeadership& program)
{
    const GameList<scriptrt::String*>& missing = program.GetMissingRequirements();
    NationComponent::SetActiveIfChanged(requirementsGroup, !missing.empty());
    // Keys are compared by their characters, so two string objects with the same text count as one
    // requirement.
    const auto isMissing = [&missing](const scriptrt::String* key)
    {
        return std::any_of(missing.begin(), missing.end(),
                           [key](const scriptrt::String* other)
                           { return ScreenText::Chars(other) == ScreenText::Chars(key); });
    };
    // Chips that were destroyed or whose requirement is now met go first, from the end so that
    // removal does not disturb the indices still to come. With chips A and B and B and C missing,
    // A goes here, B stays and C is added below.
    for (int32_t i = requirementChips->Count(); i-- > 0;)
    {
        VantoEngine::UI::Text* chip = (*requirementChips)[i];
        if (VantoEngine::IsAlive(chip) && isMissing((*chipKeys)[i]))
            continue;
        if (VantoEngine::IsAlive(chip))
            VantoEngine::Object::Destroy(chip->get_gameObject());
        requirementChips->RemoveAt(i);
        chipKeys->RemoveAt(i);
    }
    for (scriptrt::String* key : missing)
    {
        bool shown = false;
        // The keys added during this loop are searched too, so a key listed twice still gets one
        // chip.
        for (int32_t i = 0; i < chipKeys->Count() && !shown; ++i)
            shown = ScreenText::Chars((*chipKeys)[i]) == ScreenText::Chars(key);
        if (shown || !VantoEngine::IsAlive(requirementChipPrefab) || !VantoEngine::IsAlive(requirementsContent))
            continue;
        auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(requirementChipPrefab->get_gameObject(),
                                                                               requirementsContent);
        copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        copy->SetActive(true);
        auto* chip = copy->GetComponent<VantoEngine::UI::Text>();
        if (chip == nullptr)
            continue;
        chip->set_text(TextTable::LookUp(key));
        requirementChips->Add(chip);
        chipKeys->Add(key);
    }
    return !missing.empty();
}

// Despite its name, a true force keeps the start button disabled, whatever the player can pay.
// Without a scoring both costs show as 0.
void IntegrationProgramPanel::RefreshStartCosts(BlocLeadership& program, bool force)
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const int32_t moneyCost = scoring != nullptr ? scoring->foundingCashCost : 0;
    const int32_t pointCost = scoring != nullptr ? scoring->activationCost : 0;
    ProgramPanelText(moneyCostLabel, ScreenText::Number(moneyCost), kProgramWhite);
    ProgramPanelText(actionCostLabel, ScreenText::Number(pointCost), kProgramWhite);
    // The scenario's switch for leaderships gates the start as well.
    const bool usable = program.CanPayFoundingCost() && !force && BlocScoring::LeadershipScreensAct();
    if (VantoEngine::IsAlive(startButton))
    {
        startButton->set_interactable(usable);
        // The button's graphic is tinted by hand along with its state; a button without a target
        // graphic only loses its interaction.
        if (VantoEngine::UI::Graphic* graphic = startButton->get_targetGraphic())
            graphic->set_color(usable ? kProgramWhite : kProgramGrey);
    }
    // A shortfall shows red whether or not it stops the start: only the points gate it.
    const Nation* owner = program.GetNation();
    // Must come after the labels were written in white above, which would otherwise wipe out the
    // red. With a cost of 500 and 300 in stock the label turns red; with exactly 500 it stays
    // white.
    if (NationStock::Money(owner) < moneyCost && VantoEngine::IsAlive(moneyCostLabel))
        moneyCostLabel->set_color(kProgramRed);
    if (NationStock::ActionPoints(owner) < pointCost && VantoEngine::IsAlive(actionCostLabel))
        actionCostLabel->set_color(kProgramRed);
}

void IntegrationProgramPanel::RefreshTotals(BlocLeadership& program)
{
    ProgramPanelText(incomeLabel, ScreenText::Number(program.GetTotal()), kProgramWhite);
    ProgramPanelText(upkeepLabel, ScreenText::Number(program.GetUpkeep()), kProgramWhite);
}

void IntegrationProgramPanel::ConfirmStart()
{
    currentPopup =
        PopupWindow::ShowChoice(ProgramPanelAction<&IntegrationProgramPanel::StartProgram>(this), nullptr,
                                TextTable::LookUp(Keys::kIntegrationStartTextKey),
                                TextTable::LookUp(Keys::kIntegrationStartTitleKey), kStartPopupKind, true, nullptr);
}

void IntegrationProgramPanel::ConfirmStop()
{
    // Tested here before asking, and again in StopProgram, since the switch may have changed by
    // the time the popup is answered.
    if (!BlocScoring::LeadershipScreensAct())
        return;
    currentPopup = PopupWindow::ShowChoice(ProgramPanelAction<&IntegrationProgramPanel::StopProgram>(this), nullptr,
                                           scriptrt::StringNew(""), TextTable::LookUp(Keys::kIntegrationStopTitleKey),
                                           kStopPopupKind, true, nullptr);
}

void IntegrationProgramPanel::StartProgram()
{
    if (!BlocScoring::LeadershipScreensAct())
        return;
    // The leadership is looked up at the moment of the answer, not kept from when the popup
    // opened, so the current player's one is used.
    if (BlocLeadership* program = IntegrationCandidateList::GetPlayerProgram())
        program->Found(false, true);
    Refresh();
    // The leader list is not refreshed here; it follows the scoring through its own subscription.
    if (VantoEngine::IsAlive(candidateList))
        candidateList->Refresh();
}

void IntegrationProgramPanel::StopProgram()
{
    if (!BlocScoring::LeadershipScreensAct())
        return;
    if (BlocLeadership* program = IntegrationCandidateList::GetPlayerProgram())
        program->Dissolve(true);
    // Runs even if no leadership was found, in which case the panel's Refresh returns at once.
    Refresh();
    if (VantoEngine::IsAlive(candidateList))
        candidateList->Refresh();
}

// ---- Window ----

void IntegrationWindow::RegisterWithPanelManager()
{
    // The panel manager must exist before this is called.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetIntegrationWindow(this);
}

void IntegrationWindow::ShowWithCallback(WindowCloseCallback* callback)
{
    // The base call has to come first, because Refresh does nothing unless the window counts as
    // shown.
    GameWindowBase::ShowWithCallback(callback);
    Refresh();
}

void IntegrationWindow::Refresh()
{
    if (!IsShown())
        return;
    if (VantoEngine::IsAlive(programPanel))
        programPanel->Refresh();
    if (VantoEngine::IsAlive(candidateList))
        candidateList->Refresh();
    if (VantoEngine::IsAlive(leaderList))
    {
        // The leader list does not look for a new scoring in its own Refresh, so it is attached
        // here first. Otherwise, after a change of session, it would fill itself from the old
        // scoring or, having none, not at all.
        leaderList->OnEnable();
        leaderList->Refresh();
    }
}

// StartProgram and StopProgram are not registered by name, as they are reached only through the
// popup delegates. The listeners' targets and the chip lists are run-time state and are left out
// too.
SCRIPTRT_CLASS(IntegrationProgramPanel, "Game.dll", "Game", "IntegrationProgramPanel", VantoEngine::NovaBehaviour)
{
    using Self = IntegrationProgramPanel;
    c.AddField("shareScale", &Self::shareScale);
    c.AddField("requirementsGroup", &Self::requirementsGroup);
    c.AddField("requirementsContent", &Self::requirementsContent);
    c.AddField("startGroup", &Self::startGroup);
    c.AddField("runningGroup", &Self::runningGroup);
    c.AddField("idleGroup", &Self::idleGroup);
    c.AddField("moneyCostLabel", &Self::moneyCostLabel);
    c.AddField("actionCostLabel", &Self::actionCostLabel);
    c.AddField("incomeLabel", &Self::incomeLabel);
    c.AddField("upkeepLabel", &Self::upkeepLabel);
    c.AddField("bonusLabel", &Self::bonusLabel);
    c.AddField("shareLabel", &Self::shareLabel);
    c.AddField("requirementChipPrefab", &Self::requirementChipPrefab);
    c.AddField("startButton", &Self::startButton);
    c.AddField("candidateList", &Self::candidateList);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::ConfirmStart>("ConfirmStart");
    c.AddMethod<&Self::ConfirmStop>("ConfirmStop");
}

// The three parts are scene data and may be left unassigned; Refresh tests each one before using
// it.
SCRIPTRT_CLASS(IntegrationWindow, "Game.dll", "Game", "IntegrationWindow", GameWindowBase)
{
    using Self = IntegrationWindow;
    c.AddMethod<&Self::Hide>("Hide");
    c.AddField("programPanel", &Self::programPanel);
    c.AddField("candidateList", &Self::candidateList);
    c.AddField("leaderList", &Self::leaderList);
}
} // namespace Game
