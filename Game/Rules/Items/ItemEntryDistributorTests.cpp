// Handing an item to a list of nations and taking it back: walked from the last nation to the first,
// passing over null and destroyed nations; a nation that holds the item completed keeps it as it is.

#include <gtest/gtest.h>

#include <string>

#include "Game/Rules/Items/ItemEntryDistributor.h"
#include "Game/Rules/Items/ItemTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace itementrydistributortests
{
using Game::ItemEntryDistributor;
using Game::NationItemEntry;
using nationtestsupport::Text;

// Each told nation's name, in the order the item modules announced the change.
void RecordNation(Game::ItemRegistryEntry*, void* context)
{
    auto* told = static_cast<std::pair<std::string*, const char*>*>(context);
    *told->first += told->second;
}

class ItemEntryDistributorTest : public itemtestsupport::ItemWorldTest
{
protected:
    void SetUp() override
    {
        ItemWorldTest::SetUp();
        Category({Node("charter")});
        Build();
        m_ToldA = {&m_Order, "a"};
        m_ToldB = {&m_Order, "b"};
        moduleA->AddEntryChangedHandler(&RecordNation, &m_ToldA);
        moduleB->AddEntryChangedHandler(&RecordNation, &m_ToldB);
    }

    int32_t Status(Game::NationItemModule* module) { return Item(module, "charter")->GetStatus(); }

    std::string m_Order;
    std::pair<std::string*, const char*> m_ToldA;
    std::pair<std::string*, const char*> m_ToldB;
};

TEST_F(ItemEntryDistributorTest, GivesAndTakesTheItemFromTheLastNationToTheFirstPassingOverGoneOnes)
{
    VantoEngine::GameObject* goneObject = VantoEngine::GameObject::New(scriptrt::StringNew("Gone"));
    Game::Nation* gone = goneObject->AddComponent<Game::Nation>();
    VantoEngine::Object::DestroyImmediate(goneObject);
    const Game::GameList<Game::Nation*> nations{a, nullptr, gone, b};
    ItemEntryDistributor* distributor = ItemEntryDistributor::New(Text("charter"));

    distributor->AddToAll(nations);
    EXPECT_EQ("ba", m_Order);
    EXPECT_EQ(NationItemEntry::kStatusCompleted, Status(moduleA));
    EXPECT_EQ(NationItemEntry::kStatusCompleted, Status(moduleB));

    m_Order.clear();
    distributor->RemoveFromAll(nations);
    EXPECT_EQ("ba", m_Order);
    EXPECT_EQ(NationItemEntry::kStatusRevoked, Status(moduleA));
    EXPECT_EQ(NationItemEntry::kStatusRevoked, Status(moduleB));
}

TEST_F(ItemEntryDistributorTest, ANationHoldingTheItemAlreadyIsNotGivenItAgain)
{
    moduleA->AddEntry(Text("charter"));
    m_Order.clear();
    ItemEntryDistributor::New(Text("charter"))->AddToAll({a, b});
    EXPECT_EQ("b", m_Order);
}
} // namespace itementrydistributortests
