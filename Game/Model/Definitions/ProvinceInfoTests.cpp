// A province definition: its majority share, resolution against the world index, texts, validation
// and copies.

#include <gtest/gtest.h>

#include "Game/Model/World/WorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace provinceinfotests
{
using namespace worldtestsupport;
using Game::ProvinceInfo;

// Adds nothing to its base but a suite name of its own, since GoogleTest does not allow TEST and
// TEST_F to share one suite.
class ProvinceInfoTest : public WorldEngineTest
{
};

// An empty argument gives a record with an empty share list, not a null one.
ProvinceInfo* InfoWithShares(std::initializer_list<std::pair<const char*, float>> shares)
{
    ProvinceInfo* info = NewRecord<ProvinceInfo>("p7");
    info->shares = scriptrt::List<Game::ProvinceShare*>::New();
    for (const auto& [name, weight] : shares)
        info->shares->Add(NewShare(name, weight));
    return info;
}

TEST(ProvinceInfo, TheMajorityShareIsTheFirstOfTheLargestWeight)
{
    struct Case
    {
        std::initializer_list<std::pair<const char*, float>> shares;
        const char* majority;
    };
    // In order: a tie goes to the earlier share, a negative weight wins when alone, equal zeros
    // keep the first, and no shares give an empty name.
    const Case cases[] = {
        {{{"a", 0.3f}, {"b", 0.5f}, {"c", 0.5f}}, "b"},
        {{{"a", -2.0f}}, "a"},
        {{{"a", 0.0f}, {"b", 0.0f}}, "a"},
        {{}, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.majority, Utf8(InfoWithShares(test.shares)->GetMajorityShareName()));
}

TEST_F(ProvinceInfoTest, UnknownNamesFallBackToTheFirstEntriesWithALine)
{
    Game::DefinitionDatabase* database = NewSmallDatabase();
    ProvinceInfo* info = (*database->provinces)[1];
    // No culture has this key, and the empty share list below leaves no majority name, so both
    // fallbacks are needed.
    info->cultureKey = Text("c9");
    info->shares = scriptrt::List<Game::ProvinceShare*>::New();
    // The capture has to exist before the index is built, because building it links the records
    // and writes the expected lines.
    LogCapture log;
    Game::WorldIndex* index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    EXPECT_TRUE(log.Contains("province \"p2\": its culture key names no culture; the first culture stands in"));
    EXPECT_TRUE(
        log.Contains("province \"p2\": its majority share names no population group; the first group stands in"));
    EXPECT_EQ("", Utf8(info->majorityShareName));
    // The expected records are looked up by key in the same index, so the test compares pointers:
    // the province must hold the index's own records, not equal ones.
    EXPECT_EQ(index->FindByName(Text("c1")), info->GetCulture());
    EXPECT_EQ(index->FindCivilisation(Text("north")), info->GetCivilisation());
    EXPECT_EQ(index->FindAttributeB(Text("g1")), info->GetMajorityGroup());
    // The fallback group goes to majorityGroup only; shareGroups has one entry per share and so
    // stays empty.
    EXPECT_TRUE(info->GetShareGroups().empty());

    // Cleared so that the next expectation can only be met by a line from Validate.
    log.Clear();
    info->Validate();
    EXPECT_TRUE(log.Contains("province \"p2\": has no population shares"));
}

TEST(ProvinceInfo, TextsTakeTheNameOrTheFallbackAndTheTitle)
{
    ProvinceInfo* info = NewRecord<ProvinceInfo>("p1");
    info->hasTitle = true;
    info->titleKey = Text("title.p1");
    // The lookup wraps the key it is given in angle brackets, so each result shows which key was
    // asked for.
    info->PrepareTexts([](scriptrt::String* key) { return Text(("<" + Utf8(key) + ">").c_str()); });
    EXPECT_EQ("<def.p1>", Utf8(info->displayName));
    EXPECT_EQ("<title.p1>", Utf8(info->title));
    // The second run finds no text, and the fallback must replace the name left by the first run.
    info->PrepareTexts([](scriptrt::String*) { return Text(""); });
    EXPECT_EQ("(unnamed)", Utf8(info->displayName));
}

TEST(ProvinceInfo, CopyFromIsDeepAndLeavesTheResolvedRecords)
{
    ProvinceInfo* source = InfoWithShares({{"a", 0.25f}, {"b", 0.75f}});
    source->baseEconomy = 321;
    source->basePopulation = 45;
    source->weight = 6;
    source->thirdBaseValue = 8;
    source->cultureKey = Text("c2");
    source->spareValue2 = 3;
    source->enabled = false;
    source->majorityShareName = Text("b");
    (*source->shares)[0]->extra = 9;

    ProvinceInfo* copy = NewRecord<ProvinceInfo>("other");
    copy->shares = scriptrt::List<Game::ProvinceShare*>::New();
    // This old share must vanish: appending would give a count of 3 where 2 is expected below.
    copy->shares->Add(NewShare("old", 1.0f));
    copy->CopyFrom(*source);
    EXPECT_EQ("other", Utf8(copy->key)) << "the key is the record's own";
    EXPECT_EQ(321, copy->baseEconomy);
    EXPECT_EQ(45, copy->basePopulation);
    EXPECT_EQ(6, copy->weight);
    EXPECT_EQ(8, copy->thirdBaseValue);
    EXPECT_EQ(3, copy->spareValue2);
    EXPECT_FALSE(copy->enabled);
    EXPECT_EQ("c2", Utf8(copy->cultureKey));
    EXPECT_EQ("b", Utf8(copy->majorityShareName));
    EXPECT_EQ(nullptr, copy->GetCulture());
    ASSERT_EQ(2, copy->ShareCount()) << "the copied shares replace the old ones";
    EXPECT_EQ(9, (*copy->shares)[0]->extra);

    (*copy->shares)[0]->weight = 5.0f;
    (*copy->shares)[0]->name = Text("changed");
    // The copy's first share was changed just above; the source keeps 0.25 and its name only if
    // the share objects are separate. 0.25 is exact in binary, so plain equality works.
    EXPECT_EQ(0.25f, (*source->shares)[0]->weight);
    EXPECT_EQ("a", Utf8((*source->shares)[0]->name));

    // Works for the shares because CopyFrom builds the new list completely before it replaces the
    // old one.
    source->CopyFrom(*source);
    EXPECT_EQ(2, source->ShareCount()) << "a copy onto itself keeps its shares";
}
} // namespace provinceinfotests
