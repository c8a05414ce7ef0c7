// The indexed set: list order and position map kept in step through every operation, against a plain
// reference, with the refusals that leave it unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/IndexedSet.h"

namespace indexedsettests
{
using scriptingapitests::Raised;
using VantoEngine::UI::IndexedSet;

// A member with a letter to read results by and a key to sort by. Neither affects membership,
// which goes by reference, so items with equal keys are still separate members.
class IndexedSetItem final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(IndexedSetItem)
public:
    char name = '?';
    // Set only by the random test, which draws new keys before each sort.
    int32_t key = 0;
};
SCRIPTRT_CLASS(IndexedSetItem, "IndexedSetTests.dll", "UITests", "IndexedSetItem", scriptrt::ManagedObject) {}

using ItemSet = IndexedSet<IndexedSetItem>;

// Gives each test eight fresh items, a to h. Tests build sets from strings of letters with SetOf
// and read them back with Names, which also checks that list and map agree.
class IndexedSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        for (char name = 'a'; name <= 'h'; ++name)
        {
            auto* item = static_cast<IndexedSetItem*>(scriptrt::ObjectNew(IndexedSetItem::StaticClass()));
            item->name = name;
            m_Items.push_back(item);
        }
    }
    // The name must lie between a and h, as the index is not checked: a is 0 and h is 7.
    IndexedSetItem* Item(char name) { return m_Items[static_cast<size_t>(name - 'a')]; }
    // Members take the positions of their letters. Add refuses duplicates, so a letter may appear
    // only once in the string.
    ItemSet* SetOf(const std::string& names)
    {
        ItemSet* set = ItemSet::New();
        for (char name : names)
            set->Add(Item(name));
        return set;
    }
    // The members in list order, by name; fails the test when a member's mapped position is not its
    // list position.
    static std::string Names(ItemSet* set)
    {
        std::string names;
        for (int32_t i = 0; i < set->get_Count(); ++i)
        {
            names += (*set)[i]->name;
            EXPECT_EQ(i, set->IndexOf((*set)[i])) << "position of " << (*set)[i]->name;
        }
        // The loop shows that each list member is mapped to its place; equal counts then rule out
        // leftover map entries, such as one for a member that was removed.
        EXPECT_EQ(set->get_Count(), set->m_Positions->Count()) << "the map holds the list's members only";
        return names;
    }

    std::vector<IndexedSetItem*> m_Items;
};

// The documented cases, each from a fresh set.
TEST_F(IndexedSetTest, RemovalFillsTheHoleFromTheEndAndEveryLookupFollows)
{
    ItemSet* set = SetOf("abcd");
    EXPECT_TRUE(set->Remove(Item('b')));
    // The last member, d, moved from position 3 into b's position 1, and a and c stayed put.
    EXPECT_EQ("adc", Names(set));
    EXPECT_EQ(1, set->IndexOf(Item('d')));
    EXPECT_FALSE(set->Remove(Item('b'))) << "absent";
    EXPECT_EQ(-1, set->IndexOf(Item('b')));

    // Here the index equals the last position, so nothing moves into the hole.
    set->RemoveAt(set->get_Count() - 1);
    EXPECT_EQ("ad", Names(set)) << "the last goes alone";

    EXPECT_FALSE(set->AddUnique(Item('a')));
    EXPECT_EQ(2, set->get_Count());
    EXPECT_TRUE(set->AddUnique(Item('e')));
    EXPECT_EQ("ade", Names(set));
    EXPECT_FALSE(set->get_IsReadOnly());

    ItemSet* lettered = SetOf("abcd");
    // Removing a brings d to position 0, giving dbc. There d is tested and kept, b is kept, and c
    // goes as the last member, which leaves db.
    lettered->RemoveAll([](IndexedSetItem* item) { return item->name == 'a' || item->name == 'c'; });
    EXPECT_EQ("db", Names(lettered));

    ItemSet* replaced = SetOf("abc");
    replaced->set_Item(1, Item('h')); // h stands in for the replaced x
    EXPECT_EQ("ahc", Names(replaced));
    EXPECT_FALSE(replaced->Contains(Item('b')));
    EXPECT_TRUE(replaced->Contains(Item('h')));

    ItemSet* cleared = SetOf("abc");
    // Read before Clear so that it can be compared with the storage in use after the next Add.
    scriptrt::Array* storage = cleared->m_List->items;
    cleared->Clear();
    EXPECT_EQ("", Names(cleared));
    cleared->Add(Item('d'));
    EXPECT_EQ("d", Names(cleared));
    EXPECT_EQ(storage, cleared->m_List->items) << "a cleared set reuses its storage";
}

// Every refusal names its error and leaves the set as it was.
TEST_F(IndexedSetTest, RefusalsRaiseTheirErrorsAndChangeNothing)
{
    // The rows below share this set, so each relies on the refusals before it having left abc
    // intact.
    ItemSet* set = SetOf("abc");
    // One slot short of the three members, to trigger the length error in CopyTo.
    auto* array = scriptrt::NewArray<IndexedSetItem*>(2);
    const std::string outOfRange = "System.ArgumentOutOfRangeException: Index was out of range. Must be non-negative "
                                   "and less than the size of the collection.";
    struct Refusal
    {
        const char* what;
        std::function<void()> call;
        std::string raised; // a prefix of the error's text
    };
    const Refusal refusals[] = {
        {"Add of a member", [&] { set->Add(Item('b')); },
         "System.ArgumentException: An element with the same key already exists"},
        {"item set to a member held elsewhere", [&] { set->set_Item(0, Item('c')); },
         "System.ArgumentException: An element with the same key already exists"},
        {"item get past the end", [&] { (*set)[3]; }, outOfRange},
        {"item get below 0", [&] { (*set)[-1]; }, outOfRange},
        {"item set past the end", [&] { set->set_Item(3, Item('d')); }, outOfRange},
        {"RemoveAt past the end", [&] { set->RemoveAt(3); }, outOfRange},
        {"Insert", [&] { set->Insert(0, Item('d')); }, "System.NotSupportedException: "},
        {"an enumerator", [&] { set->GetEnumerator(); }, "System.NotImplementedException: "},
        {"RemoveAll without predicate", [&] { set->RemoveAll(static_cast<bool (*)(IndexedSetItem*)>(nullptr)); },
         "System.NullReferenceException: "},
        {"CopyTo a short array", [&] { set->CopyTo(array, 0); }, "System.ArgumentException: "},
        {"CopyTo a null array", [&] { set->CopyTo(nullptr, 0); }, "System.ArgumentNullException"},
        {"CopyTo an array of numbers", [&] { set->CopyTo(scriptrt::NewArray<int32_t>(8), 0); },
         "System.ArrayTypeMismatchException: "},
    };
    for (const Refusal& refusal : refusals)
    {
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with the expected prefix. The second Raised call is evaluated only when
        // the check fails, to show the actual text.
        EXPECT_EQ(0u, Raised(refusal.call).rfind(refusal.raised, 0)) << refusal.what << ": " << Raised(refusal.call);
        EXPECT_EQ("abc", Names(set)) << refusal.what;
    }

    ItemSet* empty = ItemSet::New();
    // The cast makes the argument a function pointer, the case in which the template passes a null
    // on to the base. A bare nullptr would have another type.
    EXPECT_EQ("nothing raised", Raised([&] { empty->RemoveAll(static_cast<bool (*)(IndexedSetItem*)>(nullptr)); }))
        << "an empty set never needs the predicate";
    // Five slots from index 2 hold the three members exactly, and the first two must stay null.
    auto* wide = scriptrt::NewArray<scriptrt::ManagedObject*>(5);
    set->CopyTo(wide, 2);
    EXPECT_EQ((std::vector<scriptrt::ManagedObject*>{nullptr, nullptr, Item('a'), Item('b'), Item('c')}),
              (std::vector<scriptrt::ManagedObject*>(&(*wide)[0], &(*wide)[0] + 5)));
}

// A random run of every changing operation against a vector plus map, the invariant checked after
// each step.
TEST_F(IndexedSetTest, RandomOperationsMatchAReferenceListAndMap)
{
    ItemSet* set = ItemSet::New();
    std::vector<IndexedSetItem*> reference;
    // A fixed seed repeats the same run, so a failing step number can be reproduced.
    std::mt19937 random(20240611);
    // With only eight items to draw from, operations often meet both present and absent ones.
    const auto pick = [&] { return m_Items[random() % m_Items.size()]; };
    // An ASSERT that fails in here returns from the lambda only, so the test loop goes on to the
    // next step.
    const auto expectSame = [&](int step)
    {
        ASSERT_EQ(static_cast<int32_t>(reference.size()), set->get_Count()) << step;
        std::map<IndexedSetItem*, int32_t> positions;
        for (size_t i = 0; i < reference.size(); ++i)
        {
            ASSERT_EQ(reference[i], (*set)[static_cast<int32_t>(i)]) << step;
            positions[reference[i]] = static_cast<int32_t>(i);
        }
        // Goes through all eight items and not just the members: an absent one must give -1, which
        // exposes a stale map entry.
        for (IndexedSetItem* item : m_Items)
        {
            const auto found = positions.find(item);
            ASSERT_EQ(found == positions.end() ? -1 : found->second, set->IndexOf(item)) << step;
        }
    };
    // Models the set's own removal, last member into the hole, because expectSame compares by
    // position. For the last index it assigns the element to itself and then drops it.
    const auto referenceRemoveAt = [&](size_t index)
    {
        reference[index] = reference.back();
        reference.pop_back();
    };
    for (int step = 0; step < 3000; ++step)
    {
        // Values 0 and 1 both add, so adding is twice as likely as any other choice. Choices 3 and
        // 6 do nothing when the reference is empty, and 6 also skips an item already present,
        // which set_Item may refuse.
        const uint32_t operation = random() % 7;
        IndexedSetItem* item = pick();
        // Worked out from the reference before the operation, so it gives the expected answer of
        // AddUnique and Remove.
        const bool present = std::find(reference.begin(), reference.end(), item) != reference.end();
        if (operation <= 1)
        {
            EXPECT_EQ(!present, set->AddUnique(item)) << step;
            if (!present)
                reference.push_back(item);
        }
        else if (operation == 2)
        {
            EXPECT_EQ(present, set->Remove(item)) << step;
            if (present)
                referenceRemoveAt(
                    static_cast<size_t>(std::find(reference.begin(), reference.end(), item) - reference.begin()));
        }
        else if (operation == 3 && !reference.empty())
        {
            const size_t index = random() % reference.size();
            set->RemoveAt(static_cast<int32_t>(index));
            referenceRemoveAt(index);
        }
        else if (operation == 4)
        {
            // Members whose letter comes before the threshold leave: a removes none, and h can
            // remove all but h itself.
            const char threshold = static_cast<char>('a' + random() % 8);
            set->RemoveAll([threshold](IndexedSetItem* member) { return member->name < threshold; });
            for (size_t i = 0; i < reference.size();)
            {
                if (reference[i]->name < threshold)
                    referenceRemoveAt(i);
                else
                    ++i;
            }
        }
        else if (operation == 5)
        {
            // Keys from 0 to 99 keep the subtraction in the comparison from overflowing, and they
            // may repeat, which brings in ties.
            for (IndexedSetItem* member : m_Items)
                member->key = static_cast<int32_t>(random() % 100);
            set->Sort([](IndexedSetItem* a, IndexedSetItem* b) { return a->key - b->key; });
            std::vector<IndexedSetItem*> sorted(reference);
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](IndexedSetItem* a, IndexedSetItem* b) { return a->key < b->key; });
            // Equal keys may end in any order: compare keys, then take the set's order.
            for (size_t i = 0; i < sorted.size(); ++i)
                ASSERT_EQ(sorted[i]->key, (*set)[static_cast<int32_t>(i)]->key) << step;
            // Without this the reference would keep its order from before the sort and expectSame
            // would fail.
            for (size_t i = 0; i < reference.size(); ++i)
                reference[i] = (*set)[static_cast<int32_t>(i)];
        }
        else if (operation == 6 && !reference.empty() && !present)
        {
            const size_t index = random() % reference.size();
            set->set_Item(static_cast<int32_t>(index), item);
            reference[index] = item;
        }
        expectSame(step);
    }
}

// A comparison that answers at random or raises midway never loses a member nor breaks the map.
TEST_F(IndexedSetTest, AnInconsistentOrRaisingComparisonKeepsEveryMember)
{
    ItemSet* set = SetOf("abcdefgh");
    std::mt19937 random(5);
    for (int round = 0; round < 50; ++round)
    {
        // The remainder 0, 1 or 2 less one gives -1, 0 or 1, with no regard to the items compared.
        set->Sort([&random](IndexedSetItem*, IndexedSetItem*) { return static_cast<int32_t>(random() % 3) - 1; });
        std::string names = Names(set);
        // The order after such a sort is arbitrary, so the letters are sorted before comparing; a
        // lost or doubled member would still change the string.
        std::sort(names.begin(), names.end());
        EXPECT_EQ("abcdefgh", names) << round;
    }
    ItemSet* reversed = SetOf("hgfedcba");
    set = reversed;
    int calls = 0;
    const std::string raised = Raised(
        [&]
        {
            set->Sort(
                [&calls](IndexedSetItem* a, IndexedSetItem* b)
                {
                    // From hgfedcba, one call finds the list unordered and seven more build the
                    // heap without a swap. Then h and a change places, and the ninth call raises
                    // in the sift that follows, so the list has already changed when the error
                    // leaves Sort.
                    if (++calls == 9)
                        scriptrt::RaiseCoreException("InvalidOperationException", "comparison failed");
                    return static_cast<int32_t>(a->name) - static_cast<int32_t>(b->name);
                });
        });
    EXPECT_EQ("System.InvalidOperationException: comparison failed", raised);
    // Names checks the positions too, so this passes only if the map was rebuilt while the error
    // was on its way out.
    std::string names = Names(set);
    std::sort(names.begin(), names.end());
    EXPECT_EQ("abcdefgh", names);
}
} // namespace indexedsettests
