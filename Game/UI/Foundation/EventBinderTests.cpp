// The event binder: a tap on its button logs the click text with the main target's name only while the
// binder is enabled; the slots' names follow their objects' screen links and the objects are found again
// by those names, an empty name keeping its slot.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/EventBinder.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"

namespace eventbindertests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Each test gets a canvas of its own on a started HUD. The objects made by Linked hang below that
// canvas, beside the binder under test.
class EventBinderTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Canvas = ScreenCanvas("BinderCanvas");
    }
    // The object's name and its link key differ on purpose ("Target" against "screen.target"), so
    // a check can tell which of the two the binder took. The key is set straight on the link,
    // without any set-up by the HUD.
    GameObject* Linked(const char* name, const char* key)
    {
        GameObject* object = Game::Authoring::RectObject(name, m_Canvas->get_transform());
        object->AddComponent<Game::ScreenLink>()->key = scriptrt::StringNew(key);
        return object;
    }
    GameObject* m_Canvas = nullptr;
};

TEST_F(EventBinderTest, ATapLogsTheClickTextWithTheTargetsNameWhileTheBinderIsEnabled)
{
    VantoEngine::UI::Button* button =
        Game::Authoring::PushButton("Bound", m_Canvas->get_transform(), {100, 100, 80, 40}, {1, 1, 1, 1});
    auto* binder = button->get_gameObject()->AddComponent<Game::EventBinder>();
    binder->target = Linked("Target", "screen.target");
    binder->WriteNames();
    ASSERT_EQ("screen.target", Utf8(binder->targetName));
    // The record holds three values although only the main target is set here, so empty slots do
    // not shorten it.
    ASSERT_EQ(3u, binder->record->values->Length());
    Driver().Frame();
    {
        LogCapture log;
        Driver().Tap(button->get_gameObject());
        EXPECT_EQ(1, log.CountOf("Clicked screen.target"));
    }
    // Only the enabled flag changes between the two taps; the button, the target and the written
    // names stay as they were.
    binder->set_enabled(false);
    {
        // A fresh capture for the second tap, so that the line logged by the first is not counted
        // again.
        LogCapture log;
        Driver().Tap(button->get_gameObject());
        EXPECT_EQ(0, log.CountOf("Clicked screen.target")) << "a disabled binder hears no click";
    }
}

TEST_F(EventBinderTest, TheSlotsNamesFollowTheirLinksAndTheObjectsAreFoundAgainByThem)
{
    GameObject* holder = Game::Authoring::RectObject("Binder", m_Canvas->get_transform());
    auto* binder = holder->AddComponent<Game::EventBinder>();
    GameObject* first = Linked("First", "screen.first");
    binder->target = Linked("Main", "screen.main");
    binder->firstSlot = first;
    binder->secondSlot = Game::Authoring::RectObject("Unlinked", m_Canvas->get_transform());
    binder->WriteNames();
    EXPECT_EQ("screen.main", Utf8(binder->targetName));
    EXPECT_EQ("screen.first", Utf8(binder->firstSlotName));
    EXPECT_EQ("", Utf8(binder->secondSlotName)) << "an object without a link";

    GameObject* moved = Linked("Moved", "screen.moved");
    // The slot is emptied and only its name is given, so the object found below can have come from
    // nowhere but the name.
    binder->firstSlot = nullptr;
    binder->firstSlotName = scriptrt::StringNew("screen.moved");
    GameObject* kept = binder->secondSlot;
    // At this point the first slot has a name and no object, while the second has an object and
    // the empty name written above. One call thus covers both the search and the kept slot.
    binder->FindTargets();
    EXPECT_EQ(moved, binder->firstSlot);
    EXPECT_EQ(kept, binder->secondSlot) << "an empty name keeps its slot";
    // The target is found by its link key "screen.main", yet the object is still called "Main":
    // the key does not replace the object's name.
    EXPECT_EQ("Main", Utf8(binder->target->get_name()));
}
} // namespace eventbindertests
