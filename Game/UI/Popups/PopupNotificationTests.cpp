// An alert carrying a popup message, opened as its tray entry or icon does, on the built HUD: the message
// comes up in the popup window through the window queue, and a tap on its answer runs the message's answer
// and marks the alert done.

#include <gtest/gtest.h>

#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "UILibrary/Graphics/Text.h"

namespace popupnotificationtests
{
using screentestsupport::Utf8;

int s_Answered = 0;
void Answered()
{
    ++s_Answered;
}

class PopupNotificationTest : public hudtestsupport::HudTest
{
protected:
    // An alert carrying a one-answer message whose answer counts into s_Answered (cleared here).
    static Game::Notification* AlertWithMessage(Game::PopupMessage*& message)
    {
        s_Answered = 0;
        auto* answer = static_cast<Game::PopupAction*>(
            scriptrt::DelegateFromFunction<&Answered>(Game::PopupAction::StaticClass()));
        message = Game::PopupMessage::Make(scriptrt::StringNew("Border closed"),
                                           scriptrt::StringNew("The pass is shut."), answer, nullptr, false, false,
                                           nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        Game::Notification* alert =
            Game::Notification::New(Game::kNotificationAlert, 2, Game::Notification::kPopupTypeId);
        alert->InitWithPopup(message, 2, 30);
        return alert;
    }
};

TEST_F(PopupNotificationTest, AnOpenedAlertShowsItsMessageAndTheTappedAnswerMarksItDone)
{
    StartHud();
    Game::PopupMessage* message = nullptr;
    Game::Notification* alert = AlertWithMessage(message);

    ASSERT_TRUE(alert->Activate());
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 5, "the popup shown"));
    EXPECT_EQ(message, Popup()->GetShownMessage());
    EXPECT_EQ("Border closed", Utf8(Popup()->titleLabel->get_text()));
    EXPECT_FALSE(alert->IsExpired());

    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    EXPECT_EQ(1, s_Answered);
    EXPECT_TRUE(alert->IsExpired()) << "the manager's next sweep takes it away";
    EXPECT_FALSE(Popup()->IsShown());
}

// A double tap on the alert opens it twice before its message shows: the message comes up once and its
// answer runs once.
TEST_F(PopupNotificationTest, AnAlertOpenedTwiceShowsItsMessageOnce)
{
    StartHud();
    Game::PopupMessage* message = nullptr;
    Game::Notification* alert = AlertWithMessage(message);

    ASSERT_TRUE(alert->Activate());
    ASSERT_TRUE(alert->Activate());
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 5, "the popup shown"));
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frames(10);
    EXPECT_FALSE(Popup()->IsShown()) << "the message came up a second time";
    EXPECT_EQ(1, s_Answered);
}
} // namespace popupnotificationtests
