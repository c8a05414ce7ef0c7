/*
 * Calls ShowHint at three stages: without a game, with the sample game set to preparing, and with
 * it set to playing. The first two must return null; the third returns the queued message, whose
 * title, text and pause flag are read from it directly.
 */
#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Popups/PlayHintPopup.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace playhintpopuptests
{
using screentestsupport::Utf8;

class PlayHintPopupTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    Game::PlayHintPopup* MakeHint()
    {
        return Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Hint")))->AddComponent<Game::PlayHintPopup>();
    }
};

TEST_F(PlayHintPopupTest, TheHintWaitsUntilPlayHasStartedThenShowsItsTextsOnce)
{
    Game::PlayHintPopup* hint = MakeHint();
    EXPECT_EQ(hint->ShowHint(), nullptr) << "no game yet";
    StartSample();
    // Set by hand, so that a session exists and only its state can hold the hint back.
    Session()->SetGameState(Game::GameSession::kStatePreparing);
    EXPECT_EQ(hint->ShowHint(), nullptr) << "a game still being prepared";
    Session()->SetGameState(Game::GameSession::kStatePlaying);
    Game::PopupMessage* shown = hint->ShowHint();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Utf8(shown->GetTitle()), "A tip");
    EXPECT_NE(Utf8(shown->GetText()).find("Tap a province"), std::string::npos);
    EXPECT_TRUE(shown->GetPausesGame());
    // ShowHint only queues the message, so the window comes up in a later frame and has to be
    // waited for.
    Until([this] { return Panels()->GetPopupWindow() != nullptr && Panels()->GetPopupWindow()->IsShown(); },
          "the hint shown");
}
} // namespace playhintpopuptests
