// The two behaviours that fit a scene to its platform: one takes its object out on the platforms it
// lists, the other keeps mouse-and-keyboard parts away from a touch screen.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/UI/Foundation/PlatformRemover.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TouchAdapter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"

namespace platformbehaviourstests
{
class PlatformBehavioursTest : public screentestsupport::ScreenTest
{
protected:
    // Counts messages, not occurrences: a message that holds the name twice adds one. The match is
    // by substring, so a test needs a name that no unrelated message contains.
    size_t LinesNaming(const LogCapture& log, const std::string& name) const
    {
        size_t lines = 0;
        for (const LogCapture::Message& message : log.Messages())
            if (message.text.find(name) != std::string::npos)
                ++lines;
        return lines;
    }
};

TEST_F(PlatformBehavioursTest, ARemoverTakesItsObjectOutOnlyOnAListedPlatformAndLogsOnceOtherwise)
{
    struct Case
    {
        std::vector<int32_t> platforms;
        int32_t current;
        bool removed;
    };
    // The current platform is 8 in every case. An empty list and a list of other codes keep the
    // object, 8 in second place removes it, and so does 8 given twice.
    const Case cases[] = {{{}, 8, false}, {{2, 13}, 8, false}, {{13, 8}, 8, true}, {{8, 8}, 8, true}};
    for (const Case& c : cases)
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Listed"));
        // Inactive, so the engine does not run Start with the real platform code before RemoveOn
        // is called with the case's own.
        holder->SetActive(false);
        auto* remover = holder->AddComponent<Game::PlatformRemover>();
        for (const int32_t code : c.platforms)
            remover->AddPlatform(code);
        EXPECT_LE(remover->platforms->Count(), 2);
        LogCapture log;
        EXPECT_EQ(c.removed, remover->RemoveOn(c.current)) << c.platforms.size();
        // A removal logs two lines, the start and the removal; otherwise only the start is logged.
        // The capture begins after the set-up, so it sees RemoveOn alone.
        EXPECT_EQ(c.removed ? 2u : 1u, LinesNaming(log, "Listed")) << c.platforms.size();
        EXPECT_NE(c.removed, VantoEngine::IsAlive(holder)) << "gone at once, not at the frame's end";
        if (VantoEngine::IsAlive(holder))
            VantoEngine::Object::DestroyImmediate(holder);
    }
    Game::PlatformRemover* remover =
        Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Twice")))->AddComponent<Game::PlatformRemover>();
    remover->AddPlatform(13);
    remover->AddPlatform(13);
    EXPECT_EQ(1, remover->platforms->Count()) << "a code stands in the list once";
}

// Started by the scene on this machine's platform code.
TEST_F(PlatformBehavioursTest, ARemoverListingThisPlatformLeavesNothingOnceTheSceneStarts)
{
    const int32_t here = static_cast<int32_t>(VantoEngine::Application::get_platform());
    VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Here"));
    holder->SetActive(false);
    holder->AddComponent<Game::PlatformRemover>()->AddPlatform(here);
    VantoEngine::GameObject* kept = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Elsewhere")));
    kept->SetActive(false);
    // One more than the running platform's code can never match it, so this object has to survive
    // on whichever machine runs the test.
    kept->AddComponent<Game::PlatformRemover>()->AddPlatform(here + 1);
    // Activated only after both lists are filled, because Start reads the list when the next frame
    // runs.
    holder->SetActive(true);
    kept->SetActive(true);
    Frame(0.02);
    EXPECT_FALSE(VantoEngine::IsAlive(holder));
    EXPECT_TRUE(VantoEngine::IsAlive(kept));
}

TEST_F(PlatformBehavioursTest, AnAdapterRunsItsBehavioursWithoutTouchAndRemovesItsObjectWhereTheyWouldNot)
{
    struct Case
    {
        const char* what;
        bool touch;
        bool keepOnPhone;
        int32_t platform;
        bool editor;
        bool removeWhenUnused;
        bool enabled;
        bool alive;
    };
    // Without touch the parts run. With touch they stop, unless keepOnPhone applies: platform 8
    // qualifies, while 11 does so only with the editor flag. Where the parts stop,
    // removeWhenUnused decides whether the object goes too, as the first and last rows show.
    const Case cases[] = {
        {"touch, removed when unused", true, false, 8, false, true, false, false},
        {"desktop, removed when unused", false, false, 13, false, true, true, true},
        {"touch, kept on the phone", true, true, 8, false, true, true, true},
        {"touch, kept on the phone, the editor", true, true, 11, true, true, true, true},
        {"touch, kept on the phone, another player", true, true, 11, false, true, false, false},
        {"touch, left in place", true, false, 8, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Adapted"));
        // The part sits on an object of its own, so its enabled state can still be read after the
        // adapter's holder is gone.
        auto* part = VantoEngine::GameObject::New(scriptrt::StringNew("Part"))->AddComponent<VantoEngine::UI::Image>();
        Keep(part->get_gameObject());
        // Starts as the opposite of the expected state, so a pass means that Adapt really set it.
        part->set_enabled(!c.enabled);
        auto* adapter = holder->AddComponent<Game::TouchAdapter>();
        // The list is used straight after AddComponent, so the adapter has to create it on
        // construction.
        adapter->desktopBehaviours->Add(part);
        adapter->removeWhenUnused = c.removeWhenUnused;
        adapter->keepOnPhone = c.keepOnPhone;
        adapter->Adapt(c.touch, c.platform, c.editor);
        EXPECT_EQ(c.enabled, part->get_enabled()) << c.what;
        // An unwanted holder is switched off at once but still exists here; it is gone only after
        // the frame. The platform remover differs in destroying its object immediately.
        EXPECT_EQ(c.alive, holder->get_activeSelf()) << c.what;
        Frame(0.02);
        EXPECT_EQ(c.alive, VantoEngine::IsAlive(holder)) << c.what;
        if (VantoEngine::IsAlive(holder))
        {
            // The adapter lives on the holder, so it may be read only in this branch. Where touch
            // and keepOnPhone keep the object, removeWhenUnused must have been cleared.
            EXPECT_FALSE(adapter->removeWhenUnused && c.keepOnPhone && c.touch) << "kept: no longer removed";
            VantoEngine::Object::DestroyImmediate(holder);
        }
    }
}

// At start the adapter asks the session whether touch input is in use, and does nothing without one.
TEST_F(PlatformBehavioursTest, AnAdapterStartsFromTheSessionsInputAndWaitsForASession)
{
    // Sets up the adapter on an inactive object, so its list and removal flag are in place before
    // Start runs. Returns the holder and the part for checking.
    const auto adapted = [this](const char* name, bool enabled)
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        holder->SetActive(false);
        auto* part =
            Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Part")))->AddComponent<VantoEngine::UI::Image>();
        part->set_enabled(enabled);
        auto* adapter = holder->AddComponent<Game::TouchAdapter>();
        adapter->desktopBehaviours->Add(part);
        adapter->removeWhenUnused = true;
        holder->SetActive(true);
        // The two frames give Start, and a removal that may follow it, time to finish.
        Frame(0.02);
        Frame(0.02);
        return std::pair{holder, part};
    };
    // The first half depends on there being no session, so it has to run before the loop creates
    // one.
    ASSERT_EQ(nullptr, Game::GameSession::GetCurrent());
    const auto [unsessioned, alone] = adapted("Unsessioned", false);
    // The part began disabled. An adapter that took a missing session for a desktop would have
    // enabled it.
    EXPECT_FALSE(alone->get_enabled());
    EXPECT_TRUE(VantoEngine::IsAlive(unsessioned));
    VantoEngine::Object::DestroyImmediate(unsessioned);

    for (const bool mouse : {true, false})
    {
        Session(mouse);
        // The part starts in the wrong state each time. With a mouse it goes from disabled to
        // enabled and the holder stays; without one it goes from enabled to disabled and the
        // holder is removed.
        const auto [holder, part] = adapted("Started", !mouse);
        EXPECT_EQ(mouse, part->get_enabled()) << mouse;
        EXPECT_EQ(mouse, VantoEngine::IsAlive(holder)) << mouse;
        if (VantoEngine::IsAlive(holder))
            VantoEngine::Object::DestroyImmediate(holder);
    }
}
} // namespace platformbehaviourstests
