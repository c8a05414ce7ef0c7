// The HUD icon of the player's bloc policy being established, through the built HUD over the bloc screens'
// world (policies of 20 days): the icon the strip makes when a policy starts, its fill and tooltip, the
// last day that ends its notice, the question its tap asks and the cancellation its first answer makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Notifications/ActiveTemplateIds.h"
#include "Game/Rules/Notifications/BlocProjectNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Blocs/BlocPolicyRow.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Notifications/BlocPolicyNotificationIcon.h"
#include "Game/UI/Notifications/NotificationIconStrip.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace blocpolicynotificationicontests
{
using screentestsupport::Utf8;

constexpr const char* kStrip = "HudCanvas/NotificationIcons";
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

// Runs the icon in the built HUD with a text table of three keys. m_Updated lists the behaviours
// that the frames update; the strip, the notification manager and the icon are added to it by
// hand, so an icon that is not listed does not refresh.
class BlocPolicyNotificationIconTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    void SetUp() override
    {
        BlocScreenTest::SetUp();
        // The frames update the strip's icon while it lives: once destroyed it leaves their list.
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>(
            [this]
            {
                // Checked before the frame runs: m_IconNative is a raw native pointer, and the
                // frame would still update it after its object was destroyed. The managed
                // m_IconObject can be asked whether it is alive.
                if (m_IconObject != nullptr && !VantoEngine::IsAlive(m_IconObject))
                {
                    m_Updated.erase(std::remove(m_Updated.begin(), m_Updated.end(), m_IconNative), m_Updated.end());
                    // Cleared so that the removal runs once for an icon.
                    m_IconObject = nullptr;
                }
                Frame(0.02);
            },
            *m_Input, warhudtestsupport::kWidth, warhudtestsupport::kHeight);
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false); // not woken: it loads no language
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        // The line break splits the tooltip's kind text in two, the policy's name filling the
        // second line.
        table->texts->Add(scriptrt::StringNew(Game::Keys::kBlocPolicyIconKey), scriptrt::StringNew("Making\n{0}"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kBlocPolicyIconDaysKey), scriptrt::StringNew("days"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kBlocPolicyIconCancelQuestionKey),
                          scriptrt::StringNew("Drop {0}?"));
        // The instance is shared by the whole program, so the one before is kept for TearDown to
        // put back.
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
        // The table is in place before a policy can start, because an icon looks up its days
        // caption in Setup and then keeps it.
        StartBlocWorld(2);
        m_Updated.push_back(static_cast<::NovaBehaviour*>(Strip()->GetNativePtr()));
        m_Driver->Frames(1);
    }

    void BeforeHudBuilt() override
    {
        BlocScreenTest::BeforeHudBuilt();
        auto& manager = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        Game::GameSession::GetCurrent()->SetNotifications(
            static_cast<Game::NotificationManager*>(manager.GetInstance()));
        // The same frames update the manager, the strip and the icon, so Frames(n) moves all of
        // them on together.
        m_Updated.push_back(&manager);
    }

    void TearDown() override
    {
        // Put back before the table's object is destroyed, so that the shared instance does not
        // point at a dead table.
        Game::TextTable::SetInstance(m_PreviousTexts);
        BlocScreenTest::TearDown();
        if (VantoEngine::IsAlive(m_Texts))
            VantoEngine::Object::DestroyImmediate(m_Texts);
    }

    static Game::NotificationIconStrip* Strip()
    {
        return Game::Testing::ScreenDriver::Find(kStrip)->GetComponent<Game::NotificationIconStrip>();
    }
    // The strip's only icon, updated by the frames from now on.
    Game::BlocPolicyNotificationIcon* OnlyIcon()
    {
        const auto& icons = Strip()->GetIcons();
        // No icon, several icons or one of another kind all give null, which the tests stop at
        // with ASSERT_NE.
        auto* icon = icons.size() == 1 ? dynamic_cast<Game::BlocPolicyNotificationIcon*>(icons[0]) : nullptr;
        if (icon != nullptr)
        {
            // Call this once for an icon: a second call would list it twice. It also overwrites
            // the remembered icon, so an older one has to be off the list first.
            m_IconNative = static_cast<::NovaBehaviour*>(icon->GetNativePtr());
            m_IconObject = icon->get_gameObject();
            m_Updated.push_back(m_IconNative);
        }
        return icon;
    }
    // The player starts the policy, as the bloc window's action does.
    Game::BlocPolicyNotificationIcon* StartRoads()
    {
        // The policy is idle here, so the toggle starts it; on a running one the same call would
        // cancel it.
        blocs->ToggleProject(roads);
        // Gives the strip time to turn the new notice into an icon before OnlyIcon counts them.
        m_Driver->Frames(2);
        return OnlyIcon();
    }
    static std::vector<std::string> Tooltip(Game::NotificationIcon* icon)
    {
        EXPECT_TRUE(icon->FillTooltip());
        return screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance());
    }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }

    ::NovaBehaviour* m_IconNative = nullptr;
    VantoEngine::GameObject* m_IconObject = nullptr;
    Game::TextTable* m_PreviousTexts = nullptr;
    VantoEngine::GameObject* m_Texts = nullptr;
};

TEST_F(BlocPolicyNotificationIconTest, TheIconFillsWithTheDaysPassedAndItsTooltipNamesThePolicyAndTheDaysLeft)
{
    Game::BlocPolicyNotificationIcon* icon = StartRoads();
    ASSERT_NE(nullptr, icon);
    // StartRoads lists the icon only after its own frames, so this is the first frame that updates
    // it.
    m_Driver->Frames(1);
    EXPECT_FLOAT_EQ(0.0f, icon->GetProgress());
    Days(5);
    m_Driver->Frames(1);
    EXPECT_FLOAT_EQ(0.25f, icon->GetProgress()) << "15 of 20 days left";
    // The first two lines are the kind text split at its line break, the third the days left with
    // the caption.
    EXPECT_EQ((std::vector<std::string>{"Making", "roads", "15: days"}), Tooltip(icon));
}

TEST_F(BlocPolicyNotificationIconTest, OnTheLastDayTheNoticeIsDoneTheIconGoesAndThePolicyIsInForce)
{
    Game::BlocPolicyNotificationIcon* icon = StartRoads();
    ASSERT_NE(nullptr, icon);
    // The notice and the object are taken now, since the icon itself is gone when they are
    // checked.
    Game::Notification* notice = icon->GetNotification();
    VantoEngine::GameObject* object = icon->get_gameObject();
    // One day of the 20 is left, which is still above zero, so the notice must stay open.
    Days(19);
    m_Driver->Frames(2);
    EXPECT_FALSE(notice->IsDone());
    Days(1);
    // More than one frame, as the notice has to be done before the strip drops its icon and the
    // object is destroyed.
    m_Driver->Frames(3);
    EXPECT_TRUE(notice->IsDone());
    EXPECT_EQ(Game::BlocProject::kStateCompleted, roads->state);
    EXPECT_TRUE(Strip()->GetIcons().empty());
    EXPECT_FALSE(VantoEngine::IsAlive(object));
}

// A load brings the notice back from the saved record: the old game's icon goes and the strip shows a new
// one for the policy under way, at the fill its days give.
TEST_F(BlocPolicyNotificationIconTest, ALoadedGamesPolicyNoticeBringsItsIconBackAtItsProgress)
{
    Game::BlocPolicyNotificationIcon* icon = StartRoads();
    ASSERT_NE(nullptr, icon);
    Game::Notification* before = icon->GetNotification();
    VantoEngine::GameObject* old = icon->get_gameObject();
    Days(5);
    m_Driver->Frames(1);
    auto* manager = Game::GameSession::GetCurrent()->GetNotifications();
    // The notices make a round trip through bytes in memory. The policy is not part of it: the
    // same manager keeps it running with 15 days left, hence the fill of 0.25 at the end.
    Game::BinaryWriter writer;
    manager->WriteActiveTemplates(writer);
    Game::BinaryReader reader(writer.Bytes());
    Game::ActiveTemplateIds* saved = Game::NotificationManager::ReadActiveTemplates(reader);
    ASSERT_NE(nullptr, saved);

    manager->RestoreActiveTemplates(*saved, blocs);
    // The old icon has to go first: OnlyIcon accepts a single icon and would overwrite the pointer
    // by which the driver takes the old one off its list.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !VantoEngine::IsAlive(old); }, 10, "the old icon gone"));
    // The driver looks for a dead icon at the start of a frame, so this frame is the one that
    // surely takes the old icon off the list.
    m_Driver->Frames(1);
    Game::BlocPolicyNotificationIcon* loaded = OnlyIcon();
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(before, loaded->GetNotification());
    // The new icon was listed just now and needs a frame to work out its fill.
    m_Driver->Frames(1);
    EXPECT_FLOAT_EQ(0.25f, loaded->GetProgress());
}

// Cancelled elsewhere before the next sweep: the icon's tap runs only the notice's action and asks
// nothing, and it has no tooltip of its own.
TEST_F(BlocPolicyNotificationIconTest, WithNoPolicyInProgressTheTapAsksNothingAndTheTooltipIsNotFilled)
{
    // No policy was started, so the strip has no icon to use; one is made from the strip's own
    // prefab.
    Game::BlocPolicyNotificationIcon* prefab = nullptr;
    for (int32_t i = 0; i < Strip()->iconPrefabs->Count() && prefab == nullptr; ++i)
        prefab = dynamic_cast<Game::BlocPolicyNotificationIcon*>((*Strip()->iconPrefabs)[i]);
    ASSERT_NE(nullptr, prefab);
    auto* icon = static_cast<Game::BlocPolicyNotificationIcon*>(VantoEngine::Object::Instantiate(prefab));
    // The notice names a policy that is idle, so GetPolicy finds none in progress.
    icon->Setup(Game::BlocProjectNotification::New(roads));
    EXPECT_FALSE(icon->FillTooltip());
    icon->Click();
    // Leaves a popup time to appear, so that its absence means something.
    m_Driver->Frames(10);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(Game::BlocProject::kStateIdle, roads->state);
    // The strip does not know this icon, so the test destroys it itself.
    VantoEngine::Object::DestroyImmediate(icon->get_gameObject());
}

TEST_F(BlocPolicyNotificationIconTest, ConfirmingTheQuestionCancelsThePolicyAndTheBlocWindowOffersToStartItAgain)
{
    Game::BlocPolicyNotificationIcon* icon = StartRoads();
    ASSERT_NE(nullptr, icon);
    Days(5);
    m_Driver->Frames(2);
    m_Driver->Tap(icon->get_gameObject());
    // The popup need not be up in the frame of the tap, so the test waits up to a limit.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 30, "the question"));
    // The question goes to the popup's title and the bare name to its text.
    EXPECT_EQ("Drop roads?", Utf8(Popup()->titleLabel->get_text()));
    EXPECT_EQ("roads", Utf8(Popup()->textLabel->get_text()));
    EXPECT_EQ(Game::BlocProject::kStateRunning, roads->state) << "asking changes nothing";
    m_Driver->Tap(kPopupFirst);
    // Lets the answer cancel the policy, the notice end and the strip drop the icon.
    m_Driver->Frames(3);
    EXPECT_EQ(Game::BlocProject::kStateIdle, roads->state);
    EXPECT_EQ(nullptr, blocs->GetProjectInProgress());
    EXPECT_TRUE(Strip()->GetIcons().empty()) << "the cancelled policy's notice is done";

    auto* window = static_cast<Game::BlocWindow*>(m_Hud.panels->GetBlocWindow());
    window->SetBloc(N(1)->GetBloc());
    window->Show();
    m_Driver->Frames(2);
    ASSERT_EQ(roads, window->GetSelectedRow()->GetPolicy());
    // The label reads as the key itself, because the fixture's table holds no text for it.
    EXPECT_EQ(Game::Keys::kBlocPolicyStartKey, Utf8(window->actionLabel->get_text()));
}
} // namespace blocpolicynotificationicontests
