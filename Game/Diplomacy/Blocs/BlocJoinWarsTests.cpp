// The wars of a nation that joins a bloc: taken over by a player leader, ended by a computer bloc,
// the war-choice panel of a member losing to the player with its two answers, the wars the founders
// and a new member share, and the war term of the membership score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/WarChoice.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace blocjoinwarstests
{
using Game::Bloc;
using Game::BlocManager;
using Game::War;
using Game::WarChoice;
using Game::WarFront;
using nationtestsupport::Utf8;

// What the screens were asked to show.
struct JoinWarsShown
{
    std::vector<WarChoice*> choices;
    std::vector<std::string> choiceTexts;
    std::vector<std::pair<std::string, int32_t>> messages; // text, style
};
JoinWarsShown s_JoinWarsShown;

class BlocJoinWarsTest : public wartests::WarTest
{
protected:
    // n0 the player, n1 the nation that joins, n2 to n4 others; a notification manager for the notices.
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(5);
        N(0)->SetIsPlayer(true);
        notifications = static_cast<Game::NotificationManager*>(
            Make(Game::NotificationManager::StaticClass(), true, "Notifications").GetInstance());
        Game::SessionlessModuleWorld world{nullptr, nullptr, registry, N(0), nullptr, relations, blocs, wars};
        world.notifications = notifications;
        Game::SetSessionlessModuleWorld(world);
        s_JoinWarsShown = {};
        BlocManager::Screens.openWarChoice = [](WarChoice* choice, scriptrt::String* text, scriptrt::String* detail)
        {
            s_JoinWarsShown.choices.push_back(choice);
            s_JoinWarsShown.choiceTexts.push_back(Utf8(text) + " | " + Utf8(detail));
        };
        BlocManager::Screens.showMessage =
            [](scriptrt::String*, scriptrt::String* text, int32_t style, int32_t, VantoEngine::Object*)
        { s_JoinWarsShown.messages.emplace_back(Utf8(text), style); };
    }

    void TearDown() override
    {
        N(0)->SetIsPlayer(false);
        BlocManager::Screens = {};
        s_JoinWarsShown = {};
        Game::SetSessionlessModuleWorld({});
        WarTest::TearDown();
    }

    // A war of the two with a front on which the first stands at `balance` (positive: ahead).
    War* LinkedWar(int32_t attacker, int32_t defender, int32_t balance)
    {
        War* war = wars->StartWar(N(attacker), N(defender), false, true);
        EXPECT_NE(nullptr, war);
        WarFront* front = war->CreateLink(0);
        front->SetBalance(front->GetSideOf(N(attacker)) == front->GetFirstSide() ? balance : -balance);
        return war;
    }

    bool Running(const War* war) const
    {
        return std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end();
    }

    // The dated reports of a new member's war that its bloc ended, newest first.
    std::vector<Game::DatedNotification*> WarEndedNotices()
    {
        std::vector<Game::DatedNotification*> found;
        for (Game::Notification* notice : notifications->GetList(1))
            if (Utf8(notice->GetTitle()) == "bloc.notice.warEnded")
                found.push_back(static_cast<Game::DatedNotification*>(notice));
        return found;
    }

    Game::NotificationManager* notifications = nullptr;
};

// A new member of the player's bloc hands its wars with third nations to the player, its front reset
// only when it was ahead; a new member of a computer bloc asks the player about a war it is losing to
// the player and has its wars with third nations ended and reported.
TEST_F(BlocJoinWarsTest, AJoiningNationsWarsAreSettledByWhoLeadsAndWhoItFights)
{
    struct Case
    {
        const char* name;
        int32_t leader;     // of the bloc n1 joins (0: the player)
        int32_t enemy;      // n1's opponent
        int32_t balance;    // n1's balance
        bool ends;          // n1's war is over
        int32_t leftAt;     // the old front's balance after the join (when it ends)
        bool playerTakesOn; // the player fights the enemy afterwards
        bool choice;        // the war-choice panel opens
    };
    const Case cases[] = {
        {"player's bloc, winning against a third nation", 0, 3, 30, true, 0, true, false},
        {"player's bloc, even against a third nation", 0, 3, 0, true, 0, true, false},
        {"player's bloc, losing against a third nation", 0, 3, -30, true, -30, true, false},
        {"computer bloc, losing against the player", 2, 0, -20, false, 0, false, true},
        {"computer bloc, even against the player", 2, 0, 0, false, 0, false, false},
        {"computer bloc, winning against the player", 2, 0, 20, false, 0, false, false},
        {"computer bloc, against a third nation", 2, 3, 10, true, 10, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wars->ClearWars();
        Bloc* bloc = MakeBloc({c.leader});
        War* war = LinkedWar(1, c.enemy, c.balance);
        WarFront* front = war->GetLink();
        s_JoinWarsShown = {};
        const size_t noticesBefore = WarEndedNotices().size();
        ASSERT_TRUE(blocs->JoinBloc(N(1), bloc, true));
        EXPECT_EQ(!c.ends, Running(war));
        EXPECT_EQ(!c.ends, Holds(N(1), war));
        if (c.ends)
        {
            EXPECT_EQ(nullptr, war->GetLink());
            // The front's balance is the attacker's side's: n1 attacked.
            EXPECT_EQ(c.leftAt,
                      front->GetSideOf(N(1)) == front->GetFirstSide() ? front->GetBalance() : -front->GetBalance());
        }
        War* taken = wars->FindWar(N(0), N(3));
        EXPECT_EQ(c.playerTakesOn, taken != nullptr);
        if (taken != nullptr)
        {
            EXPECT_NE(nullptr, taken->GetLink()) << "the player's war has its front";
            EXPECT_EQ(1, Holds(N(1), taken)) << "and the new member fights it with the player";
        }
        EXPECT_EQ(c.choice ? 1u : 0u, s_JoinWarsShown.choices.size());
        const bool reported = c.ends && c.leader != 0;
        const std::vector<Game::DatedNotification*> notices = WarEndedNotices();
        ASSERT_EQ(noticesBefore + (reported ? 1 : 0), notices.size());
        if (reported)
        {
            const Game::DatedNotification* newest = notices.front();
            EXPECT_EQ(Utf8(N(1)->GetDisplayName()), Utf8(static_cast<scriptrt::String*>(newest->GetPayload())));
            EXPECT_EQ(Utf8(N(3)->GetDisplayName()), Utf8(static_cast<scriptrt::String*>(newest->GetSecondPayload())));
        }
        ASSERT_TRUE(blocs->LeaveBloc(N(1), bloc, true)); // a bloc of two: dissolved
        blocs->ClearAll();
        EXPECT_TRUE(blocs->GetOpenWarChoices().empty()) << "clearing the blocs closes their questions";
    }
}

TEST_F(BlocJoinWarsTest, RebelSecessionAndUnlinkedWarsAreNeverTouched)
{
    for (int32_t leader : {0, 2})
    {
        SCOPED_TRACE(leader == 0 ? "the player's bloc" : "a computer bloc");
        // Against the player or a third nation, winning or losing: each would be settled if it counted.
        War* rebellion = LinkedWar(1, 3, 40);
        rebellion->SetRebellionWar(true);
        War* secession = LinkedWar(1, leader == 0 ? 2 : 0, -40);
        secession->SetSecessionWar(true);
        War* unlinked = wars->StartWar(N(1), N(4), false, true);
        ASSERT_NE(nullptr, unlinked);
        Bloc* bloc = MakeBloc({leader});
        ASSERT_TRUE(blocs->JoinBloc(N(1), bloc, true));
        for (War* war : {rebellion, secession})
        {
            EXPECT_TRUE(Running(war));
            ASSERT_NE(nullptr, war->GetLink());
            EXPECT_EQ(40, std::abs(war->GetLink()->GetBalance()));
        }
        EXPECT_TRUE(Running(unlinked));
        EXPECT_EQ(3u, wars->GetWars().size()) << "none ended, none taken over";
        EXPECT_TRUE(s_JoinWarsShown.choices.empty());
        ASSERT_TRUE(blocs->LeaveBloc(N(1), bloc, true));
        // Not ClearWars: it would release the rebel side as a rebellion's end does.
        for (War* war : {rebellion, secession, unlinked})
            wars->EndWar(war);
    }
}

// The panel's question names the member and the bloc; the first answer resets the fronts the member
// is not winning against the player, the second ends its wars with the player with the peace popup.
// Headless, a choice opened on an earlier day takes the first answer.
TEST_F(BlocJoinWarsTest, TheWarChoicesAnswersResetOrEndTheMembersWarsWithThePlayer)
{
    Bloc* bloc = MakeBloc({2});
    bloc->SetName(scriptrt::StringNew("North"));
    War* losing = LinkedWar(1, 0, -20);
    ASSERT_TRUE(blocs->JoinBloc(N(1), bloc, true));
    ASSERT_EQ(1u, s_JoinWarsShown.choices.size());
    EXPECT_EQ("bloc.warChoice.text | bloc.warChoice.detail", s_JoinWarsShown.choiceTexts[0]);
    WarChoice* choice = s_JoinWarsShown.choices[0];
    EXPECT_EQ(N(1), choice->nation);
    EXPECT_EQ(bloc, choice->bloc);
    ASSERT_EQ(1u, blocs->GetOpenWarChoices().size());

    blocs->AnswerStalledWarChoices(choice->openedDay);
    EXPECT_EQ(1u, blocs->GetOpenWarChoices().size()) << "not on the day it opened";
    blocs->AnswerStalledWarChoices(choice->openedDay + 1);
    EXPECT_TRUE(blocs->GetOpenWarChoices().empty());
    EXPECT_EQ(0, losing->GetLink()->GetBalance()) << "the first answer: the losing front reset";
    EXPECT_TRUE(Running(losing));

    // An answered question takes no second answer (a second click on its panel).
    losing->GetLink()->SetBalance(-15);
    choice->EndWars();
    EXPECT_TRUE(Running(losing));

    // The second answer ends every war of the member with the player; a war without the player stays.
    War* other = wars->StartWar(N(3), N(1), false, true);
    ASSERT_NE(nullptr, other);
    blocs->SettleMemberWars(N(1), bloc);
    ASSERT_EQ(2u, s_JoinWarsShown.choices.size());
    s_JoinWarsShown.choices[1]->EndWars();
    EXPECT_FALSE(Running(losing));
    EXPECT_TRUE(Running(other));
    ASSERT_EQ(1u, s_JoinWarsShown.messages.size());
    EXPECT_EQ("bloc.peace.text", s_JoinWarsShown.messages[0].first);
    EXPECT_EQ(21, s_JoinWarsShown.messages[0].second);
}

// The war choice asks about a member of a bloc: once the member has left, or the bloc is gone (its
// member leaving a bloc of two, the bloc dissolved, every bloc cleared), the question is closed and a
// late answer from its panel changes nothing.
TEST_F(BlocJoinWarsTest, AWarChoiceClosesWithTheMembershipItAsksAbout)
{
    const char* ends[] = {"member leaves a bloc of two", "member leaves a bloc of three", "bloc dissolved",
                          "blocs cleared"};
    for (int32_t end = 0; end < 4; ++end)
    {
        SCOPED_TRACE(ends[end]);
        wars->ClearWars();
        s_JoinWarsShown = {};
        Bloc* bloc = end == 1 ? MakeBloc({2, 3}) : MakeBloc({2});
        War* losing = LinkedWar(1, 0, -20);
        ASSERT_TRUE(blocs->JoinBloc(N(1), bloc, true));
        ASSERT_EQ(1u, s_JoinWarsShown.choices.size());
        WarChoice* choice = s_JoinWarsShown.choices[0];
        if (end <= 1)
            ASSERT_TRUE(blocs->LeaveBloc(N(1), bloc, true));
        else if (end == 2)
            blocs->DissolveBloc(bloc, true);
        else
            blocs->ClearAll();
        EXPECT_TRUE(blocs->GetOpenWarChoices().empty());
        choice->EndWars();
        choice->ResetWars();
        blocs->AnswerStalledWarChoices(choice->openedDay + 1);
        EXPECT_TRUE(Running(losing)) << "a closed question ends no war";
        EXPECT_EQ(-20, losing->GetLink()->GetBalanceFor(losing->GetLink()->GetSideOf(N(1)))) << "nor resets its front";
        EXPECT_TRUE(s_JoinWarsShown.messages.empty());
        blocs->ClearAll();
    }
}

TEST_F(BlocJoinWarsTest, FoundersShareEachOthersWarsAndANewMemberTakesOnlyTheLeaders)
{
    // Wars without fronts, so that the settling leaves them to the sharing.
    War* first = wars->StartWar(N(2), N(0), false, true);
    War* second = wars->StartWar(N(1), N(3), false, true);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_TRUE(blocs->CreateBloc(N(0), N(1), true));
    for (int32_t founder : {0, 1})
        EXPECT_EQ((Game::GameList<War*>{founder == 0 ? first : second, founder == 0 ? second : first}),
                  N(founder)->GetWars())
            << "n" << founder;
    ASSERT_TRUE(blocs->LeaveBloc(N(1), N(0)->GetBloc(), true));
    EXPECT_EQ(0, Holds(N(1), first)) << "a departed member no longer holds the bloc's war";
    EXPECT_TRUE(N(1)->GetWars().empty()) << "its own war was the leader's since the founding";
    EXPECT_EQ(N(0), second->GetAttacker());
    EXPECT_TRUE(Running(second));

    wars->ClearWars();
    War* leaders = wars->StartWar(N(2), N(3), false, true);
    War* own = wars->StartWar(N(0), N(1), false, true);
    ASSERT_NE(nullptr, leaders);
    ASSERT_NE(nullptr, own);
    Bloc* bloc = MakeBloc({2});
    ASSERT_TRUE(blocs->JoinBloc(N(0), bloc, true));
    EXPECT_EQ(1, Holds(N(0), leaders)) << "the member takes the leader's war";
    EXPECT_EQ(0, Holds(N(2), own)) << "the leader does not take the member's";
}

// A candidate's war adds the war curve at its balance only while its front fights.
TEST_F(BlocJoinWarsTest, OnlyAFightingFrontAddsToTheMembershipScore)
{
    blocs->warProgressCurve = VantoEngine::AnimationCurve::Linear(-100.0f, -100.0f, 100.0f, 100.0f);
    War* war = LinkedWar(1, 3, 12);
    ASSERT_EQ(Game::FrontState::Created, war->GetLink()->GetState());
    EXPECT_FLOAT_EQ(0.0f, blocs->ScoreMembership(N(2), N(1)));
    war->GetLink()->Start();
    ASSERT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState());
    EXPECT_FLOAT_EQ(0.0f, blocs->ScoreMembership(N(2), N(1))) << "state 1 adds nothing";
    while (war->GetLink()->GetState() == Game::FrontState::Mobilising)
        NextDay();
    ASSERT_EQ(Game::FrontState::Fighting, war->GetLink()->GetState());
    war->GetLink()->SetBalance(war->GetLink()->GetSideOf(N(1)) == war->GetLink()->GetFirstSide() ? 12 : -12);
    EXPECT_FLOAT_EQ(12.0f, blocs->ScoreMembership(N(2), N(1)));
}
} // namespace blocjoinwarstests
