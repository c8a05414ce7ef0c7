/*
 * Fills one window with an ending's texts, picture and ranking, and passes the screen between
 * itself and the province list. Show and ShowStandings write the texts, rebuild the rows through
 * ShowRanking and TakeRow, and only then open the window through the base class, whose OnShowing
 * and OnHiding hooks take and release the modal backdrop. Rows are pooled: hidden ones are reused,
 * and usedRows keeps the size of the last ranking so that ListClosed can restore it without
 * ranking again. Two flags tell the window's own backdrop hold from the one taken for the list.
 */
#include "Game/UI/Objectives/ScenarioResultWindow.h"

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Objectives/RankingRow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// TakeRow calls this again before using the pool, so an existing list has to be kept along with
// its rows.
void ScenarioResultWindow::Construct()
{
    if (rows == nullptr)
        rows = scriptrt::List<RankingRow*>::New();
}

void ScenarioResultWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetScenarioEndWindow(this);
    sortOrder = kWindowOrder;
}

// Null when there is no panel manager, when its slot holds another kind of window, or when the
// window's engine object is gone although the pointer is not null.
ScenarioResultWindow* ScenarioResultWindow::Registered()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? dynamic_cast<ScenarioResultWindow*>(panels->GetScenarioEndWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void ScenarioResultWindow::Show(ScenarioEnding* settings, bool victory, bool checkAchievements)
{
    GameSession* session = GameSession::GetCurrent();
    // ShowRanking takes the session and its registry as required references, so both are tested
    // here before anything on the screen changes.
    if (settings == nullptr || session == nullptr || session->GetWorldRegistry() == nullptr ||
        session->GetCurrentScenario() == nullptr)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    if (panels != nullptr)
        if (GameWindowBase* top = panels->TopOpenWindow(); top != nullptr && top != this)
            top->Hide();
    VantoEngine::Object* picture = victory ? settings->winObject : settings->loseObject;
    if (victory)
        if (AchievementManager* achievements = AchievementManager::GetInstance();
            achievements != nullptr && checkAchievements)
            achievements->CheckEach(achievements->GetAll());
    Fill(victory ? settings->winHeading : settings->loseHeading, victory ? settings->winText : settings->loseText);
    // A missing picture and one that is not a sprite both end as null here, which hides the image
    // object; the image then keeps its previous sprite unseen.
    auto* sprite = VantoEngine::TryCast<VantoEngine::Sprite>(picture);
    if (VantoEngine::IsAlive(imageObject))
        NationComponent::SetActiveIfChanged(imageObject, sprite != nullptr);
    if (VantoEngine::IsAlive(image) && sprite != nullptr)
        image->set_sprite(sprite);
    ShowRanking(*settings);
    // Set on each opening, because ShowStandings switches this same button off.
    if (VantoEngine::IsAlive(continueObject))
        continueObject->SetActive(!session->GetCurrentScenario()->IsAlternateMode());
    if (VantoEngine::IsAlive(leaveObject))
        leaveObject->SetActive(true);
    // Every other window goes: the end is the one thing on the screen.
    for (int32_t guard = 0; panels != nullptr && guard < 64; ++guard)
    {
        GameWindowBase* top = panels->TopOpenWindow();
        if (top == nullptr || top == this)
            break;
        top->Hide();
    }
    GameWindowBase::Show();
}

// Unlike Show, this leaves the other windows open and checks no achievements.
void ScenarioResultWindow::ShowStandings(ScenarioEnding* settings)
{
    GameSession* session = GameSession::GetCurrent();
    if (settings == nullptr || session == nullptr || session->GetWorldRegistry() == nullptr ||
        session->GetCurrentScenario() == nullptr)
        return;
    Fill(settings->title, settings->message);
    // Neither won nor lost: no picture, and the game simply goes on once the window is left.
    if (VantoEngine::IsAlive(imageObject))
        NationComponent::SetActiveIfChanged(imageObject, false);
    ShowRanking(*settings);
    if (VantoEngine::IsAlive(continueObject))
        continueObject->SetActive(false);
    if (VantoEngine::IsAlive(leaveObject))
        leaveObject->SetActive(true);
    GameWindowBase::Show();
}

void ScenarioResultWindow::OpenStandings()
{
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (ScenarioResultWindow* window = Registered(); window != nullptr && scenario != nullptr)
        window->ShowStandings(scenario->ending);
}

// The flag makes a repeated call harmless: the backdrop is opened once until OnHiding runs. With
// no living backdrop the flag stays false, so OnHiding has nothing to close.
void ScenarioResultWindow::OnShowing()
{
    GameWindowBase::OnShowing();
    if (holdsBackdrop)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    if (ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
        VantoEngine::IsAlive(backdrop))
    {
        backdrop->Open();
        holdsBackdrop = true;
    }
}

void ScenarioResultWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    // Only the row objects are switched off; usedRows keeps its value, which ListClosed needs to
    // show the same rows again.
    SetRowsShown(false);
    if (!holdsBackdrop)
        return;
    holdsBackdrop = false;
    PanelManager* panels = PanelManager::GetInstance();
    if (ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
        VantoEngine::IsAlive(backdrop))
        backdrop->Close();
}

// Relies on ShowRanking filling the pool from its start: the first usedRows living rows are the
// last ranking. With 10 pooled rows and usedRows at 4, the later 6 stay untouched, so stale rows
// do not reappear.
void ScenarioResultWindow::SetRowsShown(bool shown)
{
    for (int32_t i = 0, seen = 0; rows != nullptr && i < rows->Count() && seen < usedRows; ++i)
        if (RankingRow* row = (*rows)[i]; VantoEngine::IsAlive(row))
        {
            NationComponent::SetActiveIfChanged(row->get_gameObject(), shown);
            ++seen;
        }
}

void ScenarioResultWindow::Fill(scriptrt::String* title, scriptrt::String* body)
{
    if (VantoEngine::IsAlive(bodyText))
        bodyText->set_text(body);
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(title);
}

void ScenarioResultWindow::ShowRanking(ScenarioEnding& settings)
{
    // TakeRow treats an inactive row as free, so all rows are switched off before the first is
    // taken; otherwise the old ranking would stay and new rows would be added after it.
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            (*rows)[i]->get_gameObject()->SetActive(false);
    usedRows = 0;
    const bool shown = settings.ShowsRanking();
    if (VantoEngine::IsAlive(rankingContainer))
        rankingContainer->SetActive(shown);
    if (!shown)
        return;
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    const GameList<Nation*>& ranked = Checked::Ref(session.GetWorldRegistry(), "the world registry").GetRankedNations();
    Nation* player = session.GetPlayerNation();
    bool playerListed = false;
    const int32_t length = settings.GetRankingLength();
    // Places count from 1 and the list from 0. The length may exceed the number of nations: 20
    // asked of 8 ranked stops at 8.
    for (int32_t i = 1; i <= length && i <= static_cast<int32_t>(ranked.size()); ++i)
    {
        Nation* nation = ranked[static_cast<size_t>(i - 1)];
        playerListed = playerListed || (nation != nullptr && nation == player);
        if (Nation::IsAlive(nation))
            TakeRow()->Set(nation, nation->GetRank(), this);
    }
    // With length 3 and the player in place 8, the rows show places 1, 2, 3 and 8, and usedRows is
    // 4. With length 0 the player's row stands alone.
    if (!playerListed && Nation::IsAlive(player))
        TakeRow()->Set(player, player->GetRank(), this);
}

// Returns an active row, counted in usedRows, for the caller to fill. The lowest free row goes
// first and new ones are appended, which keeps pool order equal to place order.
RankingRow* ScenarioResultWindow::TakeRow()
{
    Construct();
    // The row's own active flag is tested, not its visibility in the hierarchy, so a hidden
    // container does not make a taken row look free.
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (RankingRow* row = (*rows)[i]; VantoEngine::IsAlive(row) && !row->get_gameObject()->get_activeSelf())
        {
            row->get_gameObject()->SetActive(true);
            ++usedRows;
            return row;
        }
    // The prefab is required only once the pool has no free row left.
    RankingRow& prefab = Checked::Ref(VantoEngine::IsAlive(rowPrefab) ? rowPrefab : nullptr, "the ranking row prefab");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab.get_gameObject(), rowParent);
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    auto* row = copy->GetComponent<RankingRow>();
    rows->Add(row);
    ++usedRows;
    return row;
}

int32_t ScenarioResultWindow::GetShownRowCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        count += VantoEngine::IsAlive((*rows)[i]) && (*rows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    return count;
}

// Counts active rows only, from 0, since the increment is reached after the other tests pass. An
// index below 0 or past the last shown row gives null.
RankingRow* ScenarioResultWindow::GetRow(int32_t index) const
{
    int32_t seen = 0;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]) && (*rows)[i]->get_gameObject()->get_activeSelf() && seen++ == index)
            return (*rows)[i];
    return nullptr;
}

void ScenarioResultWindow::Continue()
{
    // A click on a window already left (a second click before the list closes) does nothing: the list
    // holds the backdrop once.
    if (!IsShown())
        return;
    // Hiding releases this window's own backdrop hold; the one taken below belongs to the list.
    // Without a living list the window simply stays closed.
    Hide();
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* list = panels != nullptr ? panels->GetProvinceListWindow() : nullptr;
    if (!VantoEngine::IsAlive(list))
        return;
    // The backdrop stays up under the province list; the list's closing gives it back.
    if (ModalBackdrop* backdrop = panels->GetModalBackdrop(); VantoEngine::IsAlive(backdrop))
    {
        backdrop->Open();
        listHoldsBackdrop = true;
    }
    list->ShowWithCallback(static_cast<WindowCloseCallback*>(
        scriptrt::DelegateFromFunction<&ScenarioResultWindow::ListClosed>(WindowCloseCallback::StaticClass(), this)));
}

// Opens through the base class, so the texts, picture and ranking from before Continue stay as
// they were.
void ScenarioResultWindow::ListClosed(ScenarioResultWindow* window)
{
    if (!VantoEngine::IsAlive(window))
        return;
    window->SetRowsShown(true);
    // Opened before the list's hold goes, so that the backdrop does not blink off between them.
    window->GameWindowBase::Show();
    // OnShowing has just taken the window's own hold, so the backdrop's count goes from 1 to 2 and
    // the Close below brings it back to 1.
    if (!window->listHoldsBackdrop)
        return;
    window->listHoldsBackdrop = false;
    PanelManager* panels = PanelManager::GetInstance();
    if (ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
        VantoEngine::IsAlive(backdrop))
        backdrop->Close();
}

void ScenarioResultWindow::Leave()
{
    Hide();
}

// The loading screen is optional and goes up before the scene change starts; the scene flow is
// required.
void ScenarioResultWindow::LeaveToMenu()
{
    if (LoadingScreen* loading = LoadingScreen::GetInstance())
        loading->Show();
    Checked::Ref(SceneFlow::GetInstance(), "the scene flow").GoToMenu();
}

// Handlers and scene fields are registered under string names, so renaming a member means checking
// whatever refers to it by that string.
SCRIPTRT_CLASS(ScenarioResultWindow, "Game.dll", "Game", "ScenarioResultWindow", GameWindowBase)
{
    using Self = ScenarioResultWindow;
    c.AddField("titleText", &Self::titleText);
    c.AddField("bodyText", &Self::bodyText);
    c.AddField("rankingContainer", &Self::rankingContainer);
    c.AddField("imageObject", &Self::imageObject);
    c.AddField("image", &Self::image);
    c.AddField("continueObject", &Self::continueObject);
    c.AddField("leaveObject", &Self::leaveObject);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowParent", &Self::rowParent);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Continue>("Continue");
    c.AddMethod<&Self::Leave>("Leave");
    c.AddMethod<&Self::Menu>("Menu");
}
} // namespace Game
