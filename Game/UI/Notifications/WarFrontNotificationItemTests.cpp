// The war alert's item over a front of the war tests' world with a session in play: the countdown bar
// through the mobilisation, the end objects once it ends, the balance bars seen from the player's side,
// the notification marked done once when the player's side goes, and the result of a concluded front.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Notifications/WarFrontNotificationItem.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"

namespace warfrontnotificationitemtests
{
using Game::WarFrontNotificationItem;
using wartests::FrontState;
using wartests::War;
using wartests::WarFront;

// An even number of days, so that half the mobilisation is a whole day: 20 / 2 = 10 days give a
// fill of exactly 0.5.
constexpr int32_t kCount = 20;

class WarFrontNotificationItemTest : public warhudtestsupport::WarHudTest
{
protected:
    // m_Holder is still null after a test that builds a holder of its own, hence the check. The
    // item goes first, while the world its notification belongs to is still up.
    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_Holder))
            VantoEngine::Object::DestroyImmediate(m_Holder);
        WarHudTest::TearDown();
    }

    // Hangs the bar under m_Holder, so StartFront has to make the holder before it calls this.
    VantoEngine::UI::Image* Bar(const char* name)
    {
        return Game::Authoring::Panel(name, m_Holder->get_transform(), {0.0f, 0.0f, 100.0f, 10.0f},
                                      {1.0f, 1.0f, 1.0f, 1.0f});
    }

    // The player's war on the first nation, mobilising for kCount days from today, and the item (asleep:
    // the test refreshes it) on its alert, through the frames that find the front and the player's side.
    void StartFront()
    {
        StartWorldWithHud();
        m_War = wars->StartWar(N(1), N(0), false, true);
        m_Front = m_War->CreateLink(0);
        // With a delay of 20 and 0 extra days, a front started on day 100 ends its mobilisation on
        // day 120. The countdown test asserts this sum before it relies on it.
        m_Front->SetTransferDelay(kCount);
        m_Front->SetExtraPreparation(0);
        m_Front->Start();
        m_Start = warClock->GetDay();
        m_Notification = Game::WarNotification::New(m_War, Game::WarNotification::TypeIdFor(*m_War));
        m_Holder = Game::Authoring::RectObject("Item", nullptr);
        m_Holder->SetActive(false);
        m_Item = m_Holder->AddComponent<WarFrontNotificationItem>();
        m_Item->countdownBar = Bar("Countdown");
        m_Item->firstBalanceBar = Bar("First");
        m_Item->secondBalanceBar = Bar("Second");
        m_Item->progressObject = Game::Authoring::RectObject("Progress", m_Holder->get_transform());
        m_Item->endObjects = scriptrt::List<VantoEngine::GameObject*>::New();
        m_Item->endObjects->Add(Asleep("End"));
        m_Item->resultObjects = scriptrt::List<VantoEngine::GameObject*>::New();
        m_Item->resultObjects->Add(Asleep("Result"));
        m_Item->SetNotification(m_Notification);
        m_Item->Refresh();
        m_Item->Refresh();
        ASSERT_EQ(m_Front, m_Item->link);
        ASSERT_EQ(m_Front->GetSideOf(N(1)), m_Item->sideRecord);
    }

    // Starts the object switched off, so that finding it on later proves the item switched it on.
    VantoEngine::GameObject* Asleep(const char* name)
    {
        VantoEngine::GameObject* made = Game::Authoring::RectObject(name, m_Holder->get_transform());
        made->SetActive(false);
        return made;
    }

    // Steps one day at a time rather than jumping, so the world lives through each day. A day
    // already reached or passed leaves the clock alone.
    void DaysUntil(int32_t day)
    {
        while (warClock->GetDay() < day)
            NextDay();
    }

    // Past the mobilisation: the item shows the balance from then on.
    void PastTheEnd()
    {
        DaysUntil(m_Start + kCount);
        m_Item->Refresh();
        ASSERT_TRUE(m_Item->endReached);
    }

    // Reads the object's own switch, not its state in the hierarchy: the holder is asleep, so
    // everything below it would count as inactive whatever the item did.
    bool Shown(VantoEngine::GameObject* gameObject) const { return gameObject->get_activeSelf(); }

    // Null or 0 until StartFront fills them; m_Start is the day on which the front was started,
    // from which the tests count.
    War* m_War = nullptr;
    WarFront* m_Front = nullptr;
    int32_t m_Start = 0;
    Game::WarNotification* m_Notification = nullptr;
    VantoEngine::GameObject* m_Holder = nullptr;
    WarFrontNotificationItem* m_Item = nullptr;
};

TEST_F(WarFrontNotificationItemTest, TheCountdownFillsOverTheMobilisationAndTheEndObjectsReplaceItOnTheEndDay)
{
    StartFront();
    ASSERT_EQ(m_Start + kCount, m_Front->GetMobilisationEndDay());
    m_Item->Refresh();
    EXPECT_FLOAT_EQ(0.0f, m_Item->countdownBar->get_fillAmount());
    EXPECT_TRUE(Shown(m_Item->progressObject));

    // Day 10 of 20: the bar stands at half and neither the flag nor the end objects may have
    // changed yet.
    DaysUntil(m_Start + kCount / 2);
    m_Item->Refresh();
    EXPECT_FLOAT_EQ(0.5f, m_Item->countdownBar->get_fillAmount());
    EXPECT_FALSE(m_Item->endReached);
    EXPECT_FALSE(Shown((*m_Item->endObjects)[0]));

    // The end day itself already counts as over, so no further day is needed for the swap.
    DaysUntil(m_Start + kCount);
    m_Item->Refresh();
    EXPECT_TRUE(m_Item->endReached);
    EXPECT_TRUE(Shown((*m_Item->endObjects)[0]));
    EXPECT_FALSE(Shown(m_Item->progressObject));
    EXPECT_FALSE(Shown(m_Item->countdownBar->get_gameObject()));
}

TEST_F(WarFrontNotificationItemTest, TheBalanceFillsTheBarOfTheLeadingSideAndASpawnedSideSwapsTheBars)
{
    StartFront();
    PastTheEnd();
    Game::FrontSide* side = m_Item->sideRecord;
    struct Case
    {
        int32_t balance;
        bool spawned;
        float first, second;
    };
    // The fill is the balance over 100, so 35 gives 0.35. Unspawned, a positive balance fills the
    // first bar and a negative one the second; a spawned owner turns this round, and 0 leaves both
    // empty.
    const Case cases[] = {{-35, false, 0.0f, 0.35f},
                          {35, false, 0.35f, 0.0f},
                          {-35, true, 0.35f, 0.0f},
                          {35, true, 0.0f, 0.35f},
                          {0, false, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.balance) + (c.spawned ? " spawned" : ""));
        // The balance as the player's side sees it.
        m_Front->SetBalance(c.balance);
        // SetBalance takes the front's own sign, which may be the opposite of what this side sees.
        // Should -35 read back as 35, then 35 is stored instead and the side sees -35.
        if (m_Front->GetBalanceFor(side) != c.balance)
            m_Front->SetBalance(-c.balance);
        ASSERT_EQ(c.balance, m_Front->GetBalanceFor(side));
        side->GetOwner()->SetIsSpawned(c.spawned);
        m_Item->Refresh();
        EXPECT_FLOAT_EQ(c.first, m_Item->firstBalanceBar->get_fillAmount());
        EXPECT_FLOAT_EQ(c.second, m_Item->secondBalanceBar->get_fillAmount());
    }
    side->GetOwner()->SetIsSpawned(false);
}

TEST_F(WarFrontNotificationItemTest, ThePlayersSideGoneMarksTheNotificationDoneOnceAndStopsTheBalance)
{
    StartFront();
    PastTheEnd();
    m_Front->SetBalance(20);
    m_Item->Refresh();
    // Taken from the bars rather than worked out, because the test only asks that they stay as
    // they are.
    const float first = m_Item->firstBalanceBar->get_fillAmount();
    const float second = m_Item->secondBalanceBar->get_fillAmount();

    // Handing the record to the other nation leaves the record itself in place, but the front no
    // longer finds a side for N(1), as the next line asserts.
    m_Item->sideRecord->SetOwner(N(0));
    ASSERT_EQ(nullptr, m_Front->GetSideOf(N(1)));
    m_Item->Refresh();
    EXPECT_TRUE(m_Item->finished);
    EXPECT_TRUE(m_Notification->IsDone());

    // The mark is taken back by hand, so a second marking would show. The balance also moves from
    // 20 to -60, which would change both bars if the item still drew them.
    m_Notification->MarkDone(false);
    m_Front->SetBalance(-60);
    m_Item->Refresh();
    EXPECT_FALSE(m_Notification->IsDone()) << "marked once only";
    EXPECT_FLOAT_EQ(first, m_Item->firstBalanceBar->get_fillAmount());
    EXPECT_FLOAT_EQ(second, m_Item->secondBalanceBar->get_fillAmount());
}

TEST_F(WarFrontNotificationItemTest, AConcludedFrontShowsTheResultEvenAfterThePlayersSideIsGone)
{
    StartFront();
    PastTheEnd();
    m_Item->sideRecord->SetOwner(N(0));
    m_Item->Refresh();
    ASSERT_TRUE(m_Item->finished);
    // A refresh after finished is set: losing the side alone must not bring up the result while
    // the front is not concluded.
    m_Item->Refresh();
    EXPECT_FALSE(Shown((*m_Item->resultObjects)[0])) << "the front still fights";

    m_Front->Conclude(m_Front->GetFirstSide());
    ASSERT_EQ(FrontState::Concluded, m_Front->GetState());
    // The item has been finished since before the conclusion, so this shows that the flag does not
    // stop the result. The end objects, switched on by PastTheEnd, have to go at the same time.
    m_Item->Refresh();
    EXPECT_TRUE(Shown((*m_Item->resultObjects)[0]));
    EXPECT_FALSE(Shown((*m_Item->endObjects)[0]));
}

TEST_F(WarFrontNotificationItemTest, AWarWithoutAFrontMarksItsAlertDoneOnceAndAnotherNotificationOnlyReportsAnError)
{
    StartWorldWithHud();
    // No CreateLink follows, so the war has no front for the item to find.
    War* war = wars->StartWar(N(1), N(0), false, true);
    Game::WarNotification* notification = Game::WarNotification::New(war, Game::WarNotification::kOtherWarTypeId);
    // A local holder that TearDown does not know of, so the test destroys it itself at the end.
    VantoEngine::GameObject* holder = Game::Authoring::RectObject("Item", nullptr);
    holder->SetActive(false);
    auto* item = holder->AddComponent<WarFrontNotificationItem>();
    item->SetNotification(notification);
    item->Refresh();
    item->Refresh();
    EXPECT_TRUE(notification->IsDone());
    notification->MarkDone(false);
    item->Refresh();
    EXPECT_FALSE(notification->IsDone());

    // A plain notification is no war alert: the item must drop the one it held, and the refresh
    // after it has to get through without any war.
    item->SetNotification(Game::Notification::New(0, 1, 3));
    EXPECT_EQ(nullptr, item->warNotification);
    item->Refresh();
    VantoEngine::Object::DestroyImmediate(holder);
}
} // namespace warfrontnotificationitemtests
