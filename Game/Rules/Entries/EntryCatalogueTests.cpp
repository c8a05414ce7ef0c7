// Keyed entry catalogues: reads outside the index give none, the set hands out a copy of a catalogue's
// entries (an empty list for an unknown key), a later entry of an id replaces the earlier, and an id
// without a slot is refused with a line naming the catalogue, its key and the id when the scene wakes.

#include <gtest/gtest.h>

#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Rules/Entries/EntryCatalogue.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Testing/LogCapture.h"

namespace entrycataloguetests
{
class EntryCatalogueTest : public screentestsupport::ScreenTest
{
protected:
    // An inactive object's catalogue, so that the test decides when it wakes.
    Game::EntryCatalogue* Catalogue(const char* name, int32_t key, std::initializer_list<int32_t> ids)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        // The object must be inactive before the component is added. Otherwise the catalogue could
        // wake while its entries are still null and build an index of empty slots.
        holder->SetActive(false);
        auto* catalogue = holder->AddComponent<Game::EntryCatalogue>();
        catalogue->key = key;
        catalogue->entries = scriptrt::List<Game::CatalogueEntry*>::New();
        int32_t n = 0;
        for (int32_t id : ids)
            catalogue->entries->Add(Game::CatalogueEntry::New(id, ("entry" + std::to_string(n++)).c_str()));
        return catalogue;
    }
};

TEST_F(EntryCatalogueTest, ReadsOutsideTheIndexGiveNoneAndALaterEntryOfAnIdReplacesTheEarlier)
{
    // Four entries at list positions 0 to 3: both ends of the index, and id 4 twice, at positions
    // 1 and 2, so slot 4 has to end up with position 2.
    Game::EntryCatalogue* catalogue = Catalogue("Kinds", 1, {0, 4, 4, Game::kModuleKindCount - 1});
    EXPECT_EQ(nullptr, catalogue->Get(0)) << "nothing before the index is built";
    // Activating the object wakes the catalogue, and Awake builds the index; the test never calls
    // BuildIndex itself.
    catalogue->get_gameObject()->SetActive(true);
    ASSERT_EQ(Game::kModuleKindCount, catalogue->GetSlotCount());
    EXPECT_EQ(nullptr, catalogue->Get(-1));
    EXPECT_EQ(nullptr, catalogue->Get(catalogue->GetSlotCount()));
    EXPECT_EQ((*catalogue->entries)[0], catalogue->Get(0));
    EXPECT_EQ((*catalogue->entries)[2], catalogue->Get(4)) << "the later entry of id 4";
    EXPECT_EQ((*catalogue->entries)[3], catalogue->Get(Game::kModuleKindCount - 1));
    EXPECT_EQ(nullptr, catalogue->Get(1));
}

TEST_F(EntryCatalogueTest, AnIdWithoutASlotIsRefusedWhenTheSceneWakesWithALineNamingCatalogueKeyAndId)
{
    // One valid id and one on either side of the range: kModuleKindCount is the first number past
    // the last slot, and -3 lies below slot 0.
    Game::EntryCatalogue* catalogue = Catalogue("Labels", 7, {2, Game::kModuleKindCount, -3});
    // The capture has to start before the object wakes, because the refusals are logged during
    // activation.
    LogCapture log;
    catalogue->get_gameObject()->SetActive(true);
    const std::string range =
        " lies outside 0.." + std::to_string(Game::kModuleKindCount - 1) + "; the entry is refused";
    EXPECT_EQ(1u, worldtestsupport::CountFirstLines(log, "entry catalogue \"Labels\": key 7: entry id " +
                                                             std::to_string(Game::kModuleKindCount) + range));
    EXPECT_EQ(1u, worldtestsupport::CountFirstLines(log, "entry catalogue \"Labels\": key 7: entry id -3" + range));
    EXPECT_EQ((*catalogue->entries)[0], catalogue->Get(2)) << "the entry within the index stays";
    // Walks the whole index to show that a refused id did not land in some other slot.
    for (int32_t slot = 0; slot < catalogue->GetSlotCount(); ++slot)
    {
        if (slot != 2)
        {
            EXPECT_EQ(nullptr, catalogue->Get(slot)) << slot;
        }
    }
}

TEST_F(EntryCatalogueTest, TheSetHandsOutACopyOfTheFirstCatalogueOfTheKeyAndAnEmptyListForAnUnknownKey)
{
    Game::EntryCatalogueSet* set = Game::EntryCatalogueSet::New();
    Game::EntryCatalogue* first = Catalogue("First", 3, {1, 2});
    // The catalogue of key 5 comes first, so the search has to pass a mismatch, and a second one
    // of key 3 comes last, so a search that ran on would find three entries instead of two. None
    // of them is woken, since FindEntries reads the lists and not the index.
    set->catalogues->Add(Catalogue("Other", 5, {0}));
    set->catalogues->Add(first);
    set->catalogues->Add(Catalogue("Second", 3, {6}));

    scriptrt::List<Game::CatalogueEntry*>* found = set->FindEntries(3);
    ASSERT_EQ(2, found->Count());
    EXPECT_EQ((*first->entries)[0], (*found)[0]);
    EXPECT_EQ((*first->entries)[1], (*found)[1]);
    found->Clear();
    found->Add(Game::CatalogueEntry::New(9, "added"));
    EXPECT_EQ(2, first->entries->Count()) << "the copy changed, the catalogue not";

    scriptrt::List<Game::CatalogueEntry*>* none = set->FindEntries(42);
    // An unknown key must still give a list, and the next line reads it, so a null stops the test
    // here.
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->Count());
}
} // namespace entrycataloguetests
