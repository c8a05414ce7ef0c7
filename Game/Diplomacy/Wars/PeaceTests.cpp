// Peace: the terms' effects on a winner and a loser, a side's negotiation with its running totals and
// its proposal, the treaties counted down with their end reports, the queued offers, and the saved form.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProtectingOrderTestSupport.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace
{
using diplomacytestsupport::Text;
using diplomacytestsupport::Utf8;
using Game::PeaceTerm;
using Game::Province;
using Game::WarSideRecord;
using wartests::Nation;
using wartests::War;
using wartests::WarManager;

// Both ends carry the same value, so a cost read from this curve does not depend on the nation's
// economic size.
VantoEngine::AnimationCurve* Flat(float value)
{
    return VantoEngine::AnimationCurve::Linear(0.0f, value, 1.0f, value);
}

class PeaceTest : public wartests::WarTest
{
protected:
    // Four nations; n1 also holds p3 (so its capital p2 is not its only province), n2 leaves play.
    void MakePeaceWorld()
    {
        MakeWarWorld(4);
        // The present holder makes the call and the first argument receives the province. No claim
        // is added, so n0 still lacks one on p3 unless a test calls Claim.
        N(2)->TakeProvince(N(1), ProvinceOf("p3"), false, false, false, false);
    }

    Province* ProvinceOf(const char* key) const { return registry->FindProvince(Text(key)); }

    void Claim(int32_t nation, const char* key)
    {
        // Writes the key straight into the nation's definition, the place a cession looks for the
        // winner's claim. The province itself does not move.
        N(nation)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text(key)));
    }

    static int32_t Points(Nation* nation)
    {
        const Game::IntValueModule* module = Game::IntValueModule::Of(nation->GetPrimaryModule());
        // -1 stands for a missing module. Tests that compare before and after first assert a value
        // of at least 0, so two missing modules cannot pass as equal.
        return module != nullptr ? module->Value : -1;
    }

    static int32_t Cash(Nation* nation)
    {
        const Game::IntValueModule* module =
            nation->GetStateSet() != nullptr ? Game::IntValueModule::Of(nation->GetStateSet()->GetSlot(6)) : nullptr;
        return module != nullptr ? module->Value : -1;
    }

    PeaceTerm* Term(int32_t type, int32_t value = 0)
    {
        PeaceTerm* term = PeaceTerm::New(type, value);
        // The term also joins the manager's list, unlike one made directly with PeaceTerm::New.
        wars->peaceTerms->Add(term);
        return term;
    }

    Game::GameList<Province*> List(std::initializer_list<const char*> keys) const
    {
        Game::GameList<Province*> list;
        for (const char* key : keys)
            list.push_back(ProvinceOf(key));
        return list;
    }

    // Stands in for the cession or release list wherever an effect has no use for it.
    const Game::GameList<Province*> none{};
};

// ---- Terms ----

TEST_F(PeaceTest, ValuesAndCostsOfTheTermTypes)
{
    MakeWarWorld(2);
    struct Case
    {
        int32_t type;
        int32_t value;
    };
    // All six terms are built with the value 7; the two province types still report 0.
    for (const Case& c : {Case{0, 7}, Case{1, 7}, Case{2, 0}, Case{3, 0}, Case{4, 7}, Case{5, 7}})
        EXPECT_EQ(c.value, PeaceTerm::New(c.type, 7)->GetValue()) << "type " << c.type;

    PeaceTerm* term = PeaceTerm::New(1, 0);
    // New creates empty curves, not null ones, so this result comes from evaluating a curve and
    // not from the null check.
    EXPECT_EQ(0, term->GetCost(N(0), true)) << "an empty curve";
    term->winnerCostCurve = Flat(2.1f);
    term->loserCostCurve = Flat(-1.5f);
    // 2.1 rounds up to 3. The loser's -1.5 below also rounds upwards, to -1 and not -2.
    EXPECT_EQ(3, term->GetCost(N(0), true)) << "rounded up";
    EXPECT_EQ(-1, term->GetCost(N(0), false));
    // Asking for the giver's curve turns into a cost with winnerSide false, hence the same -1 as
    // above.
    EXPECT_EQ(-1, term->GetAmountFor(N(0), true)) << "the giver pays on the loser's curve";
}

TEST_F(PeaceTest, TheDisarmDescriptionNamesTheShareAndTheDays)
{
    MakeWarWorld(2);
    wars->disarmShare = 0.25f;
    wars->disarmDays = 90;
    const scriptrt::String* pattern = Text("{0} disarms {1}: {2}% for {3} days");
    // 0.25 times 100 prints as 25, and the "%" comes from the pattern. The manager is passed in,
    // so its settings are used and not those of a current one.
    EXPECT_EQ("a disarms b: 25% for 90 days", Utf8(PeaceTerm::New(1, 0)->FormatDescription(pattern, "a", "b", wars)));
    // A cession term fills the two names and leaves the disarm slots as they are.
    EXPECT_EQ("a disarms b: {2}% for {3} days", Utf8(PeaceTerm::New(2, 0)->FormatDescription(pattern, "a", "b", wars)));
}

TEST_F(PeaceTest, ACessionSparesTheCapitalUnlessItIsTheLastProvinceAndNeedsAClaim)
{
    MakePeaceWorld();
    PeaceTerm* cede = Term(PeaceTerm::kCession);
    // Claims on both provinces rule out a missing claim as the reason for a refusal, so what
    // remains is the rule about the capital.
    Claim(0, "p2");
    Claim(0, "p3");
    ASSERT_TRUE(ProvinceOf("p2")->IsCapital());

    // True although nothing moves: the result reflects the kind of effect, not its success.
    EXPECT_TRUE(cede->Apply(2, N(0), N(1), List({"p2"}), none, wars));
    EXPECT_EQ(N(1), ProvinceOf("p2")->GetOwner()) << "the capital of a nation with two provinces";

    // p4 is not the loser's; the capital is still refused; p3 goes; the list goes on past the refusals.
    EXPECT_TRUE(cede->Apply(2, N(0), N(1), List({"p4", "p2", "p3"}), none, wars));
    EXPECT_EQ(N(3), ProvinceOf("p4")->GetOwner());
    EXPECT_EQ(N(0), ProvinceOf("p3")->GetOwner());
    EXPECT_TRUE(N(1)->GetDefinition()->Contains(Text("p3"))) << "the loser claims what it lost";

    // Now the capital is the last province: it goes.
    EXPECT_TRUE(cede->Apply(2, N(0), N(1), List({"p2"}), none, wars));
    // The same call was refused twice while n1 still held p3. The answer follows the holder's
    // provinces at that moment.
    EXPECT_EQ(N(0), ProvinceOf("p2")->GetOwner());
}

TEST_F(PeaceTest, AProvinceWithoutTheWinnersClaimIsKeptUnlessAnyCessionIsAllowed)
{
    MakePeaceWorld();
    PeaceTerm* cede = Term(PeaceTerm::kCession);
    // n0 has no claim on p3 here, and the setting that waives claims is still off.
    cede->Apply(2, N(0), N(1), List({"p3"}), none, wars);
    EXPECT_EQ(N(1), ProvinceOf("p3")->GetOwner()) << "no claim";
    wars->alwaysAllowWar = true;
    cede->Apply(2, N(0), N(1), List({"p3"}), none, wars);
    EXPECT_EQ(N(0), ProvinceOf("p3")->GetOwner());
    const size_t held = N(0)->GetProvinces().size();
    // The holder is searched for within the loser's bloc. p3 now belongs to n0, so the second pass
    // finds no holder and changes nothing.
    cede->Apply(2, N(0), N(1), List({"p3"}), none, wars);
    EXPECT_EQ(held, N(0)->GetProvinces().size()) << "a cession applied twice gives once";
}

TEST_F(PeaceTest, AMemberOfTheLosersBlocGivesUpItsProvinceToo)
{
    MakeWarWorld(4);
    // Joins n1 and n2 in a bloc. The loser named below is n1, while p3 is held by n2.
    MakeBloc({1, 2});
    Claim(0, "p3");
    Term(PeaceTerm::kCession)->Apply(2, N(0), N(1), List({"p3"}), none, wars);
    EXPECT_EQ(N(0), ProvinceOf("p3")->GetOwner()) << "the bloc member is the holder";
}

TEST_F(PeaceTest, DisarmingCutsTheLosersCapacityForTheManagersDays)
{
    MakeWarWorld(2);
    Game::MainStateModule* main = N(1)->GetModuleHost()->GetMainState();
    ASSERT_NE(nullptr, main);
    // With 40 as the base, a share of one half takes away 20, the difference expected below.
    main->baseCount = 40;
    wars->disarmShare = 0.5f;
    wars->disarmDays = 40;
    const int32_t before = main->GetCapacity();
    EXPECT_TRUE(Term(PeaceTerm::kDisarm)->Apply(1, N(0), N(1), none, none, wars));
    EXPECT_EQ(before - 20, main->GetCapacity());
    // The cut is temporary, and its last day is counted from the day the term was applied.
    EXPECT_EQ(wars->Today() + 40, main->temporaryOffsetEndDay);
}

TEST_F(PeaceTest, TheSystemTermReportsFalseAndTypesAboveFiveDoNothing)
{
    MakePeaceWorld();
    Claim(0, "p3");
    wars->alwaysAllowWar = true;
    // Type 6 has no case of its own. p3 is put in both lists, with a claim and every cession
    // allowed, so it would move if either province effect ran.
    const PeaceTerm* term = Term(6);
    EXPECT_TRUE(term->Apply(6, N(0), N(1), List({"p3"}), List({"p3"}), wars));
    EXPECT_EQ(N(1), ProvinceOf("p3")->GetOwner());
    // The same type 6 term now gives false, because the effect passed in decides and not the type
    // it was made with.
    EXPECT_FALSE(term->Apply(0, N(0), N(1), none, none, wars));
}

TEST_F(PeaceTest, TheSystemTermGivesTheLoserTheWinnersThreeComponents)
{
    MakeWarWorld(2);
    for (int32_t component = 2; component <= 4; ++component)
    {
        Game::DriftComponent* model = Game::DriftComponent::Of(N(0)->GetComponentModule(component));
        ASSERT_NE(nullptr, model) << component;
        // The winner gets 5, 6 and 7 for components 2, 3 and 4, and the loser gets 0, so an
        // unchanged or mixed-up component would show.
        model->SetValue(component + 3);
        Game::DriftComponent::Of(N(1)->GetComponentModule(component))->SetValue(0);
    }
    Term(PeaceTerm::kSystem)->Apply(0, N(0), N(1), none, none, wars);
    for (int32_t component = 2; component <= 4; ++component)
        EXPECT_EQ(component + 3, Game::DriftComponent::Of(N(1)->GetComponentModule(component))->Value) << component;
}

// ---- Negotiation ----

class NegotiationTest : public PeaceTest
{
protected:
    // Sets up a war of n0 against n1 and works from the attacker's record, so in the totals index
    // 0 means n0 and index 1 means n1. Points and curves differ between receiver and giver, so a
    // swapped side shows up as a wrong number.
    void SetUp() override
    {
        PeaceTest::SetUp();
        MakePeaceWorld();
        war = wars->StartWar(N(0), N(1), false, true);
        ASSERT_NE(nullptr, war);
        own = war->GetAttackerSideRecord();
        // Type 5, an effect that needs no provinces, so it can be chosen with ToggleTerm. Its
        // fixed value of 7 is what the total cost shows.
        tribute = Term(PeaceTerm::kBlocItems + 1, 7);
        tribute->receiverPoints = 4;
        tribute->giverPoints = -2;
        tribute->winnerCostCurve = Flat(3.0f);
        tribute->loserCostCurve = Flat(-5.0f);
        cede = Term(PeaceTerm::kCession);
        cede->receiverPoints = 1;
        cede->giverPoints = -1;
        release = Term(PeaceTerm::kRelease);
        release->receiverPoints = 6;
        release->giverPoints = -3;
    }

    War* war = nullptr;
    WarSideRecord* own = nullptr;
    PeaceTerm* tribute = nullptr;
    PeaceTerm* cede = nullptr;
    PeaceTerm* release = nullptr;
};

TEST_F(NegotiationTest, ATermAddsItsValuesToEachNationAndTogglingTwiceLeavesEveryTotal)
{
    // n1 gives, so n0 gets the receiver's 4 points and 3 from the winner's curve, while n1 gets -2
    // points and -5 from the loser's curve.
    own->ToggleTerm(tribute, WarSideRecord::kOpponentGives);
    EXPECT_FLOAT_EQ(7.0f, own->GetTotalCost());
    EXPECT_EQ(4, own->GetTermPoints(0)) << "the own nation receives";
    EXPECT_EQ(-2, own->GetTermPoints(1));
    EXPECT_EQ(3, own->GetTermAmount(0)) << "the receiver's curve";
    EXPECT_EQ(-5, own->GetTermAmount(1)) << "the giver's curve";
    EXPECT_TRUE(own->IsTermChosen(tribute, 1));
    EXPECT_FALSE(own->IsTermChosen(tribute, 2));

    // The term now stands on both pages at once, and the points of the two add up: 4 - 2 = 2 for
    // n0 and -2 + 4 = 2 for n1.
    own->ToggleTerm(tribute, WarSideRecord::kSideGives);
    EXPECT_EQ(4 - 2, own->GetTermPoints(0)) << "offered, the own nation gives";
    EXPECT_EQ(-2 + 4, own->GetTermPoints(1));
    // Taking the term off both pages has to subtract exactly what was added, on the same side, for
    // every total to return to 0.
    own->ToggleTerm(tribute, 1);
    own->ToggleTerm(tribute, 2);
    EXPECT_FLOAT_EQ(0.0f, own->GetTotalCost());
    for (int32_t who : {0, 1})
    {
        EXPECT_EQ(0, own->GetTermPoints(who));
        EXPECT_EQ(0, own->GetTermAmount(who));
    }
    own->ToggleTerm(cede, 1);
    own->ToggleTerm(tribute, 0);
    EXPECT_TRUE(own->GetTerms(1).empty()) << "province terms and page 0 are not toggled";
}

TEST_F(NegotiationTest, TheProvinceTermIsListedExactlyWhileItsProvincesAre)
{
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p3"), cede);
    own->ToggleCession(ProvinceOf("p2"), cede);
    // Two provinces share one entry of the term. The first province brings it in and removing the
    // last one takes it off.
    EXPECT_EQ(1, std::count(own->GetTerms(1).begin(), own->GetTerms(1).end(), cede));
    // n0 has no claim on either province, so both count at the value for other cessions and not at
    // the core value. The giver loses 1 for each, which makes -2.
    EXPECT_EQ(2 * wars->otherCessionValue, own->GetCessionPoints(0));
    EXPECT_EQ(-2, own->GetCessionPoints(1));
    EXPECT_GT(own->GetCessionWorth(0), 0.0f);
    own->ToggleCession(ProvinceOf("p3"), cede);
    own->ToggleCession(ProvinceOf("p2"), cede);
    EXPECT_TRUE(own->GetTerms(1).empty());
    EXPECT_EQ(0, own->GetCessionPoints(0));
    EXPECT_FLOAT_EQ(0.0f, own->GetCessionWorth(0));
    EXPECT_FLOAT_EQ(0.0f, own->GetTotalCost());
}

TEST_F(NegotiationTest, OfferedProvincesThePlayersDefinitionDoesNotListAreDroppedWithTheirValues)
{
    wars->alwaysAllowWar = true;
    // n0 is the player's; it offers p1 (its own) and p3 (taken, so its definition does not list it).
    N(0)->SetIsPlayer(true);
    // p3 changes hands without a claim for n0, which makes it held by n0 but absent from its
    // definition.
    N(1)->TakeProvince(N(0), ProvinceOf("p3"), false, false, false, false);
    Claim(0, "p1");
    own->SetState(WarSideRecord::kSideGives);
    own->ToggleCession(ProvinceOf("p1"), cede);
    // The worth of p1 alone, read before p3 joins, is the figure the totals must return to once p3
    // is dropped.
    const float kept = own->GetCessionWorth(1);
    own->ToggleCession(ProvinceOf("p3"), cede);
    own->ToggleRelease(ProvinceOf("p3"), release);
    // Confirms that both provinces were accepted, so that the shorter list further down is the
    // work of the drop.
    ASSERT_EQ(2u, own->GetTermList(WarSideRecord::kSideGives, false)->size());

    own->DropUnavailableProvinces();
    EXPECT_EQ(Game::GameList<Province*>{ProvinceOf("p1")}, *own->GetTermList(WarSideRecord::kSideGives, false));
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kSideGives, true)->empty());
    EXPECT_FLOAT_EQ(kept, own->GetCessionWorth(1)) << "the dropped province's worth goes with it";
    EXPECT_FLOAT_EQ(0.0f, own->GetReleaseWorth(1));
    // p3 was both on offer and up for release, so its worth has to leave two sums for the total to
    // match p1 alone.
    EXPECT_FLOAT_EQ(kept, own->GetTotalCost());
    const auto& terms = own->GetTerms(WarSideRecord::kSideGives);
    EXPECT_EQ(0, std::count(terms.begin(), terms.end(), release)) << "an empty release list takes its term off";
    EXPECT_EQ(1, std::count(terms.begin(), terms.end(), cede));
}

// A province the player's item orders hold back (a kind-31 order whose first kind-22 action names it)
// is neither demanded, nor released, nor kept on offer; without a player nothing is held back.
TEST_F(NegotiationTest, AProvinceThePlayersItemOrdersHoldBackIsLeftOutOfEveryList)
{
    using protectingordertestsupport::AddOrder;
    constexpr int32_t kKind = Game::MapModeController::kProtectingEntryKind;
    constexpr int32_t kAction = Game::MapModeController::kProtectingActionKind;
    wars->alwaysAllowWar = true;
    AddOrder(N(0), kKind, {{kAction, "p3"}});
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p3"), cede);
    EXPECT_TRUE(own->IsInCessionList(ProvinceOf("p3"), WarSideRecord::kOpponentGives))
        << "no player: n0's order is a computer's and holds nothing back";
    // Toggles p3 off again, so the part with a player starts from an empty list.
    own->ToggleCession(ProvinceOf("p3"), cede);

    N(0)->SetIsPlayer(true);
    // Supplies the registry and names n0 as the player, which makes its order count from here on.
    Game::SetSessionlessModuleWorld({nullptr, nullptr, registry, N(0)});
    struct Reset
    {
        // The destructor runs on every way out of the test, including the early return of a failed
        // ASSERT, so later tests do not see this world.
        ~Reset() { Game::SetSessionlessModuleWorld({}); }
    } reset;
    own->ToggleCession(ProvinceOf("p3"), cede);
    own->ToggleRelease(ProvinceOf("p3"), release);
    own->ToggleCession(ProvinceOf("p2"), cede);
    // Of the three toggles just made, p2's is the one that takes effect; both uses of p3 are
    // refused without a word.
    EXPECT_EQ(Game::GameList<Province*>{ProvinceOf("p2")}, *own->GetTermList(WarSideRecord::kOpponentGives, false));
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kOpponentGives, true)->empty());
    EXPECT_TRUE(own->IsExcluded(ProvinceOf("p3"), false));
    EXPECT_TRUE(own->IsExcluded(ProvinceOf("p3"), true));
    EXPECT_FALSE(own->IsExcluded(ProvinceOf("p2"), false));

    // p1 went on offer before the player's second order named it: shown again, the offer drops it.
    own->SetState(WarSideRecord::kSideGives);
    // The claim keeps p1 in the player's definition, so the later drop can be put down to the
    // order and not to a missing entry.
    Claim(0, "p1");
    own->ToggleCession(ProvinceOf("p1"), cede);
    ASSERT_TRUE(own->IsInCessionList(ProvinceOf("p1"), WarSideRecord::kSideGives));
    AddOrder(N(0), kKind, {{kAction, "p1"}});
    own->DropUnavailableProvinces();
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kSideGives, false)->empty());
    // Index 1 is n1, which receives what n0 offers; its worth goes back to 0 with the dropped
    // province.
    EXPECT_FLOAT_EQ(0.0f, own->GetCessionWorth(1));
}

TEST_F(NegotiationTest, AnAcceptedProposalAppliesItsTermsOnceAndEndsTheWarWithATruce)
{
    Claim(0, "p3");
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p3"), cede);
    own->ToggleTerm(tribute, 1);
    // Starts n1 at 20, well above the 3 points it is about to lose.
    Game::IntValueModule::Of(N(1)->GetPrimaryModule())->SetValue(20);
    const int32_t points = Points(N(0));
    const int32_t enemyPoints = Points(N(1));
    ASSERT_GE(points, 0);
    own->Propose();
    EXPECT_EQ(WarSideRecord::kProposed, own->GetProposalState());
    EXPECT_EQ(wars->Today() + wars->computerProposalDelay, own->GetNextAvailableDay());
    // Outside a proposal this call would take the tribute off and bring the points to 0; while it
    // is out the call is ignored and the 4 stays.
    own->ToggleTerm(tribute, 1);
    EXPECT_EQ(4, own->GetTermPoints(0)) << "no choice changes while the proposal is out";

    own->Accept();
    EXPECT_TRUE(own->WasAccepted());
    EXPECT_EQ(WarSideRecord::kEditing, own->GetProposalState());
    EXPECT_EQ(N(0), ProvinceOf("p3")->GetOwner());
    // 4 points come from the tribute and the rest from p3, which counts at the core value because
    // n0 claims it.
    EXPECT_EQ(points + 4 + wars->coreCessionValue, Points(N(0))) << "a claimed province is a core one";
    // The giver loses 2 for the tribute and 1 for the ceded province.
    EXPECT_EQ(enemyPoints - 2 - 1, Points(N(1)));
    EXPECT_TRUE(wars->GetWars().empty());
    EXPECT_EQ(nullptr, war->GetLink());
    EXPECT_NE(nullptr, wars->GetAgreements()->Find(N(1), N(0), 0)) << "a truce, found in either order";
    EXPECT_FALSE(own->HasReleasedNations());

    // The war is over and the record is back in editing, so this call finds no proposal to carry
    // out.
    own->Accept();
    EXPECT_EQ(points + 4 + wars->coreCessionValue, Points(N(0))) << "a second answer gives nothing";
}

TEST_F(NegotiationTest, ProvinceTermsEndTheSidesPartnershipAndADemandedReleaseIsMarked)
{
    Game::BlocLeadership* first = Game::BlocLeadership::OfNation(N(0));
    Game::BlocLeadership* second = Game::BlocLeadership::OfNation(N(1));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Partnership is recorded on each side separately, so it is added twice here and checked twice
    // after the peace.
    first->AddPartner(second);
    second->AddPartner(first);
    ASSERT_TRUE(first->IsPartner(second));
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p3"), cede);
    own->ToggleRelease(ProvinceOf("p2"), release);
    own->Propose();
    own->Accept();
    EXPECT_FALSE(first->IsPartner(second));
    EXPECT_FALSE(second->IsPartner(first));
    EXPECT_TRUE(own->HasReleasedNations());

    // This record has no war behind it. ApplyPeace is called on it directly, without a proposal or
    // an answer.
    WarSideRecord* offered = WarSideRecord::New(nullptr, N(0));
    offered->SetState(WarSideRecord::kSideGives);
    offered->ToggleRelease(ProvinceOf("p1"), release);
    offered->ApplyPeace();
    EXPECT_FALSE(offered->HasReleasedNations()) << "an offered release is not the own side's";
}

TEST_F(NegotiationTest, AWhitePeacePaysOnlyTheBalanceWhateverTheListsHold)
{
    WarSideRecord* other = war->GetDefenderSideRecord();
    other->SetState(WarSideRecord::kSideGives);
    other->ToggleCession(ProvinceOf("p2"), cede);
    // The page is changed after p2 was chosen, so the list still holds the province while the
    // record asks for a peace without terms.
    other->SetState(WarSideRecord::kNoTerms);
    const int32_t cash = Cash(N(1));
    // A value of -1 would mean that n1 has no cash module, and the sum below would then prove
    // nothing.
    ASSERT_GE(cash, 0);
    other->ApplyPeace();
    EXPECT_EQ(N(1), ProvinceOf("p2")->GetOwner());
    EXPECT_EQ(cash + war->GetBalanceFor(N(1)), Cash(N(1))) << "no curve: the raw balance";
}

TEST_F(NegotiationTest, ARejectedProposalWaitsForTheNextProposalDay)
{
    own->ToggleTerm(tribute, 1);
    own->Propose();
    own->Reject();
    EXPECT_FALSE(own->WasAccepted());
    EXPECT_EQ(WarSideRecord::kEditing, own->GetProposalState());
    EXPECT_EQ(1u, wars->GetWars().size());
    EXPECT_FALSE(own->CanPropose());
    // The proposal went out today, so the full delay is still ahead even though the answer has
    // already come.
    EXPECT_EQ(wars->computerProposalDelay, own->GetDaysUntilNextProposal());
    // Opening the record before its day keeps the tribute and its 4 points; the same call after
    // the wait clears them.
    own->Open();
    EXPECT_EQ(4, own->GetTermPoints(0)) << "before its day a computer side keeps its choices";
    for (int32_t day = 0; day < wars->computerProposalDelay; ++day)
        NextDay();
    EXPECT_TRUE(own->CanPropose());
    EXPECT_EQ(0, own->GetDaysUntilNextProposal());
    // One day past the first possible day, to see that the count stops at 0 and does not turn
    // negative.
    NextDay();
    EXPECT_EQ(0, own->GetDaysUntilNextProposal()) << "never below 0";
    own->Open();
    EXPECT_TRUE(own->GetTerms(1).empty()) << "on its day it starts afresh";
}

TEST_F(NegotiationTest, AnOfferToThePlayerQueuesAndLeavesWithItsWar)
{
    N(1)->SetIsPlayer(true);
    own->ToggleTerm(tribute, 1);
    // The other side is the player, so the proposal is put in the queue for an answer.
    own->Propose();
    ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size());
    EXPECT_EQ(own, wars->GetAgreements()->GetOffers().front());
    NextDay();
    EXPECT_EQ(1u, wars->GetAgreements()->GetOffers().size()) << "no screen: the offer waits";
    wars->EndWar(war);
    EXPECT_TRUE(wars->GetAgreements()->GetOffers().empty());
}

TEST_F(NegotiationTest, TheHeadlessPlayerTurnsDownAWaitingOffer)
{
    N(1)->SetIsPlayer(true);
    own->Propose();
    // True says that there was something to answer, not that an offer was accepted; with the queue
    // empty the last call gives false.
    EXPECT_TRUE(wars->AnswerWaitingOffers());
    EXPECT_TRUE(wars->GetAgreements()->GetOffers().empty());
    EXPECT_EQ(WarSideRecord::kEditing, own->GetProposalState());
    EXPECT_FALSE(own->WasAccepted());
    EXPECT_EQ(1u, wars->GetWars().size());
    EXPECT_FALSE(wars->AnswerWaitingOffers());
}

// The headless player takes a white peace only once the minimum days before peace have passed since the
// front's last operation, and then when its side of the front is losing or the front stands still; an
// offer with terms it always turns down.
TEST_F(NegotiationTest, TheHeadlessPlayerTakesAWhitePeaceOnlyWhenACarefulPlayerWould)
{
    struct Case
    {
        const char* what;
        // Seen from the player: negative means its side of the front is losing and 0 means the
        // front stands still.
        int32_t playerBalance;
        // The war starts on the day of the offer, so 0 days have passed: a minimum of 0 is met at
        // once, and 1000 is not.
        int32_t minimumDays;
        bool withTerms;
        bool accepted;
    };
    const Case cases[] = {
        {"standing still past the minimum days", 0, 0, false, true},
        {"standing still, too early", 0, 1000, false, false},
        {"the player's side losing past the minimum days", -30, 0, false, true},
        {"the player's side losing, too early", -30, 1000, false, false},
        {"the player's side winning", 30, 0, false, false},
        {"terms, even while losing", -30, 0, true, false},
    };
    N(1)->SetIsPlayer(true);
    // Ends the war made by SetUp, because every case declares one between the same two nations.
    wars->EndWar(war);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case on a war of its own, declared today: its front's last operation day is today.
        war = wars->StartWar(N(0), N(1), false, true);
        ASSERT_NE(nullptr, war);
        own = war->GetAttackerSideRecord();
        Game::WarFront* front = war->CreateLink(0);
        ASSERT_NE(nullptr, front);
        const Game::FrontSide* playerSide = front->GetPlayerSide();
        ASSERT_NE(nullptr, playerSide);
        wars->minimumPeaceDays = c.minimumDays;
        // The front keeps its balance from the first side's point of view, so the sign flips when
        // the player is the second side: -30 for the player is then stored as 30.
        front->SetBalance(playerSide == front->GetFirstSide() ? c.playerBalance : -c.playerBalance);
        if (c.withTerms)
        {
            // Without this step the record keeps the page it started with and the proposal is a
            // white peace.
            own->SetState(WarSideRecord::kOpponentGives);
            own->ToggleTerm(tribute, WarSideRecord::kOpponentGives);
        }
        own->Propose();
        ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size());
        EXPECT_TRUE(wars->AnswerWaitingOffers());
        EXPECT_TRUE(wars->GetAgreements()->GetOffers().empty());
        EXPECT_EQ(c.accepted, own->WasAccepted());
        // An accepted peace removes the war from the manager, while a refusal leaves it running.
        EXPECT_EQ(c.accepted ? 0u : 1u, wars->GetWars().size());
        // A refused case still has its war, which must be gone before the next case declares a new
        // one.
        if (!c.accepted)
            wars->EndWar(war);
    }
}

TEST_F(NegotiationTest, AShownOfferWaitsWhileAnotherWindowIsInFront)
{
    // The two hooks below are lambdas without captures, and such lambdas can reach static locals.
    // Statics outlive a run of the test, hence the explicit reset that follows.
    static WarSideRecord* shown = nullptr;
    static bool blocked = true;
    shown = nullptr;
    blocked = true;
    // The screen hooks are shared by all war managers, so the old set is kept here and put back at
    // the end.
    const Game::WarScreens saved = WarManager::Screens;
    WarManager::Screens.showPeaceOffer = [](WarSideRecord* record, bool) { shown = record; };
    WarManager::Screens.isOfferBlocked = [] { return blocked; };
    N(1)->SetIsPlayer(true);
    own->Propose();
    NextDay();
    EXPECT_EQ(nullptr, shown);
    blocked = false;
    // Nothing but the block has changed since the day before, so the offer now being shown is due
    // to that alone.
    NextDay();
    EXPECT_EQ(own, shown);
    // Showing the offer takes it off the queue, so it is not shown again on the next day.
    EXPECT_TRUE(wars->GetAgreements()->GetOffers().empty());
    WarManager::Screens = saved;
}

// ---- Answers that come late ----

// What happens between a proposal and its acceptance.
struct LateAnswerCase
{
    const char* what;
    // 0 the war ends, 1 the loser leaves play, 2 the ceded province goes to a bystander.
    int32_t change;
};

// Runs the same late answer over the negotiation set-up once for each kind of change.
class LateAnswerTest : public NegotiationTest, public testing::WithParamInterface<LateAnswerCase>
{
};

TEST_P(LateAnswerTest, GivesNothingTheWorldNoLongerAllows)
{
    const LateAnswerCase& c = GetParam();
    Claim(0, "p3");
    Province* p3 = ProvinceOf("p3");
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(p3, cede);
    // In the bystander case the cession is the one term of the proposal.
    if (c.change != 2)
        own->ToggleTerm(tribute, 1);
    own->Propose();
    ASSERT_TRUE(own->IsLocked()) << "busy while the proposal is out";
    if (c.change == 0)
        wars->EndWar(war);
    else if (c.change == 1)
        registry->RemoveNation(N(1));
    else
        N(1)->TakeProvince(N(3), p3, false, false, false, false);
    // Read after the world has changed, so any difference below comes from Accept itself.
    const int32_t points = Points(N(0));
    const size_t held = N(0)->GetProvinces().size();

    own->Accept();
    EXPECT_FALSE(own->IsLocked()) << "the late answer frees the side";
    EXPECT_EQ(held, N(0)->GetProvinces().size()) << "no province changes hands";
    // In the bystander case the war and both nations still stand, so the checks for a lapsed
    // proposal do not apply to it.
    if (c.change != 2)
    {
        EXPECT_EQ(points, Points(N(0))) << "no points from a peace that cannot be made";
        EXPECT_FALSE(own->WasAccepted());
        EXPECT_EQ(WarSideRecord::kEditing, own->GetProposalState()) << "the proposal lapsed";
    }
}

// GoogleTest builds test names from these texts and accepts letters, digits and underscores, so
// they are written without spaces.
INSTANTIATE_TEST_SUITE_P(Peace, LateAnswerTest,
                         testing::Values(LateAnswerCase{"WarEnded", 0}, LateAnswerCase{"LoserLeftPlay", 1},
                                         LateAnswerCase{"CededProvinceNowABystanders", 2}),
                         [](const testing::TestParamInfo<LateAnswerCase>& info) { return info.param.what; });

TEST_F(NegotiationTest, TheHeadlessRejectionLeavesTheOfferOfAnEndedWarAlone)
{
    N(1)->SetIsPlayer(true);
    // A second war against the same player, so two offers from different wars wait in one queue.
    War* other = wars->StartWar(N(3), N(1), false, true);
    ASSERT_NE(nullptr, other);
    own->Propose();
    other->GetAttackerSideRecord()->Propose();
    ASSERT_EQ(2u, wars->GetAgreements()->GetOffers().size());
    wars->EndWar(war);
    ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size()) << "only the ended war's offer leaves";
    EXPECT_TRUE(wars->AnswerWaitingOffers());
    // The offer that remained was answered with a refusal, so n3's side is editing again and its
    // war goes on.
    EXPECT_EQ(WarSideRecord::kEditing, other->GetAttackerSideRecord()->GetProposalState());
    EXPECT_EQ(1u, wars->GetWars().size());
    own->Accept();
    EXPECT_FALSE(own->WasAccepted()) << "the ended war's proposal cannot be taken up later";
}

// ---- Treaties ----

TEST_F(PeaceTest, TreatiesEndOnTheirDayAndAreFoundInEitherOrder)
{
    MakeWarWorld(4);
    Game::AgreementRegistry* treaties = wars->GetAgreements();
    treaties->MakeOrRenew(N(0), N(1), 0, 1);
    treaties->MakeOrRenew(N(2), N(3), 0, 2);
    // The pair was entered as n2, n3 and is looked up as n3, n2. The end day is today plus the two
    // days given.
    EXPECT_EQ(wars->Today() + 2, treaties->Find(N(3), N(2), 0)->endDay);
    EXPECT_EQ(nullptr, treaties->Find(N(2), N(3), 1)) << "another kind";
    // After one day the first treaty has run out and the second has a day left, so each is counted
    // down by its own length.
    NextDay();
    EXPECT_EQ(nullptr, treaties->Find(N(0), N(1), 0));
    ASSERT_NE(nullptr, treaties->Find(N(3), N(2), 0));
    NextDay();
    EXPECT_EQ(nullptr, treaties->Find(N(2), N(3), 0));
}

TEST_F(PeaceTest, RenewingATruceResetsItsDaysAndAPactKeepsThem)
{
    MakeWarWorld(2);
    Game::AgreementRegistry* treaties = wars->GetAgreements();
    treaties->MakeOrRenew(N(0), N(1), 0, 3);
    treaties->MakeOrRenew(N(0), N(1), 1, 3);
    NextDay();
    // Renewed with the nations swapped, which must hit the existing records. After a day both have
    // 2 of 3 days left; the truce goes to 5 and the pact stays at 2.
    treaties->MakeOrRenew(N(1), N(0), 0, 5);
    treaties->MakeOrRenew(N(1), N(0), 1, 5);
    EXPECT_EQ(2u, treaties->GetRecords().size()) << "one treaty per kind";
    EXPECT_EQ(5, treaties->Find(N(0), N(1), 0)->daysLeft);
    EXPECT_EQ(2, treaties->Find(N(0), N(1), 1)->daysLeft);
    EXPECT_EQ(3, treaties->Find(N(0), N(1), 0)->endDay) << "the shown end day stays";
    Game::GameList<Game::AgreementRecord*> found;
    // n1 came second when the treaties were made and first when they were renewed; both are
    // collected for it all the same.
    treaties->CollectFor(N(1), found);
    EXPECT_EQ(2u, found.size());
}

TEST_F(PeaceTest, TheTrucesAndThePactOfTwoBlocsEndingOnOneDayAreReportedOnce)
{
    MakeWarWorld(4);
    NovaBehaviour& native = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    // Puts the notification manager into the module world, so the end reports counted below have a
    // place to go.
    Game::SetSessionlessModuleWorld(
        {nullptr, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, notifications});
    struct Reset
    {
        // Clears the world on any way out of the test, before the objects it points to can be
        // reused by another one.
        ~Reset() { Game::SetSessionlessModuleWorld({}); }
    } reset;
    MakeBloc({0, 1});
    MakeBloc({2, 3});
    // With a length of one day the truces end on the next day, the same day as the one-day pact
    // added below.
    wars->agreementLengthDays = 1;
    War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_NE(nullptr, war);
    war->Finish(false, true);
    wars->EndWar(war);
    Game::AgreementRegistry* treaties = wars->GetAgreements();
    // Two members on each side make 2 x 2 = 4 pairs.
    ASSERT_EQ(4u, treaties->GetRecords().size()) << "a truce for every pair of members";
    treaties->MakeOrRenew(N(1), N(3), 1, 1);
    const Game::NotificationRecordList& reports = notifications->GetList(Game::kNotificationReport);
    const size_t before = reports.size();
    NextDay();
    EXPECT_TRUE(treaties->GetRecords().empty());
    // Five treaties end together, four truces and a pact, yet the list grows by one.
    EXPECT_EQ(before + 1, reports.size()) << "one end report for the two blocs";
}

// ---- Saved form ----

TEST_F(NegotiationTest, SaveLoadSaveIsIdenticalWithAnOpenOfferAndARunningTruce)
{
    // The defender offers to the attacking player (a war on the player without a front would be
    // opened by the load).
    N(0)->SetIsPlayer(true);
    wars->GetAgreements()->MakeOrRenew(N(0), N(3), 0, 5);
    // Lets the truce run down from 5 to 4, so the loaded value can be told from a freshly made
    // treaty.
    NextDay();
    WarSideRecord* offer = war->GetDefenderSideRecord();
    // The page is read from the defender's side: the opponent that gives is n0, and p1 is its
    // province.
    offer->SetState(WarSideRecord::kOpponentGives);
    offer->ToggleCession(ProvinceOf("p1"), cede);
    offer->ToggleTerm(tribute, 1);
    offer->Propose();
    ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size());

    Game::BinaryWriter first;
    wars->WriteSave(first);
    Game::BinaryReader reader(first.Bytes());
    Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(nullptr, data);
    // Every byte written has been read again, so writer and reader agree on the length of the
    // form.
    EXPECT_EQ(0u, reader.Remaining());
    wars->RestoreFromSave(*data);
    Game::BinaryWriter second;
    wars->WriteSave(second);
    // Comparing the bytes of two saves covers every stored value without naming them one by one.
    EXPECT_TRUE(std::ranges::equal(first.Bytes(), second.Bytes()));

    ASSERT_EQ(1u, wars->GetWars().size());
    // The side is looked up again through the manager, because after the restore the state to
    // check is the one the manager now holds.
    const WarSideRecord* restored = wars->GetWars().front()->GetDefenderSideRecord();
    ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size());
    EXPECT_EQ(restored, wars->GetAgreements()->GetOffers().front()) << "the offer keeps its war";
    EXPECT_EQ(WarSideRecord::kProposed, restored->GetProposalState());
    EXPECT_TRUE(restored->IsLocked()) << "the loaded side is still busy";
    EXPECT_TRUE(restored->IsInCessionList(ProvinceOf("p1"), 1));
    EXPECT_EQ(4, restored->GetTermPoints(0));
    EXPECT_EQ(4, wars->GetAgreements()->Find(N(3), N(0), 0)->daysLeft);
    // The player's answer to the loaded offer frees the proposing side.
    wars->GetWars().front()->GetDefenderSideRecord()->Reject();
    EXPECT_FALSE(restored->IsLocked());
    EXPECT_EQ(WarSideRecord::kEditing, restored->GetProposalState());
}

TEST_F(NegotiationTest, ACutOrForgedRecordFailsOrSkipsWhatItCannotFind)
{
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p3"), cede);
    Game::BinaryWriter whole;
    wars->WriteSave(whole);
    const std::vector<uint8_t> bytes(whole.Bytes().begin(), whole.Bytes().end());
    // Tries every length short of the whole, from no bytes to all but the last, so a read that
    // runs out at any point has to report it.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, WarManager::ReadSaveData(reader, wars)) << "cut at " << cut;
    }
    // The negotiation's own form (the page and its provinces are the war's) reads whole.
    Game::BinaryWriter lone;
    // Without a page or provinces around it, this form must be readable on its own, down to the
    // last byte.
    own->WriteNegotiation(lone);
    Game::BinaryReader reader(lone.Bytes());
    const WarSideRecord* read = WarSideRecord::ReadNegotiation(reader, wars);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_FLOAT_EQ(own->GetCessionWorth(0), read->GetCessionWorth(0)) << "the totals as stored";
}

TEST_F(NegotiationTest, ACountPastTheBytesLeftFailsTheRead)
{
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p3"), cede);
    N(1)->SetIsPlayer(true);
    own->Propose();
    Game::BinaryWriter whole;
    wars->WriteSave(whole);
    const std::vector<uint8_t> saved(whole.Bytes().begin(), whole.Bytes().end());
    Game::BinaryWriter lone;
    own->WriteNegotiation(lone);
    const std::vector<uint8_t> negotiation(lone.Bytes().begin(), lone.Bytes().end());
    const auto forged = [](std::vector<uint8_t> bytes, size_t at, int32_t count)
    {
        // Writes the count lowest byte first: 2 becomes 02 00 00 00. The cast to unsigned keeps
        // the shift of a negative count well defined, and -1 becomes four ff bytes.
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        return bytes;
    };
    // The offer count sits before the one offer's five bytes; a negotiation starts with its demanded
    // terms.
    const size_t offerCount = saved.size() - 9;
    // One more than is present, the largest positive count and a negative one.
    for (int32_t count : {2, 0x7fffffff, -1})
    {
        const std::vector<uint8_t> bytes = forged(saved, offerCount, count);
        Game::BinaryReader reader(bytes);
        EXPECT_EQ(nullptr, WarManager::ReadSaveData(reader, wars)) << "offers " << count;
        // More data follows the terms in a negotiation, where a count of 2 may still find enough
        // bytes; 1000 asks for more than the record has.
        const std::vector<uint8_t> record = forged(negotiation, 0, count == 2 ? 1000 : count);
        Game::BinaryReader single(record);
        // The returned record is ignored, because the failure is reported through the reader.
        WarSideRecord::ReadNegotiation(single, wars);
        EXPECT_TRUE(single.Failed()) << "terms " << count;
    }
    // No bytes at all: even the first count cannot be read.
    Game::BinaryReader empty(std::span<const uint8_t>{});
    WarSideRecord::ReadNegotiation(empty, wars);
    EXPECT_TRUE(empty.Failed());
}
} // namespace
