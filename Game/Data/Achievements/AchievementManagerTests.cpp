// Checking a list of achievements: a check that adds achievements to the list being walked has them
// checked in the same walk, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Achievements/AchievementService.h"
#include "Game/Data/Platform/GameServicesTestSupport.h"
#include "Game/GameTestSupport.h"

namespace
{
// Ids in the order IsMet was asked for them. Shared by the tests of this file, so TearDown empties
// it.
std::vector<std::string> s_AchievementsChecked;

// Records each check; the first check of a growing achievement appends two more to the walked list.
class GrowingAchievement final : public Game::Achievement
{
    SCRIPTRT_MANAGED_CLASS(GrowingAchievement)
public:
    static GrowingAchievement* New(const char* id, Game::GameList<Game::Achievement*>* grows)
    {
        auto* made = static_cast<GrowingAchievement*>(scriptrt::ObjectNew(StaticClass()));
        made->id = scriptrt::StringNew(id);
        made->grows = grows;
        return made;
    }

    // Skips the base conditions, so the walk can be tested without a session, a scenario or a
    // living player nation.
    bool CanCheck(Game::Nation*, Game::AchievementManager*, Game::GameSession*) override { return true; }
    bool IsMet(Game::Nation*, Game::AchievementManager*, Game::GameSession*) override
    {
        // Written before the list grows, so the growing achievement's own id stands ahead of those
        // it adds.
        s_AchievementsChecked.push_back(scriptrt::StringToUTF8(id));
        if (grows != nullptr)
        {
            Game::GameList<Game::Achievement*>* list = grows;
            // Cleared before the appends so that a second check of this achievement would not grow
            // the list again. The added ones get a null list and never grow it themselves.
            grows = nullptr;
            list->push_back(New("added 1", nullptr));
            list->push_back(New("added 2", nullptr));
        }
        // Never met, so Check does not go on to Unlock and the walk leaves no reports behind.
        return false;
    }

    Game::GameList<Game::Achievement*>* grows = nullptr;
};
} // namespace

SCRIPTRT_CLASS(GrowingAchievement, "Game.dll", "GameTests", "GrowingAchievement", Game::Achievement) {}

namespace
{
class AchievementManagerTest : public gametestsupport::GameEngineTest
{
protected:
    void TearDown() override
    {
        s_AchievementsChecked.clear();
        gametestsupport::GameEngineTest::TearDown();
    }
};

TEST_F(AchievementManagerTest, CheckEachAlsoChecksTheAchievementsAddedDuringTheWalk)
{
    auto* manager =
        static_cast<Game::AchievementManager*>(MakeBehaviour(Game::AchievementManager::StaticClass()).GetInstance());
    Game::GameList<Game::Achievement*> list;
    // The achievement holds the address of the very list that CheckEach walks, which is what makes
    // the list change under the loop.
    list.push_back(GrowingAchievement::New("first", &list));
    list.push_back(GrowingAchievement::New("second", nullptr));
    // At index 0 the list grows from two entries to four. The loop reads the size again, so it
    // goes on through indexes 2 and 3 after "second".
    manager->CheckEach(list);
    EXPECT_EQ((std::vector<std::string>{"first", "second", "added 1", "added 2"}), s_AchievementsChecked);

    s_AchievementsChecked.clear();
    manager->CheckEach(Game::GameList<Game::Achievement*>());
    EXPECT_TRUE(s_AchievementsChecked.empty()) << "an empty list checks nothing";
}

// Its IsMet returns false like any GrowingAchievement's; the tests call Unlock directly, which
// does not ask for the condition.
Game::Achievement* MetAchievement(const char* id)
{
    return GrowingAchievement::New(id, nullptr);
}

TEST_F(AchievementManagerTest, AnUnlockIsReportedOnceAndReachesThePlatformsServiceWhileItIsConnected)
{
    // States 0 and 1 get no service, so the same steps record no calls. The iPhone state passes a
    // completion of 100, which appears in the recorded text; the Android state's unlock is
    // recorded without a percentage.
    const struct
    {
        int32_t platform;
        std::vector<std::string> calls; // after the start, an unlock, a second unlock, show and reset
    } cases[] = {
        {0, {}},
        {1, {}},
        {Game::AchievementManager::kPlatformStateIPhone,
         {"unlock first 100.000000", "show achievements", "reset achievements"}},
        {Game::AchievementManager::kPlatformStateAndroid, {"unlock first", "show achievements", "reset achievements"}},
    };
    for (const auto& c : cases)
    {
        // Made anew for each case, so the calls compared below belong to that case alone.
        gameservicestestsupport::RecordingGameServices services;
        auto* manager = static_cast<Game::AchievementManager*>(
            MakeBehaviour(Game::AchievementManager::StaticClass()).GetInstance());
        // Called with the case's state rather than through Start, so the result does not depend on
        // the platform the tests run on.
        manager->StartService(c.platform);
        EXPECT_EQ(c.calls.empty(), manager->GetService() == nullptr) << c.platform;
        Game::Achievement* first = MetAchievement("first");
        first->Unlock(manager);
        // The first call has set `unlocked`, so this one returns before the report: one service
        // call and one reported entry are expected.
        first->Unlock(manager);
        EXPECT_TRUE(first->unlocked);
        manager->ShowAchievements();
        manager->ResetAchievements();
        // No "sign in" is expected in any case, because the recorder is connected here and SignIn
        // then only logs.
        EXPECT_EQ(c.calls, services.calls) << c.platform;
        EXPECT_EQ(1, std::count(manager->GetReported().begin(), manager->GetReported().end(), first)) << c.platform;
    }
}

TEST_F(AchievementManagerTest, WithoutAConnectionAnUnlockStillCountsAndShowingSignsIn)
{
    gameservicestestsupport::RecordingGameServices services;
    // Has to be set before StartService, since the service tries to sign in while it is being
    // made.
    services.connected = false;
    auto* manager =
        static_cast<Game::AchievementManager*>(MakeBehaviour(Game::AchievementManager::StaticClass()).GetInstance());
    manager->StartService(Game::AchievementManager::kPlatformStateAndroid);
    EXPECT_EQ((std::vector<std::string>{"sign in"}), services.calls) << "the service signs in when made";
    Game::Achievement* first = MetAchievement("first");
    first->Unlock(manager);
    // The flag belongs to the manager's side of the unlock and is set even though the service
    // passes nothing on.
    EXPECT_TRUE(first->unlocked);
    manager->ResetAchievements();
    manager->ShowAchievements();
    // One sign-in comes from the start and one from showing; the unlock and the reset add no call
    // while disconnected.
    EXPECT_EQ((std::vector<std::string>{"sign in", "sign in"}), services.calls);
}
// A scene that sets no record for a single slot still gets a plain achievement there, listed among
// every achievement in slot order: a slot left empty could never be earned.
TEST_F(AchievementManagerTest, EverySingleSlotHoldsAPlainAchievementInTheWholeListAfterWakeUp)
{
    auto* manager =
        static_cast<Game::AchievementManager*>(MakeBehaviour(Game::AchievementManager::StaticClass()).GetInstance());
    // Must follow the order in which BuildAllList takes the single slots, because the loop below
    // compares index by index.
    const std::vector<Game::Achievement*> singles = {manager->warOutcomeCrushed,
                                                     manager->warOutcomeReinforced,
                                                     manager->conquest,
                                                     manager->levelChanged,
                                                     manager->levelRaised,
                                                     manager->resolutionPassed,
                                                     manager->secessionSuppressed,
                                                     manager->warAction,
                                                     manager->rankingReward,
                                                     manager->contestWon,
                                                     manager->secondaryAction,
                                                     manager->counterSucceeded};
    // The list slots hold new, empty lists here, so the whole list is exactly the singles. An
    // ASSERT, because the loop indexes GetAll by this size.
    ASSERT_EQ(singles.size(), manager->GetAll().size());
    for (size_t i = 0; i < singles.size(); ++i)
    {
        ASSERT_NE(nullptr, singles[i]) << "slot " << i;
        EXPECT_EQ(singles[i], manager->GetAll()[i]) << "slot " << i;
    }
}
} // namespace
