// The model's popup hooks while the panel registry lives: a message the war code posts is shown by the
// popup window and stops the clock, a question of a notification action is a two-answer choice, and
// once the registry goes the hooks are unset again, so the model is headless as before.

#include <gtest/gtest.h>

#include "Game/Data/ScenarioEnding.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/Events/EventReport.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Notifications/ReportNotificationAction.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "UILibrary/Graphics/Text.h"

namespace screenhookstests
{
using VantoEngine::GameObject;

class ScreenHooksTest : public hudtestsupport::HudTest
{
};

// Posts a plain message and then a question. The first is answered before the second is posted, so
// the second wait for a shown popup cannot be met by the first one.
TEST_F(ScreenHooksTest, TheModelsMessagesReachThePopupWindowWhileTheRegistryLives)
{
    StartHud();
    ASSERT_NE(nullptr, Game::WarManager::Screens.showMessage);
    Game::WarManager::Screens.showMessage(scriptrt::StringNew("War"), scriptrt::StringNew("Text"), 0, 1);
    // The popup need not be up as soon as the hook returns, so the driver runs until it is. The
    // assertion ends the test here if it never comes, before any label is read.
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the war message shown"));
    EXPECT_EQ("War", scriptrt::StringToUTF8(Popup()->titleLabel->get_text()));
    EXPECT_TRUE(Clock()->IsPaused()) << "the model's messages stop the clock";
    Popup()->ChooseFirst();
    // Answering must release the pause as well as close the popup; a clock left stopped fails
    // here.
    EXPECT_FALSE(Clock()->IsPaused());

    // A plain base action is enough, since only the two-answer layout and the closing of the popup
    // are checked, not what the answer does.
    auto* asker = static_cast<Game::NotificationAction*>(scriptrt::ObjectNew(Game::NotificationAction::StaticClass()));
    Game::PopupScreens::Hooks.showChoice(scriptrt::StringNew("Q"), scriptrt::StringNew("Sure?"), 0, true, asker);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the question shown"));
    EXPECT_TRUE(Popup()->IsChoiceShown());
    Popup()->ChooseSecond();
    EXPECT_FALSE(Popup()->IsShown());
}

// Reads hooks of several families before and after the registry goes. The checks before matter as
// much as those after: a hook that was never installed would also be null at the end.
TEST_F(ScreenHooksTest, TheHooksGoWithTheRegistry)
{
    StartHud();
    EXPECT_NE(nullptr, Game::PopupScreens::Hooks.showMessage);
    EXPECT_NE(nullptr, Game::WarManager::Screens.showDeclaredOnPlayer);
    EXPECT_NE(nullptr, Game::BlocManager::Screens.showChoice);
    EXPECT_NE(nullptr, Game::ResolutionManager::Screens.showMessage);
    EXPECT_NE(nullptr, Game::ItemRegistry::Screens.showMessage);
    EXPECT_NE(nullptr, Game::ScenarioEventManager::Screens.showEvent);
    EXPECT_NE(nullptr, Game::EventReport::Screens.refreshPanel);
    EXPECT_NE(nullptr, Game::WarManager::Screens.showPeaceOffer);
    EXPECT_NE(nullptr, Game::WarManager::Screens.showPeaceAnswer);
    EXPECT_NE(nullptr, Game::WarManager::Screens.handReleasedNations);
    EXPECT_NE(nullptr, Game::ReportNotificationAction::Screens.showReport);
    EXPECT_NE(nullptr, Game::ScenarioEnding::Screens.showResult);
    // Destroying the HUD takes the panel registry with it, which clears the hooks. The hook tables
    // are static members of the model's classes, so they can still be read afterwards.
    m_Hud.Destroy();
    EXPECT_EQ(nullptr, Game::ScenarioEnding::Screens.showResult);
    EXPECT_EQ(nullptr, Game::ReportNotificationAction::Screens.showReport);
    EXPECT_EQ(nullptr, Game::WarManager::Screens.handReleasedNations);
    EXPECT_EQ(nullptr, Game::WarManager::Screens.showPeaceOffer);
    EXPECT_EQ(nullptr, Game::WarManager::Screens.showPeaceAnswer);
    EXPECT_EQ(nullptr, Game::PopupScreens::Hooks.showMessage);
    EXPECT_EQ(nullptr, Game::PopupScreens::Hooks.showChoice);
    EXPECT_EQ(nullptr, Game::WarManager::Screens.showMessage);
    EXPECT_EQ(nullptr, Game::WarManager::Screens.showDeclaredOnPlayer);
    EXPECT_EQ(nullptr, Game::BlocManager::Screens.showMessage);
    EXPECT_EQ(nullptr, Game::ItemRegistry::Screens.showMessage);
    EXPECT_EQ(nullptr, Game::ScenarioEventManager::Screens.showEvent);
    EXPECT_EQ(nullptr, Game::EventReport::Screens.refreshPanel);
}
// The player's war events play the war's playlist once; the end of its last front gives the game's
// back, but not while the war window holds the war's.
TEST_F(ScreenHooksTest, TheWarsMusicHooksSwitchThePlaylistsAndTheGamesWaitsForTheWarWindow)
{
    StartHud();
    soundtestsupport::SoundRig sounds;
    Game::FloatSettings* settings = sounds.Wake();
    // The session gets the same settings object that the test keeps, so the music flag switched
    // below is the one found through the session.
    m_Session->SetFloatSettings(settings);
    // A reference, not a copy, so the last check sees the table as it is after the registry has
    // gone.
    Game::WarScreens& hooks = Game::WarManager::Screens;
    ASSERT_NE(nullptr, hooks.playWarPlaylist);
    hooks.playWarPlaylist();
    EXPECT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist());
    // The war's playlist is already the current one, and this hook must leave it so.
    hooks.startWarMusic();
    EXPECT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist());
    // The same hook is called twice with only this flag changed: while it is off the war's
    // playlist stays, and once it is on the game's comes back. That ties the difference to the
    // flag alone.
    settings->SetNormalMusicAllowed(false);
    hooks.startGameMusic();
    EXPECT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist()) << "the war window holds the war's";
    settings->SetNormalMusicAllowed(true);
    hooks.startGameMusic();
    EXPECT_EQ(soundtestsupport::kGamePlaylist, sounds.CurrentPlaylist());
    // Takes the rig's settings off the session before the HUD is torn down and the rig goes out of
    // scope.
    m_Session->SetFloatSettings(nullptr);
    m_Hud.Destroy();
    EXPECT_EQ(nullptr, hooks.startGameMusic) << "the hooks go with the registry";
    soundtestsupport::ForgetVolumes();
}

TEST_F(ScreenHooksTest, ABlocProposalIsAChoiceOnThePopupAndTheTappedAnswerReachesTheBlocs)
{
    StartHud();
    auto* blocs = Keep(GameObject::New(scriptrt::StringNew("Blocs")))->AddComponent<Game::BlocManager>();
    // Sets the number that the last check adds to the clock's day: a refusal on day 12 makes the
    // proposer ready again on day 42.
    blocs->proposalCooldownDays = 30;
    Game::Nation* proposer = Nation("Proposer");
    Game::ProposalAnswer* answer = Game::ProposalAnswer::New(proposer, Nation("Player"), blocs);
    ASSERT_NE(nullptr, Game::BlocManager::Screens.showChoice);
    // The title carries a literal {0} to show that the hook passes the text on as given, without
    // formatting it.
    Game::BlocManager::Screens.showChoice(scriptrt::StringNew("North {0}"), scriptrt::StringNew("Join us?"),
                                          Game::BlocManager::kProposalStyle, Game::BlocManager::kPopupFlag, answer);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the proposal shown"));
    EXPECT_TRUE(Popup()->IsChoiceShown());
    EXPECT_EQ("North {0}", scriptrt::StringToUTF8(Popup()->titleLabel->get_text()));
    // Tapping by path goes through the button on the built canvas, so its wiring is tested too,
    // which a direct call to ChooseSecond would skip. The second option is the refusal.
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/Second");
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(Clock()->GetDay() + 30, proposer->GetBlocReadyDay()) << "the refusal starts the proposer's cooldown";
}
// The item screens' capital message and a finished building's popup carry their button only with a
// caption and the failure notice the entry's icon; tapping the button closes the popup (the camera move it runs is the
// model's), also when the popup names no province.
TEST_F(ScreenHooksTest, ACapitalMessageAndABuildingsPopupShowTheirButtonOnlyWithACaption)
{
    StartHud();
    ASSERT_NE(nullptr, Game::ItemRegistry::Screens.showCapitalMessage);
    ASSERT_NE(nullptr, Game::BuildingDefinition::Screens.showCompletion);
    // One sprite serves as the icon throughout, so comparing pointers shows that the popup
    // displays the very picture it was handed.
    VantoEngine::Sprite* entryIcon = Game::Authoring::HudBuilder::FlatSprite();
    Game::ItemRegistry::Screens.showCapitalMessage(scriptrt::StringNew("Failed"), scriptrt::StringNew("Text"),
                                                   entryIcon, scriptrt::StringNew("Show"), Nation("Actor"));
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the failure notice shown"));
    EXPECT_TRUE(Popup()->pictureArea->get_activeSelf()) << "the entry's icon";
    EXPECT_EQ(entryIcon, Popup()->picture->get_sprite());
    ASSERT_TRUE(Popup()->extraButtonArea->get_activeSelf());
    EXPECT_EQ("Show", scriptrt::StringToUTF8(Popup()->extraButtonLabel->get_text()));
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/ExtraArea/Extra");
    EXPECT_FALSE(Popup()->IsShown());

    // The same popup is used again, now with neither icon nor caption, so the picture and the
    // button left from the first notice must be hidden again.
    Game::ItemRegistry::Screens.showCapitalMessage(scriptrt::StringNew("Failed"), scriptrt::StringNew("Text"), nullptr,
                                                   nullptr, Nation("Actor"));
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the actor's notice shown"));
    EXPECT_FALSE(Popup()->extraButtonArea->get_activeSelf());
    EXPECT_FALSE(Popup()->pictureArea->get_activeSelf()) << "no icon, no picture";
    // Without an extra button the notice is closed by its first option. It has to be down before
    // the next message, or the next wait would end at once on the old popup.
    Popup()->ChooseFirst();

    // An item message shows the picture it is given (a secondary action's result shows the entry's icon).
    Game::ItemRegistry::Screens.showMessage(scriptrt::StringNew("Result"), scriptrt::StringNew("Text"), nullptr,
                                            entryIcon, nullptr, nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the result shown"));
    EXPECT_EQ(entryIcon, Popup()->picture->get_sprite());
    Popup()->ChooseFirst();

    // The final null is the missing province. The caption alone decides that the button shows, and
    // its tap must still close the popup with nowhere to go.
    Game::BuildingDefinition::Screens.showCompletion(scriptrt::StringNew("Built"), scriptrt::StringNew("Mill"), nullptr,
                                                     scriptrt::StringNew("Show"), nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the building popup shown"));
    EXPECT_TRUE(Popup()->extraButtonArea->get_activeSelf());
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/ExtraArea/Extra");
    EXPECT_FALSE(Popup()->IsShown());
}

// The failure notice's button, tapped on the real popup over the map, glides the camera to the acting
// nation's capital; once that nation has left the world the button only closes the popup.
class ScreenHooksMapTest : public mapviewtestsupport::MapViewTest
{
protected:
    // Posts the notice with a caption and taps its extra button, which runs the button's action
    // for the actor. A failed ASSERT_TRUE leaves only this helper, not the test that called it, so
    // the caller's checks still run.
    void ShowNotice(Game::Nation* actor)
    {
        Game::ItemRegistry::Screens.showCapitalMessage(scriptrt::StringNew("Failed"), scriptrt::StringNew("Text"),
                                                       nullptr, scriptrt::StringNew("Show"), actor);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 3, "the failure notice shown"));
        m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/ExtraArea/Extra");
        EXPECT_FALSE(Popup()->IsShown());
    }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
};

// Follows two nations through the same button: one still alive at the tap, and one destroyed
// between the posting and the tap.
TEST_F(ScreenHooksMapTest, TheFailureNoticesButtonGoesToTheActorsCapitalWhileTheActorLives)
{
    BuildMap(true, false, true);
    ASSERT_NE(nullptr, Game::ItemRegistry::Screens.showCapitalMessage);
    Game::Nation* actor = Nation("Actor");
    actor->SetCapitalView(View(1, 2));
    ShowNotice(actor);
    // The tap only starts the movement, so the test compares the glide's destination with the
    // capital's anchor instead of waiting for the camera to arrive.
    EXPECT_TRUE(Camera()->IsGliding());
    EXPECT_EQ(View(1, 2)->GetAnchorPosition().x, Camera()->GetDestination().x);
    EXPECT_EQ(View(1, 2)->GetAnchorPosition().z, Camera()->GetDestination().z);

    Game::Nation* gone = Nation("Gone");
    // The second capital lies on another view than the first, so a camera sent there would be
    // given a new destination.
    gone->SetCapitalView(View(2, 3));
    // Posted directly instead of through ShowNotice, which taps at once; the nation has to
    // disappear while the popup is still open.
    Game::ItemRegistry::Screens.showCapitalMessage(scriptrt::StringNew("Failed"), scriptrt::StringNew("Text"), nullptr,
                                                   scriptrt::StringNew("Show"), gone);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 3, "the second notice shown"));
    // Destroys the object immediately instead of leaving it for later, so the button's action
    // already finds its target gone when the tap comes.
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/ExtraArea/Extra");
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(View(1, 2)->GetAnchorPosition().x, Camera()->GetDestination().x) << "the camera stays on its way";
}
} // namespace screenhookstests
