/*
 * Runs the choice of scenario and nation before play, from the scene's start until the chosen
 * nation's game begins. StartChoice waits for the session, BuildChoice fills the lists, and Update
 * then follows the nation the map camera focuses. A pick goes by way of the camera where there is
 * one: SelectNation moves it, and the next Update reads the focus back. Play copies the focus into
 * chosenNation, may ask for confirmation, and hands over to MakeGameStart. Scenario switches and
 * game starts are coroutines that raise the loading screen, wait some frames, do the work and
 * lower the screen again.
 */
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/Foundation/DrawOrder.h"

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/BriefingEntry.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/NationEditWindow.h"
#include "Game/UI/Nation/TipOverlay.h"
#include "Game/UI/NationChoice/NationBriefingPanel.h"
#include "Game/UI/NationChoice/NationEntry.h"
#include "Game/UI/NationChoice/NationVariantPanel.h"
#include "Game/UI/NationChoice/RankStars.h"
#include "Game/UI/NationChoice/ScenarioEntry.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game
{
namespace
{
// A free function, so that a popup's delegate can be made from it with the window as its bound
// argument. It skips Play's checks, which were passed before the warning was shown.
void StartChosenGame(NationChoiceWindow* window)
{
    window->StartGame();
}

// The tutorial prompt's accept action, bound to the window in the same way as StartChosenGame.
void PlayTutorial(NationChoiceWindow* window)
{
    window->StartTutorialScenario();
}

// Copies the prototype's whole game object under the parent and returns the copy's component of
// the same type. The prototype itself is left as it was and can be cloned again for the next row.
template <class Entry> Entry* CloneUnder(Entry* prototype, VantoEngine::Transform* parent)
{
    Entry& source = Checked::Ref(prototype, "an entry prototype");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source.get_gameObject(), parent);
    // The copy's own scale is put back to one, so its size follows from the parent alone.
    // Activating it next lets the prototype be kept inactive in the scene.
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    return copy->template GetComponent<Entry>();
}
} // namespace

void NationChoiceWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationChoiceWindow(this);
}

// Registered under the name Start at the foot of the file, so the engine's start message arrives
// here. The choice can't be built at once, because the session may not be ready in this frame.
void NationChoiceWindow::StartChoice()
{
    Start();
    StartCoroutine(WaitForNewGame());
}

// Looks at the session once a frame until it is preparing or playing, then either builds the
// choice or steps aside for a game already under way.
scriptrt::Enumerator NationChoiceWindow::WaitForNewGame()
{
    // The scene's new game is prepared once the session's start-up has completed.
    for (;;)
    {
        // Fetched anew in each pass, since the session may not exist when the scene starts. A null
        // session counts as the menu state, so the wait goes on.
        GameSession* session = GameSession::GetCurrent();
        const int32_t state = session != nullptr ? session->GetGameState() : GameSession::kStateMenu;
        if (state == GameSession::kStatePreparing || state == GameSession::kStatePlaying)
            break;
        co_yield VantoEngine::WaitForEndOfFrame::New();
    }
    // The title's New game or Continue covered the screen for the scene's load, which is now done.
    ShowLoadingScreen(false);
    // In play (a loaded game), or a game played headless without screens: nothing to choose. A loaded game
    // had no Play to bring up the game windows (the game menu): they come now, in this window's place.
    const bool playing = GameSession::GetCurrent()->GetGameState() == GameSession::kStatePlaying;
    if (playing || PanelManager::PlayedWithoutScreens())
    {
        // The window leaves before the game windows are shown, and BuildChoice is not reached. In
        // a headless game that is still preparing, no game windows are brought up here.
        get_gameObject()->SetActive(false);
        PanelManager* panels = PanelManager::GetInstance();
        if (playing && panels != nullptr)
            panels->ShowGameWindows();
        co_return;
    }
    BuildChoice();
}

// The order matters: the panels and lists must exist before entries are added, and the variant
// must be reset before RefreshNationList reads which nations it lists.
void NationChoiceWindow::BuildChoice()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    // 2.
    variantPanel = GetComponentInChildren<NationVariantPanel>(true);
    // The argument true includes inactive children, so a panel that starts hidden is found as
    // well. The result may still be null, and MakeBriefingSelect tests it before use.
    briefingPanel = GetComponentInChildren<NationBriefingPanel>(true);
    // Under the messages and windows of the queue that share its canvas.
    DrawOrder::SendToBack(get_transform());
    if (auto* rect = dynamic_cast<VantoEngine::RectTransform*>(get_transform()))
    {
        // With anchors stretched to the parent's edges, zero offset and zero size difference make
        // the window fill its parent exactly.
        rect->set_anchoredPosition({0.0f, 0.0f});
        rect->set_sizeDelta({0.0f, 0.0f});
    }
    // 3.
    if (WorldIndex* index = session.GetWorldIndex(); index != nullptr && index->GetMapModeController() != nullptr)
        index->GetMapModeController()->SetMode(2);
    // 4.
    scenarioEntries = scriptrt::List<ScenarioEntry*>::New();
    nationEntries = scriptrt::List<NationEntry*>::New();
    scriptrt::TypedArray<ScenarioDefinition*>* scenarios = session.GetScenarios();
    for (size_t i = 0; scenarios != nullptr && i < scenarios->Length(); ++i)
        AddScenarioEntry((*scenarios)[i]);
    // 5.
    ScenarioDefinition& current = Checked::Ref(session.GetCurrentScenario(), "the current scenario");
    MarkSelectedScenario(&current);
    // RefreshNationList takes names from the selected variant, so a variant left from earlier use
    // must be reset first.
    current.ResetVariant();
    RefreshNationList();
    // 6.
    StartCoroutine(MakeTutorialPrompt());
    playRequested = false;
    Show();
    // 7.
    if (const std::vector<scriptrt::String*> names = ListedNames(current); !names.empty())
        SelectNation(names.front());
}

// Acts on a change of focus, not on each frame. Without a live camera the old and new focus are
// equal here and nothing follows, which is why SelectNation marks the row itself in that case.
void NationChoiceWindow::Update()
{
    previousFocusedNation = focusedNation;
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
        focusedNation = camera->GetFocusedNation();
    if (focusedNation == previousFocusedNation)
        return;
    // A null focus is possible when the camera has none: the ratings then keep their last stars,
    // while the rows are marked against a null definition.
    ShowRatings(focusedNation);
    MarkChosenEntry();
    PanelManager* panels = PanelManager::GetInstance();
    if (panels == nullptr)
        return;
    // The edit window stays open across a change of focus and has its items refreshed, whereas an
    // open popup is hidden: its question, such as the start warning, was asked about the nation
    // focused before.
    if (GameWindowBase* edit = panels->GetNationEditWindow(); VantoEngine::IsAlive(edit) && edit->IsShown())
        edit->RefreshItems();
    // A full hide, so that the queue takes its message back: the backdrop goes and the clock is given back.
    if (PopupWindow* popup = panels->GetPopupWindow(); VantoEngine::IsAlive(popup) && popup->IsShown())
        popup->Hide();
}

void NationChoiceWindow::AddScenarioEntry(ScenarioDefinition* scenario)
{
    ScenarioEntry* entry = CloneUnder(scenarioPrototype, scenarioParent);
    entry->Bind(this, scenario);
    scenarioEntries->Add(entry);
}

// Compares by pointer and sets both states, so one pass lights the new scenario's button and
// clears the old one.
void NationChoiceWindow::MarkSelectedScenario(ScenarioDefinition* scenario)
{
    for (int32_t i = 0; scenarioEntries != nullptr && i < scenarioEntries->Count(); ++i)
        (*scenarioEntries)[i]->SetSelected((*scenarioEntries)[i]->GetScenario() == scenario);
}

// Gives the nation keys in list order. The order counts: the first name is the one selected by
// default, and the one a restricted tutorial is played with.
std::vector<scriptrt::String*> NationChoiceWindow::ListedNames(const ScenarioDefinition& scenario)
{
    std::vector<scriptrt::String*> names;
    if (const ScenarioVariant* variant = scenario.GetSelectedVariant())
    {
        for (int32_t i = 0; variant->playerNationKeys != nullptr && i < variant->playerNationKeys->Count(); ++i)
            names.push_back((*variant->playerNationKeys)[i]);
        // A selected variant replaces the scenario's own nations even when its list is null or
        // empty; there is no falling back to the definitions below.
        return names;
    }
    for (int32_t i = 0; scenario.nationDefinitions != nullptr && i < scenario.nationDefinitions->Count(); ++i)
        if (const NationDefinition* definition = (*scenario.nationDefinitions)[i])
            names.push_back(definition->key);
    return names;
}

// Rebuilds the rows from the session's current scenario and its selected variant. A caller that
// changes either must do so first, as the scenario switch and both variant methods do.
void NationChoiceWindow::RefreshNationList()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    ScenarioDefinition& scenario = Checked::Ref(session.GetCurrentScenario(), "the current scenario");
    // 1.
    ClearNationEntries();
    // 2.
    if (VantoEngine::IsAlive(variantControls))
        variantControls->SetActive(scenario.HasVariants());
    // With no variant selected the text keeps its last value; the controls around it are shown or
    // hidden by HasVariants above.
    if (const ScenarioVariant* variant = scenario.GetSelectedVariant();
        variant != nullptr && VantoEngine::IsAlive(variantText))
        variantText->set_text(variant->displayText);
    // 3.
    const std::vector<scriptrt::String*> names = ListedNames(scenario);
    for (scriptrt::String* name : names)
        AddNationEntry(name, &scenario);
    // 4.
    VantoEngine::UI::GridLayoutGroup& grid = Checked::Ref(nationGrid, "the nation grid");
    // The limit itself counts as wide: if kWideNationCount were 5, four names would take the
    // narrow values and five the wide ones.
    const bool wide = static_cast<int32_t>(names.size()) >= kWideNationCount;
    grid.set_padding(wide ? widePadding : narrowPadding);
    grid.set_spacing({wide ? wideSpacing : narrowSpacing, 0.0f});
    // 5.
    if (!names.empty())
        SelectNation(names.front());
    // 6.
    NationVariantPanel::s_RebuildRequested = true;
    // The new rows carry no mark yet, and Update marks rows only when the focus changes. Without
    // this call, a rebuild that keeps the same focus would leave the chosen nation unmarked.
    MarkChosenEntry();
}

// Each living row gets the focused nation's definition and settles its own mark from it. With no
// living focus they get null.
void NationChoiceWindow::MarkChosenEntry()
{
    const NationDefinition* chosen = VantoEngine::IsAlive(focusedNation) ? focusedNation->GetDefinition() : nullptr;
    for (int32_t i = 0; nationEntries != nullptr && i < nationEntries->Count(); ++i)
        if (NationEntry* entry = (*nationEntries)[i]; VantoEngine::IsAlive(entry))
            entry->MarkChosen(chosen);
}

// A name the registry doesn't know still gets its row, bound with a null definition. Choosing such
// a row does nothing, as SelectNation looks the name up again and returns.
void NationChoiceWindow::AddNationEntry(scriptrt::String* name, ScenarioDefinition* scenario)
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    Nation* nation =
        session.GetWorldRegistry() != nullptr ? session.GetWorldRegistry()->FindNationByName(name) : nullptr;
    NationEntry* entry = CloneUnder(nationPrototype, Checked::Ref(nationGrid, "the nation grid").get_transform());
    entry->Bind(this, name, nation != nullptr ? nation->GetDefinition() : nullptr, scenario);
    nationEntries->Add(entry);
}

void NationChoiceWindow::ClearNationEntries()
{
    // DestroyImmediate takes the old rows out at once. A destroy put off to the frame's end would
    // leave them in the grid beside the new rows added in the same call.
    for (int32_t i = 0; nationEntries != nullptr && i < nationEntries->Count(); ++i)
        if (VantoEngine::IsAlive((*nationEntries)[i]))
            VantoEngine::Object::DestroyImmediate((*nationEntries)[i]->get_gameObject());
    nationEntries = scriptrt::List<NationEntry*>::New();
}

// A null list counts as zero, so loops and tests built on this count also work before BuildChoice
// has made the list.
int32_t NationChoiceWindow::GetNationEntryCount() const
{
    return nationEntries != nullptr ? nationEntries->Count() : 0;
}

// The index must lie from 0 to GetNationEntryCount() - 1; the list is used without a null test, so
// callers ask for the count first.
NationEntry* NationChoiceWindow::GetNationEntry(int32_t index) const
{
    return (*nationEntries)[index];
}

bool NationChoiceWindow::IsListed(const NationDefinition* definition) const
{
    for (int32_t i = 0; i < GetNationEntryCount(); ++i)
        if (GetNationEntry(i)->GetDefinition() == definition)
            return true;
    return false;
}

// Focuses a nation by name. With a camera and a capital on the map, focusedNation is not set here
// but follows from the camera in Update, so code that runs straight after this call may still see
// the old focus.
void NationChoiceWindow::SelectNation(scriptrt::String* name)
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    Nation* nation =
        session.GetWorldRegistry() != nullptr ? session.GetWorldRegistry()->FindNationByName(name) : nullptr;
    // An unknown name leaves the camera, the focus and the briefing as they are.
    if (nation == nullptr)
        return;
    ProvinceView* capital = nation->GetCapitalView();
    if (MapCameraController* camera = GameSession::GetLiveMapCamera(); camera != nullptr && capital != nullptr)
    {
        camera->SelectProvinceView(capital);
        camera->MoveTo(capital->GetAnchorPosition());
    }
    else
    {
        // Without a map to focus (a world without views) the choice itself is the focus.
        focusedNation = nation;
        MarkChosenEntry();
    }
    StartCoroutine(MakeBriefingSelect(nation));
}

// Puts the briefing on the nation's first entry, one frame after the selection.
scriptrt::Enumerator NationChoiceWindow::MakeBriefingSelect(Nation* nation)
{
    // A frame for the briefing panel to rebuild for the nation the camera now focuses.
    co_yield VantoEngine::WaitForEndOfFrame::New();
    // The nation may have been destroyed during the frame's wait, for instance by a scenario
    // change, so it is tested again before its definition is read.
    NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    if (definition == nullptr || definition->briefingEntries == nullptr || definition->briefingEntries->Count() == 0)
        co_return;
    // The key is stored before the panel is told to select. It is kept even if the panel is gone,
    // and a null first entry leaves the earlier key in place.
    if (const BriefingEntry* first = (*definition->briefingEntries)[0]; first != nullptr)
        definition->selectedBriefingKey = first->key;
    if (VantoEngine::IsAlive(briefingPanel))
        briefingPanel->SelectFirst();
}

void NationChoiceWindow::SwitchScenario(ScenarioDefinition* scenario)
{
    // Listed to be seen, not to be played.
    if (scenario != nullptr && scenario->unselectable)
        return;
    StartCoroutine(MakeScenarioSwitch(scenario));
}

// Changes the session to another scenario behind the loading screen. Null or the current scenario
// ends it before the screen is raised, so nothing needs lowering on that path.
scriptrt::Enumerator NationChoiceWindow::MakeScenarioSwitch(ScenarioDefinition* scenario)
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    if (scenario == nullptr || scenario == session.GetCurrentScenario())
        co_return;
    ShowLoadingScreen(true);
    // The work below runs without a yield and holds up drawing. These frames let the loading
    // screen appear first.
    for (int32_t i = 0; i < kSwitchFrames; ++i)
        co_yield VantoEngine::WaitForEndOfFrame::New();
    MarkSelectedScenario(scenario);
    // The session must hold the new scenario before RefreshNationList, which reads the current
    // scenario from it and looks its nations up in the world registry.
    session.SelectScenarioByKey(scenario->GetKey());
    session.ApplyScenarioChange(false);
    Checked::Ref(session.GetClock(), "the clock").ResetToScenarioStart();
    scenario->ResetVariant();
    RefreshNationList();
    // The edit window must be closed before the Play below, because Play returns at once while it
    // is shown.
    if (PanelManager* panels = PanelManager::GetInstance())
        if (GameWindowBase* edit = panels->GetNationEditWindow(); VantoEngine::IsAlive(edit) && edit->IsShown())
            edit->Hide();
    ShowLoadingScreen(false);
    // Set by StartTutorialScenario, so that accepting the tutorial leads through the switch and
    // into play without a press of the play button.
    if (playRequested)
        Play();
}

// A variant can change the listed nations, their number and the text, so the whole list is rebuilt
// and its first nation selected.
void NationChoiceWindow::NextVariant()
{
    Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetCurrentScenario(), "the scenario")
        .NextVariant();
    RefreshNationList();
}

void NationChoiceWindow::ToggleSpecialVariant()
{
    Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetCurrentScenario(), "the scenario")
        .ToggleVariantMode();
    RefreshNationList();
}

// startWarning is the message ConfirmWarnings last put up. Asking the queue for it tells that
// warning apart from other messages, which don't block Play.
bool NationChoiceWindow::IsStartWarningUp() const
{
    PanelManager* panels = PanelManager::GetInstance();
    WindowQueue* queue = panels != nullptr ? panels->GetWindowQueue() : nullptr;
    return VantoEngine::IsAlive(queue) && queue->HasMessage(startWarning);
}

bool NationChoiceWindow::IsEditWindowShown() const
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* edit = panels != nullptr ? panels->GetNationEditWindow() : nullptr;
    return VantoEngine::IsAlive(edit) && edit->IsShown();
}

// Settles which nation is to be played and starts the game, or leaves the start to the warning's
// accept action. A refusal on the way returns silently and the choice stays open.
void NationChoiceWindow::Play()
{
    // 1. A Play tapped again while its warning is up would queue a second one.
    if (IsEditWindowShown() || IsStartWarningUp())
        return;
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    ScenarioDefinition& scenario = Checked::Ref(session.GetCurrentScenario(), "the current scenario");
    // 2.
    if (MapCameraController* camera = GameSession::GetLiveMapCamera();
        camera != nullptr && camera->GetFocusedNation() != nullptr)
        focusedNation = camera->GetFocusedNation();
    // A copy apart from focusedNation, which Update goes on changing while MakeGameStart waits its
    // frames.
    chosenNation = focusedNation;
    // A restricted tutorial ignores the focus and takes its first listed nation, so the player
    // need not have picked the right one.
    if (scenario.IsChoiceRestricted() && scenario.tutorial && GetNationEntryCount() > 0)
        chosenNation = session.GetWorldRegistry()->FindNationByName(GetNationEntry(0)->GetNationName());
    // 4. The first listed nation is focused; the player presses Play again.
    if (chosenNation == nullptr)
    {
        if (GetNationEntryCount() > 0)
            SelectNation(GetNationEntry(0)->GetNationName());
        return;
    }
    // 5.
    if (scenario.IsChoiceRestricted() && !IsListed(chosenNation->GetDefinition()))
        return;
    // 6.
    if (ConfirmWarnings())
        StartGame();
}

// The average must lie strictly below the threshold to warn. Ratings of 2 and 3 give 2.5: a
// threshold of 3 warns, one of 2.5 does not.
NationChoiceWindow::StartWarnings NationChoiceWindow::FindWarnings(int32_t firstStars, int32_t secondStars,
                                                                   float threshold, bool blocFollower)
{
    const float average = static_cast<float>(firstStars + secondStars) * 0.5f;
    return {average < threshold, blocFollower};
}

// Joins the texts of the warnings that are set. The separator goes in only when both are, so a
// single warning has no stray separator before or after it.
scriptrt::String* NationChoiceWindow::WarningText(StartWarnings warnings, scriptrt::String* weakText,
                                                  scriptrt::String* blocText)
{
    std::u16string text;
    if (warnings.weak)
        text += ScreenText::Chars(weakText);
    if (warnings.weak && warnings.bloc)
        text += ScreenText::Utf16(Keys::kStartWarningSeparator);
    if (warnings.bloc)
        text += ScreenText::Chars(blocText);
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// True for a member of a bloc led by another nation. A bloc's leader, a nation without a bloc and
// null all give false.
bool NationChoiceWindow::IsBlocFollower(const Nation* nation)
{
    const Bloc* bloc = nation != nullptr ? nation->GetBloc() : nullptr;
    return bloc != nullptr && bloc->GetLeader() != nation;
}

// Stores the tiers in the widgets' starCount as well as drawing them; ConfirmWarnings reads its
// numbers from there.
void NationChoiceWindow::ShowRatings(Nation* nation)
{
    const GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || nation == nullptr)
        return;
    // Without the ranking's manager a rating keeps the count it shows.
    if (VantoEngine::IsAlive(firstRating))
    {
        if (VantoEngine::IsAlive(session->GetWorldCycle()))
            firstRating->starCount = session->GetWorldCycle()->GetRankTier(nation);
        firstRating->ShowStars(firstRating->starCount);
    }
    if (VantoEngine::IsAlive(secondRating))
    {
        if (VantoEngine::IsAlive(session->GetWarManager()))
            secondRating->starCount = session->GetWarManager()->GetStrengthTier(nation);
        secondRating->ShowStars(secondRating->starCount);
    }
}

// Returns true when the game may start at once. Otherwise it puts up the question and returns
// false without waiting for the answer; accepting it calls StartGame later.
bool NationChoiceWindow::ConfirmWarnings()
{
    // Needed before the counts are read, as the chosen nation may differ from the focused one
    // whose stars are showing, as in a restricted tutorial.
    ShowRatings(chosenNation);
    // A missing widget counts as zero stars and pulls the average down: 4 stars beside a missing
    // widget average 2.
    const StartWarnings warnings = FindWarnings(VantoEngine::IsAlive(firstRating) ? firstRating->starCount : 0,
                                                VantoEngine::IsAlive(secondRating) ? secondRating->starCount : 0,
                                                starThreshold, IsBlocFollower(chosenNation));
    if (!warnings.Any())
        return true;
    auto* accept =
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&StartChosenGame>(PopupAction::StaticClass(), this));
    startWarning =
        PopupWindow::ShowChoice(accept, nullptr, TextTable::LookUp(warningTitleKey),
                                WarningText(warnings, TextTable::LookUp(weakNationKey), TextTable::LookUp(blocKey)), 0,
                                kQuestionsPause, nullptr);
    return false;
}

void NationChoiceWindow::StartGame()
{
    StartCoroutine(MakeGameStart());
}

// Starts play as chosenNation behind the loading screen. If the nation is gone, or the session is
// not playing afterwards, the screen comes down again with the choice still open.
scriptrt::Enumerator NationChoiceWindow::MakeGameStart()
{
    ShowLoadingScreen(true);
    for (int32_t i = 0; i < kSwitchFrames; ++i)
        co_yield VantoEngine::WaitForEndOfFrame::New();
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    if (Nation::IsAlive(chosenNation))
    {
        session.StartPlayAs(chosenNation);
        // The session's state decides whether the start worked. The choice is hidden after that
        // test, so a failed start doesn't leave the player without a window.
        if (session.GetGameState() == GameSession::kStatePlaying)
        {
            HideRoot();
            if (PanelManager* panels = PanelManager::GetInstance())
            {
                // A customisation window left open over another nation closes with the choice: its
                // fields are that nation's, and an apply would land them on the player's.
                if (auto* edit = VantoEngine::TryCast<NationEditWindow>(panels->GetNationEditWindow()))
                {
                    if (edit->IsShown())
                        edit->Hide();
                    // Called even when the edit window is not shown, so its setup phase ends with
                    // the choice in either case.
                    edit->EndSetup();
                }
                panels->ShowGameWindows();
            }
        }
    }
    // Stands outside the tests above, so the screen is lowered whether or not play began.
    ShowLoadingScreen(false);
}

// Covers or uncovers the screen. Both overlays are optional and handled separately, so one works
// without the other. Each call with true must be followed by one with false, or the screen stays
// covered.
void NationChoiceWindow::ShowLoadingScreen(bool shown)
{
    // The loading screen comes with the title scene; a game scene entered without it switches uncovered.
    if (LoadingScreen* loading = LoadingScreen::GetInstance())
    {
        if (shown)
            loading->Show();
        else
            loading->Hide();
    }
    // The run's tip overlay shows a tip over the switch and starts its fade once the work is done.
    if (TipOverlay* tips = TipOverlay::GetInstance())
    {
        if (shown)
            tips->Show();
        else
            tips->ResetTimer();
    }
}

// Returns the first scenario flagged as a tutorial, skipping null slots, or null when there is
// none.
ScenarioDefinition* NationChoiceWindow::FindTutorialScenario()
{
    scriptrt::TypedArray<ScenarioDefinition*>* scenarios =
        Checked::Ref(GameSession::GetCurrent(), "the game session").GetScenarios();
    for (size_t i = 0; scenarios != nullptr && i < scenarios->Length(); ++i)
        if ((*scenarios)[i] != nullptr && (*scenarios)[i]->tutorial)
            return (*scenarios)[i];
    return nullptr;
}

void NationChoiceWindow::StartTutorialScenario()
{
    if (ScenarioDefinition* tutorial = FindTutorialScenario())
    {
        // Set before the switch starts, because MakeScenarioSwitch reads it at its end to decide
        // whether to go on to Play.
        playRequested = true;
        SwitchScenario(tutorial);
    }
}

// Offers the tutorial some seconds after the choice is built. It runs beside the rest of the
// window, so the player can already pick a nation during the wait.
scriptrt::Enumerator NationChoiceWindow::MakeTutorialPrompt()
{
    co_yield VantoEngine::WaitForSeconds::New(kTutorialPromptSeconds);
    // Without a tutorial to play, accepting would do nothing: the prompt waits (its one showing kept) for a
    // world that has one.
    if (FindTutorialScenario() == nullptr ||
        !GameSession::IsFirstTimeFlag(scriptrt::StringNew(Keys::kTutorialPromptPreference)))
        co_return;
    auto* accept =
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&PlayTutorial>(PopupAction::StaticClass(), this));
    PopupWindow::ShowChoice(accept, nullptr, nullptr, TextTable::LookUp(Keys::kTutorialPromptTextKey), 0,
                            kQuestionsPause, nullptr);
}

// Does nothing while the edit window is shown, so the player has to close that window before
// leaving for the menu.
void NationChoiceWindow::BackToMainMenu()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* edit = panels != nullptr ? panels->GetNationEditWindow() : nullptr;
    if (VantoEngine::IsAlive(edit) && edit->IsShown())
        return;
    Checked::Ref(SceneFlow::GetInstance(), "the scene flow").GoToMenu();
}

// Ties the C++ members to the names that scripts and scene data use. These strings are separate
// from the C++ names: renaming a member leaves its binding intact, while changing a string breaks
// whatever refers to it. Running state such as chosenNation and playRequested is not registered.
SCRIPTRT_CLASS(NationChoiceWindow, "Game.dll", "Game", "NationChoiceWindow", GameWindowBase)
{
    using Self = NationChoiceWindow;
    c.AddField("starThreshold", &Self::starThreshold);
    c.AddField("warningTitleKey", &Self::warningTitleKey);
    c.AddField("weakNationKey", &Self::weakNationKey);
    c.AddField("blocKey", &Self::blocKey);
    c.AddField("scenarioParent", &Self::scenarioParent);
    c.AddField("nationGrid", &Self::nationGrid);
    c.AddField("widePadding", &Self::widePadding);
    c.AddField("wideSpacing", &Self::wideSpacing);
    c.AddField("narrowPadding", &Self::narrowPadding);
    c.AddField("narrowSpacing", &Self::narrowSpacing);
    c.AddField("firstRating", &Self::firstRating);
    c.AddField("secondRating", &Self::secondRating);
    c.AddField("scenarioPrototype", &Self::scenarioPrototype);
    c.AddField("nationPrototype", &Self::nationPrototype);
    c.AddField("variantControls", &Self::variantControls);
    c.AddField("variantText", &Self::variantText);
    // The registered name differs from the C++ one: the engine's Start message runs StartChoice,
    // which calls Start() itself before the wait begins.
    c.AddMethod<&Self::StartChoice>("Start");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::NextVariant>("NextVariant");
    c.AddMethod<&Self::ToggleSpecialVariant>("ToggleSpecialVariant");
    c.AddMethod<&Self::Play>("Play");
    c.AddMethod<&Self::BackToMainMenu>("BackToMainMenu");
}
} // namespace Game
