// The window base over a current session and the panel registry's queue: its hooks in order, the
// queue modes, the close callback against the queue's notice, the shown state, the badges, the
// counted backdrop and the time group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
// Every RecordingWindow writes into this one list, and an entry does not name its window, so a
// test that reads it has to know which window acted.
std::vector<std::string> s_WindowHooks;

// Records its hooks and whether its root was active when each ran.
class RecordingWindow final : public Game::GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(RecordingWindow)
public:
    void Record(const char* hook)
    {
        // The mark is "+" only when a live root is active at that moment. A window whose root is
        // not set yet gives "-" as well, so "showing-" alone does not prove that a root exists.
        s_WindowHooks.push_back(std::string(hook) + (VantoEngine::IsAlive(root) && root->get_activeSelf() ? "+" : "-"));
    }
    void OnShowing() override { Record("showing"); }
    void PlayOpenSound() override { Record("open-sound"); }
    void RefreshContent() override { Record("content"); }
    void OnHiding() override { Record("hiding"); }
    void PlayCloseSound() override { Record("close-sound"); }
};

// Both close callbacks below add to this count, so a test can tell that a callback ran even when
// it destroyed its window.
int s_CallbackRuns = 0;
void CountCallback()
{
    ++s_CallbackRuns;
}

// Nothing but the test assigns this, so it must be set before the hide that runs DestroyOnClose.
VantoEngine::GameObject* s_DestroyedOnClose = nullptr;
void DestroyOnClose()
{
    ++s_CallbackRuns;
    // The destroy is immediate, so the window is already gone when control returns into the Hide
    // that called the callback.
    VantoEngine::Object::DestroyImmediate(s_DestroyedOnClose);
}

// Object names in the order their items were refreshed, which shows both the order and any item
// passed over.
std::vector<std::string> s_Refreshed;

// An item whose refresh does one thing to its window or to another item.
class MeddlingItem final : public Game::NationComponent
{
    SCRIPTRT_MANAGED_CLASS(MeddlingItem)
public:
    enum : int32_t
    {
        kNothing,
        kLeaveWindow,
        kDestroyOther,
        kFail
    };
    int32_t action = kNothing;
    // Read only by kDestroyOther, which uses it without a check, so it must be set along with that
    // action.
    MeddlingItem* other = nullptr;

    void Refresh() override
    {
        // The name is recorded before the action, so an item that leaves, destroys another or
        // fails still counts as reached.
        s_Refreshed.push_back(scriptrt::StringToUTF8(get_gameObject()->get_name()));
        if (action == kLeaveWindow)
            DetachFromWindow();
        else if (action == kDestroyOther)
            VantoEngine::Object::DestroyImmediate(other->get_gameObject());
        else if (action == kFail)
            Game::Checked::RaiseNullReference("the item's record");
    }
};
} // namespace

SCRIPTRT_CLASS(RecordingWindow, "Game.dll", "GameTests", "RecordingWindow", Game::GameWindowBase) {}
SCRIPTRT_CLASS(MeddlingItem, "Game.dll", "GameTests", "MeddlingItem", Game::NationComponent) {}

namespace gamewindowbasetests
{
using Game::GameWindowBase;
using Game::ModalBackdrop;
using Game::PanelManager;
using VantoEngine::GameObject;

class GameWindowBaseTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the canvas taken below is the base fixture's. The
        // lists and the count are statics that outlive a test, so each test has to start by
        // emptying them.
        ScreenTest::SetUp();
        s_WindowHooks.clear();
        s_CallbackRuns = 0;
        s_Refreshed.clear();
        m_Canvas = ScreenCanvas();
    }

    // The registry with a queue, and no canvases.
    PanelManager* Registry()
    {
        GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Panels")));
        auto* panels = holder->AddComponent<PanelManager>();
        // The queue is wired in by hand on the same object; GetWindowQueue in the tests reads it
        // back from the registry.
        panels->windowQueue = holder->AddComponent<Game::WindowQueue>();
        return panels;
    }

    // A window through its start routine: its root is its own object.
    template <class T = RecordingWindow> T* Window(const char* name)
    {
        // The root is set by the start routine, which runs in the frame below and waits for a
        // session. A test that needs the root therefore calls Session() before Window(); one that
        // wants the state before the start calls WindowRoot itself and leaves out the frame.
        T* window = Game::Authoring::WindowRoot<T>(name, m_Canvas->get_transform());
        Frame();
        return window;
    }

    // The function is a template argument, so each function used gets its own delegate and no
    // state has to be carried with it.
    template <void (*Function)() = &CountCallback> static Game::WindowCloseCallback* Callback()
    {
        return static_cast<Game::WindowCloseCallback*>(
            scriptrt::DelegateFromFunction<Function>(Game::WindowCloseCallback::StaticClass()));
    }

    // Items A, B and C inside the window, registered by their start-up, in that order.
    std::vector<MeddlingItem*> Items(GameWindowBase* window)
    {
        // Each object is placed under the window before its component is added, and the items are
        // registered without a further frame. Index 0 is A, 1 is B and 2 is C, which the tests
        // rely on to choose who acts.
        std::vector<MeddlingItem*> made;
        for (const char* name : {"A", "B", "C"})
            made.push_back(Game::Authoring::RectObject(name, window->get_transform())->AddComponent<MeddlingItem>());
        return made;
    }

    GameObject* m_Canvas = nullptr;
};

TEST_F(GameWindowBaseTest, ShowAndHideRunTheirHooksInOrderAroundTheRoot)
{
    Session();
    Registry();
    auto* window = Window("Window");
    // HideRoot runs no hooks, and neither does the start routine: the list is not cleared after
    // them, yet the check below expects it to begin with "showing-".
    window->HideRoot();
    window->ShowWithCallback(nullptr);
    EXPECT_EQ((std::vector<std::string>{"showing-", "open-sound-", "content-"}), s_WindowHooks)
        << "every show hook before the root is activated";
    EXPECT_TRUE(window->IsShown());
    s_WindowHooks.clear();
    window->Hide();
    // The plus signs show that both hide hooks run while the root is still active, so they can
    // still work on a visible window.
    EXPECT_EQ((std::vector<std::string>{"hiding+", "close-sound+"}), s_WindowHooks);
    EXPECT_FALSE(window->IsShown());
}

TEST_F(GameWindowBaseTest, QueueModeZeroOpensAtOnceAndTheOthersGoToTheQueue)
{
    Session();
    PanelManager* panels = Registry();
    for (int32_t mode : {0, 1, 2, 3})
    {
        auto* window = Window(("Mode" + std::to_string(mode)).c_str());
        window->HideRoot();
        window->queueMode = mode;
        // The queue keeps the windows of earlier modes, so only the growth is checked. Mode 2, for
        // example, starts with one waiting and ends with two, a growth of 1.
        const int32_t waitingBefore = panels->GetWindowQueue()->waiting->Count();
        window->Show();
        EXPECT_EQ(mode == 0, window->IsShown()) << "mode " << mode;
        EXPECT_EQ(mode == 0 ? 0 : 1, panels->GetWindowQueue()->waiting->Count() - waitingBefore) << "mode " << mode;
    }
    auto* queued = Window("Queued");
    queued->HideRoot();
    queued->queueMode = 1;
    queued->Toggle();
    EXPECT_FALSE(queued->IsShown()) << "a toggle of a hidden queued window queues it";
    // ShowRoot activates the root directly, past the queue mode, which gives the second toggle a
    // shown window to act on.
    queued->ShowRoot();
    queued->Toggle();
    EXPECT_FALSE(queued->IsShown()) << "a toggle of a shown window hides it";
}

TEST_F(GameWindowBaseTest, AHideWithACallbackRunsItOnceAndOnlyTheNextHideTellsTheQueue)
{
    Session();
    PanelManager* panels = Registry();
    auto* window = Window("Window");
    // The queue needs a current window before the hides, since losing it is how the test sees that
    // the queue was told.
    panels->GetWindowQueue()->SetCurrentWindow(window);

    // A callback takes the place of the queue's notice for that one hide. The second show passes
    // none, so the second hide goes back to telling the queue and leaves the count at 1.
    window->ShowWithCallback(Callback());
    window->Hide();
    EXPECT_EQ(1, s_CallbackRuns);
    EXPECT_TRUE(panels->GetWindowQueue()->HasCurrentWindow()) << "the queue was not told";
    window->ShowWithCallback(nullptr);
    window->Hide();
    EXPECT_EQ(1, s_CallbackRuns) << "dropped after it ran";
    EXPECT_FALSE(panels->GetWindowQueue()->HasCurrentWindow()) << "the queue was told";
}

TEST_F(GameWindowBaseTest, AnInactiveRootCountsAsHiddenAndNoRootAsShown)
{
    Session();
    // No frame runs here, so the start routine has not set the root and the test can supply one of
    // its own.
    auto* window = Game::Authoring::WindowRoot<RecordingWindow>("Window", m_Canvas->get_transform());
    EXPECT_TRUE(window->IsShown()) << "no root before the start routine";
    GameObject* root = Game::Authoring::RectObject("Root", window->get_transform());
    // The root is a child this time, so the window's own object stays active while the root is
    // switched off. This separates the two states that coincide when the root is the window's own
    // object.
    window->SetRoot(root);
    root->SetActive(false);
    EXPECT_FALSE(window->IsShown()) << "its own object is active, its root is not";
    window->RefreshItems();
    EXPECT_TRUE(s_WindowHooks.empty()) << "a hidden window refreshes nothing";
}

TEST_F(GameWindowBaseTest, TheRatioAndCountBadgesFollowTheirNumbers)
{
    Session();
    // The badge functions are given the label but switch its parent on and off, so the active
    // state is read from the badge.
    GameObject* badge = Game::Authoring::RectObject("Badge", m_Canvas->get_transform());
    VantoEngine::UI::Text* label = Game::Authoring::Label("Count", badge->get_transform(), {0, 0, 40, 20}, "");
    const VantoEngine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const VantoEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    struct Case
    {
        int32_t needed;
        int32_t available;
        bool shown;
        const char* text;
        VantoEngine::Color colour;
    };
    // With 5 needed, 3 available gives a red "3/5", while 7 available is capped to a white "5/5".
    // With nothing needed the badge is hidden.
    for (const Case& c : {Case{5, 3, true, "3/5", red}, Case{5, 7, true, "5/5", white}, Case{0, 4, false, "", white}})
    {
        // The text and colour are reset for each case, so the red left by the first cannot carry
        // over into the next.
        label->set_text(scriptrt::StringNew(""));
        label->set_color(white);
        GameWindowBase::SetRatioBadge(label, c.needed, c.available, false);
        EXPECT_EQ(c.shown, badge->get_activeSelf()) << c.needed << " needed, " << c.available << " available";
        EXPECT_EQ(c.text, scriptrt::StringToUTF8(label->get_text()));
        EXPECT_EQ(c.colour, label->get_color());
    }
    // The last case above left the badge hidden, so this also checks that a count above zero
    // brings it back.
    GameWindowBase::SetCountBadge(label, 12);
    EXPECT_TRUE(badge->get_activeSelf());
    EXPECT_EQ("12", scriptrt::StringToUTF8(label->get_text()));
    // With the flag true the number is written with a minus, so 4 becomes "-4".
    GameWindowBase::SetSignedCountBadge(label, 4, true);
    EXPECT_EQ("-4", scriptrt::StringToUTF8(label->get_text()));
    GameWindowBase::SetCountBadge(label, 0);
    EXPECT_FALSE(badge->get_activeSelf());
}

TEST_F(GameWindowBaseTest, TheBackdropShowsWhileItIsHeldAndACloseAtZeroOnlyHides)
{
    Session();
    PanelManager* panels = Registry();
    // The registry must exist before this frame, because the backdrop puts itself into the
    // registry's slot as it starts.
    auto* backdrop = Window<ModalBackdrop>("Backdrop");
    EXPECT_EQ(backdrop, panels->GetModalBackdrop()) << "it registers in its slot";
    EXPECT_EQ(ModalBackdrop::kSortOrder, backdrop->GetSortOrder());
    backdrop->HideRoot();
    struct Step
    {
        bool open;
        int32_t count;
        bool shown;
    };
    int index = 0;
    // Two opens need two closes: the count goes 1, 2, 1, 0 and the backdrop stays shown at the 1
    // in between. The extra close finds the count at 0 and leaves it there instead of going to -1,
    // so a later open would still count as the first.
    for (const Step& step :
         {Step{true, 1, true}, Step{true, 2, true}, Step{false, 1, true}, Step{false, 0, false}, Step{false, 0, false}})
    {
        if (step.open)
            backdrop->Open();
        else
            backdrop->Close();
        EXPECT_EQ(step.count, backdrop->GetOpenCount()) << "step " << index;
        EXPECT_EQ(step.shown, backdrop->IsShown()) << "step " << index;
        ++index;
    }
}

TEST_F(GameWindowBaseTest, OnlyTheThreeNamedWindowsOpenTheBackdropForAWindow)
{
    Session();
    PanelManager* panels = Registry();
    auto* backdrop = Window<ModalBackdrop>("Backdrop");
    backdrop->HideRoot();
    GameObject* barObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("TimeBar")));
    auto* bar = barObject->AddComponent<Game::TimeControlBar>();
    auto* fast = Game::Authoring::PushButton("Fast", m_Canvas->get_transform(), {0, 0, 20, 20}, {1, 1, 1, 1});
    // The toggle sits on the button's own object, and the test reads the effect on the time
    // controls from that button's enabled state.
    bar->fastToggle = fast->get_gameObject()->AddComponent<Game::StateToggle>();
    auto* other = Window("Other");
    auto* event = Window("Event");
    // This makes the window one of the named ones; the other window is given to no slot of the
    // registry.
    panels->SetEventWindow(event);

    // The unnamed window goes first, while the count is still 0, so an unwanted open would show at
    // once.
    backdrop->OpenForWindow(other);
    EXPECT_EQ(0, backdrop->GetOpenCount());
    EXPECT_FALSE(backdrop->IsShown());
    EXPECT_TRUE(fast->get_enabled()) << "the time buttons untouched";

    backdrop->OpenForWindow(event);
    EXPECT_EQ(1, backdrop->GetOpenCount());
    EXPECT_TRUE(backdrop->IsShown());
    EXPECT_FALSE(fast->get_enabled());
}

TEST_F(GameWindowBaseTest, AWindowJoinsTheTimeGroupAtStartOnlyWhenItFollowsGameTime)
{
    Game::GameSession* session = Session();
    auto* following = Game::Authoring::WindowRoot<RecordingWindow>("Following", m_Canvas->get_transform());
    auto* still = Game::Authoring::WindowRoot<RecordingWindow>("Still", m_Canvas->get_transform());
    // The flag is set before the frame, because the start routine decides on the time group when
    // it runs.
    still->followsGameTime = false;
    Frame();
    EXPECT_TRUE(WindowGroup(session)->Contains(following));
    EXPECT_FALSE(WindowGroup(session)->Contains(still));
    EXPECT_EQ(following->get_gameObject(), following->GetRoot()) << "the start routine set the root";
}

TEST_F(GameWindowBaseTest, TheStartRoutineWaitsForTheSessionAndItsClock)
{
    auto* window = Game::Authoring::WindowRoot<RecordingWindow>("Window", m_Canvas->get_transform());
    Frame();
    // The second frame shows that the routine goes on waiting instead of giving up after one try.
    Frame();
    EXPECT_EQ(nullptr, window->GetRoot()) << "still waiting without a session";
    // The session appears only now, and the same waiting routine picks it up in the next frame;
    // the window is not made again.
    Game::GameSession* session = Session();
    Frame();
    EXPECT_TRUE(WindowGroup(session)->Contains(window));
    EXPECT_EQ(window->get_gameObject(), window->GetRoot());
}
TEST_F(GameWindowBaseTest, AWindowDestroyedByItsOwnCloseCallbackLeavesTheQueueAndTheTimeGroupUntouched)
{
    Game::GameSession* session = Session();
    PanelManager* panels = Registry();
    auto* window = Window("Window");
    // A separate live window is the current one, so destroying the closing window does not touch
    // what the queue holds.
    auto* current = Window("Current");
    panels->GetWindowQueue()->SetCurrentWindow(current);
    s_DestroyedOnClose = window->get_gameObject();

    window->ShowWithCallback(Callback<&DestroyOnClose>());
    window->Hide();
    EXPECT_EQ(1, s_CallbackRuns);
    // The callback destroyed the window in the middle of Hide, so Hide must not use its members
    // after the callback returns.
    EXPECT_FALSE(VantoEngine::IsAlive(window));
    EXPECT_TRUE(panels->GetWindowQueue()->HasCurrentWindow()) << "a hide with a callback does not tell the queue";
    EXPECT_FALSE(WindowGroup(session)->Contains(window)) << "its destroy left the time group";
    // There is no check after this tick: it has to run through without reaching the destroyed
    // window.
    WindowGroup(session)->Tick();
}

TEST_F(GameWindowBaseTest, ARefreshReachesEveryItemWhenAnItemLeavesTheWindowOrDestroysAnother)
{
    Session();
    auto* window = Window("Window");
    struct Case
    {
        int32_t action;
        std::vector<std::string> refreshed;
        std::vector<std::string> refreshedNext;
    };
    // In the first case A takes itself out during the pass, yet B must not be skipped when the
    // list closes up, and the next pass has only B and C. In the second case A destroys B before
    // its turn, so both passes give A and C.
    for (const Case& c : {Case{MeddlingItem::kLeaveWindow, {"A", "B", "C"}, {"B", "C"}},
                          Case{MeddlingItem::kDestroyOther, {"A", "C"}, {"A", "C"}}})
    {
        // A fresh list keeps the entries of the case before out of this one.
        window->items = scriptrt::List<Game::NationComponent*>::New();
        std::vector<MeddlingItem*> items = Items(window);
        items[0]->action = c.action;
        items[0]->other = items[1];
        s_Refreshed.clear();
        window->RefreshItems();
        EXPECT_EQ(c.refreshed, s_Refreshed) << "action " << c.action;
        // A only records its name in the second pass, so that pass shows what the first one left
        // behind and does not act on the destroyed B again.
        items[0]->action = MeddlingItem::kNothing;
        s_Refreshed.clear();
        window->RefreshItems();
        EXPECT_EQ(c.refreshedNext, s_Refreshed) << "the next refresh, action " << c.action;
        // An item that left the window still has its object, so the items are destroyed by hand; B
        // may already be gone in the second case.
        for (MeddlingItem* item : items)
            if (VantoEngine::IsAlive(item))
                VantoEngine::Object::DestroyImmediate(item->get_gameObject());
    }
}

TEST_F(GameWindowBaseTest, AFailingItemEndsItsWindowsTickOnlyAndIsLoggedByTheTimeGroup)
{
    Game::GameSession* session = Session();
    auto* failing = Window("Failing");
    auto* healthy = Window("Healthy");
    Items(failing)[0]->action = MeddlingItem::kFail; // B and C of that window wait for the next tick
    Game::Authoring::RectObject("D", healthy->get_transform())->AddComponent<MeddlingItem>();
    LogCapture log;
    WindowGroup(session)->Tick();
    // D comes before A although its window started later, so here the newer member of the group
    // ticks first. A is recorded before it fails, and B and C are missing because the failure
    // ended that window's pass.
    EXPECT_EQ((std::vector<std::string>{"D", "A"}), s_Refreshed) << "the other window still refreshes";
    size_t faults = 0;
    // Only messages with this phrase are counted, so other log lines do not upset the result.
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("failed on day") != std::string::npos)
        {
            ++faults;
            EXPECT_NE(std::string::npos, message.text.find("\"Failing\"")) << message.text;
        }
    EXPECT_EQ(1u, faults) << "one fault, logged with its window";
}

TEST_F(GameWindowBaseTest, ABackdropThatStartsWithoutARegistryFailsWithANullReferenceNotACrash)
{
    Session();
    // The capture has to exist before the window is made, since the failure happens in the frame
    // that Window() runs.
    LogCapture log;
    auto* backdrop = Window<ModalBackdrop>("Backdrop");
    EXPECT_FALSE(backdrop->IsRegistered());
    // An assert rather than an expect, because the next check reads the first message and needs it
    // to be there.
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("the panel manager is null")) << log.Messages()[0].text;
}
} // namespace gamewindowbasetests
