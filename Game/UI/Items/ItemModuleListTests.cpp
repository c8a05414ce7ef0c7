// The player's item list: which entries it lists, how it follows entry changes and prunes, the four sort
// keys in both directions with the list position breaking ties, and the rows' place, figures and button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemModuleRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace itemmodulelisttests
{
// An item whose value for a nation the test sets.
class ValuedEntry final : public Game::NationItemEntry
{
    SCRIPTRT_MANAGED_CLASS(ValuedEntry)
public:
    int32_t nationValue = 0;

    int32_t GetPrimaryCost(Game::Nation*, Game::Nation*) const override { return nationValue; }
};

SCRIPTRT_CLASS(ValuedEntry, "Game.dll", "GameTests", "ValuedEntry", Game::NationItemEntry) {}

using Game::ItemModuleList;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

struct EntrySpec
{
    const char* name;
    int32_t first = 0;
    int32_t second = 0;
    int32_t value = 0;
    const char* key = nullptr; // the name when not given
    bool available = true;
    bool automatic = false;
};

class ItemModuleListTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        m_Player = Nation("Player");
        m_Session->SetPlayerNation(m_Player);
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        m_Player->get_gameObject()->SetActive(true); // wakes with its modules
        m_Module = Game::NationItemModule::Of(m_Player->GetItemModule());
        m_Module->entries.clear();
        m_Canvas = ScreenCanvas();
    }

    ValuedEntry* Add(const EntrySpec& spec)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(spec.key != nullptr ? spec.key : spec.name);
        node->fixedPrimaryCost = spec.first;
        node->duration = spec.second;
        node->automatic = spec.automatic;
        auto* entry = static_cast<ValuedEntry*>(scriptrt::ObjectNew(ValuedEntry::StaticClass()));
        entry->data = node;
        entry->name = scriptrt::StringNew(spec.name);
        entry->nationValue = spec.value;
        entry->available = spec.available;
        entry->nation = m_Player;
        m_Module->entries.push_back(entry);
        return entry;
    }

    ItemModuleList* List()
    {
        GameObject* prefab = Keep(Game::Authoring::RectObject("RowPrefab", nullptr));
        prefab->SetActive(false);
        auto* row = prefab->AddComponent<Game::ItemModuleRow>();
        row->nameLabel = Game::Authoring::Label("Name", prefab->get_transform(), {0, 0, 80, 20}, "");
        row->firstValueLabel = Game::Authoring::Label("First", prefab->get_transform(), {80, 0, 40, 20}, "");
        row->secondValueLabel = Game::Authoring::Label("Second", prefab->get_transform(), {120, 0, 40, 20}, "");
        row->nationValueLabel = Game::Authoring::Label("Value", prefab->get_transform(), {160, 0, 40, 20}, "");
        row->openButton = Game::Authoring::PushButton("Open", prefab->get_transform(), {200, 0, 20, 20}, {});
        GameObject* holder = Game::Authoring::RectObject("List", m_Canvas->get_transform());
        auto* list = holder->AddComponent<ItemModuleList>();
        list->rowPrefab = row;
        list->Start();
        return list;
    }

    static std::vector<std::string> Listed(const ItemModuleList* list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list->GetListed()->Count(); ++i)
            names.push_back(Utf8(static_cast<Game::ItemRegistryEntry*>((*list->GetListed())[i])->GetName()));
        return names;
    }

    static Game::ItemModuleRow* Row(const ItemModuleList* list, int32_t index)
    {
        return static_cast<Game::ItemModuleRow*>((*list->GetRows())[index]);
    }

    // What the module tells its listeners when an entry changes.
    void RaiseChanged(Game::ItemRegistryEntry* entry)
    {
        ASSERT_FALSE(m_Module->entryListeners.empty());
        for (const auto& listener : m_Module->entryListeners)
            listener.handler(entry, listener.context);
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::NationItemModule* m_Module = nullptr;
    GameObject* m_Canvas = nullptr;
};

TEST_F(ItemModuleListTest, OnlyShownAvailableEntriesWithAKeyAreListedAndTheFirstRowShowsPlaceOne)
{
    Add({"Roads", 4, 12, 5});
    Add({"Nameless", 1, 1, 1, ""});
    Add({"Locked", 1, 1, 1, nullptr, false});
    Add({"Automatic", 1, 1, 1, nullptr, true, true});
    Add({"Canals", 2, 6, 3});
    ItemModuleList* list = List();
    list->Fill();

    EXPECT_EQ((std::vector<std::string>{"Roads", "Canals"}), Listed(list));
    ASSERT_EQ(2, list->GetShownRowCount());
    Game::ItemModuleRow* first = Row(list, 0);
    EXPECT_EQ("1. Roads", Utf8(first->nameLabel->get_text()));
    EXPECT_EQ("4", Utf8(first->firstValueLabel->get_text()));
    EXPECT_EQ("12", Utf8(first->secondValueLabel->get_text()));
    EXPECT_EQ("5", Utf8(first->nationValueLabel->get_text()));
    EXPECT_EQ("2. Canals", Utf8(Row(list, 1)->nameLabel->get_text()));
}

TEST_F(ItemModuleListTest, ChangesAddAnEntryOnceIgnoreAnEmptyKeyAndDropAnUnavailableEntry)
{
    Add({"Roads"});
    ValuedEntry* later = Add({"Canals", 0, 0, 0, nullptr, false});
    ValuedEntry* nameless = Add({"Nameless", 0, 0, 0, ""});
    ItemModuleList* list = List();
    list->Fill();
    ASSERT_EQ((std::vector<std::string>{"Roads"}), Listed(list));

    later->available = true;
    RaiseChanged(later);
    RaiseChanged(later);
    RaiseChanged(nameless);
    EXPECT_EQ((std::vector<std::string>{"Canals", "Roads"}), Listed(list))
        << "listed once and sorted by the current key (the name), the nameless never";
    EXPECT_EQ(2, list->GetShownRowCount());

    later->available = false;
    RaiseChanged(later);
    EXPECT_EQ((std::vector<std::string>{"Roads"}), Listed(list));
    EXPECT_EQ(1, list->GetShownRowCount());
    EXPECT_FALSE(Row(list, 1)->get_gameObject()->get_activeSelf()) << "the pooled row is hidden, not destroyed";
}

TEST_F(ItemModuleListTest, PruningDropsAdjacentUnavailableEntriesAndKeepsTheRestInOrder)
{
    Add({"A"});
    ValuedEntry* b = Add({"B"});
    ValuedEntry* c = Add({"C"});
    Add({"D"});
    ValuedEntry* e = Add({"E"});
    ItemModuleList* list = List();
    list->Fill();
    b->available = false;
    c->available = false;
    e->available = false;

    list->Rebuild();

    EXPECT_EQ((std::vector<std::string>{"A", "D"}), Listed(list));
}

TEST_F(ItemModuleListTest, EachKeySortsInBothDirectionsWithTiesInListOrder)
{
    // In list order: name, first figure, second figure, value for the player.
    const std::vector<EntrySpec> entries = {
        {"Cedar", 3, 20, 7}, {"Alder", 1, 20, 9}, {"Birch", 2, 10, 8}, {"Dogwood", 1, 30, 6}};
    for (const EntrySpec& spec : entries)
        Add(spec);
    struct Case
    {
        int32_t key;
        bool descending;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, false, {"Alder", "Birch", "Cedar", "Dogwood"}}, {0, true, {"Dogwood", "Cedar", "Birch", "Alder"}},
        {1, false, {"Alder", "Dogwood", "Birch", "Cedar"}}, {1, true, {"Cedar", "Birch", "Alder", "Dogwood"}},
        {2, false, {"Birch", "Cedar", "Alder", "Dogwood"}}, {2, true, {"Dogwood", "Cedar", "Alder", "Birch"}},
        {3, false, {"Dogwood", "Cedar", "Birch", "Alder"}}, {3, true, {"Alder", "Birch", "Cedar", "Dogwood"}},
        {4, true, {"Cedar", "Alder", "Birch", "Dogwood"}},  {-1, false, {"Cedar", "Alder", "Birch", "Dogwood"}},
    };
    for (const Case& c : cases)
    {
        ItemModuleList* list = List();
        list->Fill();
        list->Sort(list->GetListed(), c.key, c.descending);
        EXPECT_EQ(c.order, Listed(list)) << "key " << c.key << (c.descending ? " descending" : " ascending");
        EXPECT_EQ(c.descending, list->IsDescending());
        list->OnDestroy();
    }
}

TEST_F(ItemModuleListTest, SortingByTheSecondFigureDescendingShowsTheLargestInTheFirstRow)
{
    Add({"Small", 0, 5});
    Add({"Large", 0, 50});
    Add({"Middle", 0, 20});
    ItemModuleList* list = List();
    list->Fill();

    list->SortBy(ItemModuleList::kSortBySecondFigure);
    list->SortBy(ItemModuleList::kSortBySecondFigure);

    ASSERT_TRUE(list->IsDescending()) << "the same key twice flips the direction";
    EXPECT_EQ("1. Large", Utf8(Row(list, 0)->nameLabel->get_text()));
    EXPECT_EQ("50", Utf8(Row(list, 0)->secondValueLabel->get_text()));
    EXPECT_EQ("3. Small", Utf8(Row(list, 2)->nameLabel->get_text()));
}

TEST_F(ItemModuleListTest, ABlockedEntrysButtonCannotBePressedAndTheListStopsListeningWhenDestroyed)
{
    ValuedEntry* blocker = Add({"Blocker"});
    ValuedEntry* blocked = Add({"Blocked"});
    blocker->status = Game::NationItemEntry::kStatusCompleted;
    blocked->excludedBy.push_back(blocker);
    ItemModuleList* list = List();
    list->Fill();

    EXPECT_TRUE(Row(list, 0)->openButton->get_interactable());
    EXPECT_FALSE(Row(list, 1)->openButton->get_interactable());

    GameObject* holder = list->get_gameObject();
    VantoEngine::Object::DestroyImmediate(holder);
    EXPECT_TRUE(m_Module->entryListeners.empty());
}
} // namespace itemmodulelisttests
