// Which item kinds one nation is offered toward another: one table over an own bloc, another bloc's
// leader and plain member, an unaligned nation, a nation at war and a rebel nation's group.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace itemoffertests
{
using Game::ItemOfferRefusal;
using Game::ItemRegistryEntry;
using Game::War;
using Game::WarFront;

class ItemOfferTest : public wartests::WarTest
{
protected:
    // n0 (the actor) leads n1; n2 leads n3; n4 is unaligned; n5 is at war with n0; n6's rebel nation n7
    // fights n6 on a front.
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(8);
        MakeBloc({0, 1});
        MakeBloc({2, 3});
        wars->StartWar(N(0), N(5), false, true);
        N(6)->SetRebelNation(N(7));
        War* rebellion = wars->StartWar(N(7), N(6), false, true);
        rebelFront = rebellion->CreateLink(0);
    }

    static ItemRegistryEntry* Entry(int32_t kind, bool marked = false)
    {
        ItemRegistryEntry* entry = ItemRegistryEntry::New();
        entry->kind = kind;
        entry->marked = marked;
        return entry;
    }

    ItemOfferRefusal Offer(int32_t kind, int32_t target, bool marked = false)
    {
        return Entry(kind, marked)->GetOfferToward(N(0), N(target)).refusal;
    }

    WarFront* rebelFront = nullptr;
};

TEST_F(ItemOfferTest, EachKindIsOfferedOrRefusedWithItsReasonOverTheBlocsWarsAndRebels)
{
    struct Case
    {
        int32_t kind;
        int32_t target;
        bool marked;
        ItemOfferRefusal expected;
    };
    const Case cases[] = {
        // Toward the own bloc only the members' own kind, and the bloc project aimed inside it.
        {18, 1, false, ItemOfferRefusal::None},
        {15, 1, false, ItemOfferRefusal::OwnBloc},
        {30, 1, false, ItemOfferRefusal::OwnBloc},
        {32, 1, false, ItemOfferRefusal::None},
        {32, 4, false, ItemOfferRefusal::NotInActorsBloc},
        // Another bloc's leader and its plain member.
        {15, 2, false, ItemOfferRefusal::None},
        {17, 2, false, ItemOfferRefusal::None},
        {30, 2, false, ItemOfferRefusal::None},
        {15, 3, false, ItemOfferRefusal::NotBlocLeader},
        {17, 3, false, ItemOfferRefusal::NotBlocLeader},
        {26, 3, false, ItemOfferRefusal::NotBlocLeader},
        {30, 3, false, ItemOfferRefusal::TargetInBloc},
        // An unaligned nation.
        {15, 4, false, ItemOfferRefusal::None},
        {17, 4, false, ItemOfferRefusal::NotBlocLeader},
        {18, 4, false, ItemOfferRefusal::None},
        {30, 4, false, ItemOfferRefusal::None},
        {26, 4, false, ItemOfferRefusal::NoRebel},
        {24, 4, false, ItemOfferRefusal::NoWarEffort},
        {28, 4, false, ItemOfferRefusal::NoLeadership},
        {25, 4, false, ItemOfferRefusal::NoLeadership},
        {40, 4, true, ItemOfferRefusal::NoBloc},
        {40, 2, true, ItemOfferRefusal::None},
        {13, 4, false, ItemOfferRefusal::NoForeignProvinces},
        {29, 4, false, ItemOfferRefusal::NoClaim},
        {31, 4, false, ItemOfferRefusal::NoClaim},
        // At war: no relations action.
        {30, 5, false, ItemOfferRefusal::AtWar},
        // A group whose member has a rebel nation fighting on a front.
        {26, 6, false, ItemOfferRefusal::None},
        // The actor itself is no target.
        {18, 0, false, ItemOfferRefusal::NoTarget},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Offer(c.kind, c.target, c.marked)) << "kind " << c.kind << " toward n" << c.target;
}

TEST_F(ItemOfferTest, ARebelSideAlreadyReinforcedOrWithoutAFrontIsNotOfferedAndTheMemberIsTheTarget)
{
    EXPECT_EQ(N(7), ItemRegistryEntry::FindRebelOf(N(6)));
    EXPECT_EQ(N(6), ItemRegistryEntry::ResolveTargetOf(ItemRegistryEntry::kRebelKind, N(6))) << "the member";
    EXPECT_EQ(nullptr, ItemRegistryEntry::ResolveTargetOf(ItemRegistryEntry::kRebelKind, N(4)));
    EXPECT_EQ(N(4), ItemRegistryEntry::ResolveTargetOf(15, N(4)));

    rebelFront->GetSideOf(N(7))->SetReinforced(true);
    EXPECT_EQ(ItemOfferRefusal::RebelReinforced, Offer(26, 6));

    N(6)->SetRebelNation(N(4));
    EXPECT_EQ(ItemOfferRefusal::NoRebelWar, Offer(26, 6)) << "a rebel nation at no war";
}

} // namespace itemoffertests
