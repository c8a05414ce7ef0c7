// The titled and listed world definitions: their texts from the table (the placeholder when empty),
// entries resolved through the world index by key, and the check of a list without entries.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/GeneratedDefinitions.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/WorldDefinitions.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace worlddefinitionstests
{
using Game::ListedDefinition;
using Game::TitledDefinition;

// "title.*" keys have texts; "empty.*" keys have the empty text; others answer themselves.
scriptrt::String* WorldDefinitionsLookUp(scriptrt::String* key)
{
    const std::string text = scriptrt::StringToUTF8(key);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    if (text.rfind("empty.", 0) == 0)
        return scriptrt::StringNew("");
    if (text == "title.named")
        return scriptrt::StringNew("The {key} of {key}");
    return key;
}

TEST(WorldDefinitions, TextsComeFromTheTableOrArePlaceholders)
{
    struct Case
    {
        const char* key;
        const char* titled;
        const char* listed;
    };
    // The middle case tells the two classes apart: the same text loses its markers in a titled
    // definition and keeps them in a listed one. The first case gives both the placeholder, and
    // the last a text without markers that passes through unchanged.
    for (const Case& entry :
         {Case{"empty.title", "(unnamed)", "(unnamed)"},
          Case{"title.named", "The (unnamed) of (unnamed)", "The {key} of {key}"}, Case{"plain", "plain", "plain"}})
    {
        SCOPED_TRACE(entry.key);
        TitledDefinition* titled = TitledDefinition::New();
        titled->textKey = scriptrt::StringNew(entry.key);
        titled->PrepareTexts(WorldDefinitionsLookUp);
        EXPECT_EQ(entry.titled, scriptrt::StringToUTF8(titled->text));
        ListedDefinition* listed = ListedDefinition::New();
        listed->textKey = scriptrt::StringNew(entry.key);
        listed->PrepareTexts(WorldDefinitionsLookUp);
        EXPECT_EQ(entry.listed, scriptrt::StringToUTF8(listed->text));
    }
    // Looks at a definition before any text step, when both strings must already exist and be
    // empty.
    ListedDefinition* fresh = ListedDefinition::New();
    EXPECT_EQ("", scriptrt::StringToUTF8(fresh->text));
    EXPECT_EQ("", scriptrt::StringToUTF8(fresh->textKey));
    EXPECT_TRUE(fresh->enabled);
}

// A record of the base's text step: a key with a text names it, an empty text keeps the name it had.
TEST(WorldDefinitions, TheBaseRecordKeepsItsNameWhenTheTableHasAnEmptyText)
{
    // Made as the base class itself, so that the base's PrepareTexts runs and not one of the
    // overrides.
    auto* record = static_cast<Game::DefinitionRecord*>(scriptrt::ObjectNew(Game::DefinitionRecord::StaticClass()));
    record->displayName = scriptrt::StringNew("Before");
    const struct
    {
        const char* key;
        const char* name;
    } cases[] = {
        {"empty.name", "Before"}, {"title.named", "The {key} of {key}"}, {"empty.again", "The {key} of {key}"}};
    // The cases depend on their order because they share one record: the first keeps "Before", the
    // second sets a new name, and the third must keep what the second set.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        record->nameKey = scriptrt::StringNew(c.key);
        record->PrepareTexts(WorldDefinitionsLookUp);
        EXPECT_EQ(c.name, scriptrt::StringToUTF8(record->displayName));
    }
    // The name key is still "empty.again" from the last case. The lookup function would give it an
    // empty text, but with no function at all the key becomes the name.
    record->PrepareTexts(nullptr);
    EXPECT_EQ("empty.again", scriptrt::StringToUTF8(record->displayName)) << "no table: the key itself";

    LogCapture log;
    // The record has had a name key but no key of its own up to here, which is what the check
    // reports.
    record->Validate();
    EXPECT_TRUE(log.Contains("a definition record has an empty key"));
    log.Clear();
    record->key = scriptrt::StringNew("named");
    record->Validate();
    EXPECT_EQ(0u, log.Count());
}

class WorldDefinitionsTest : public worldtestsupport::WorldEngineTest
{
};

TEST_F(WorldDefinitionsTest, EntriesResolveByKeyThroughTheWorldIndex)
{
    Game::WorldIndex* index = BuildGeneratedWorld(Game::WorldGenerator::TinyFixture());
    ListedDefinition* listed = ListedDefinition::New();
    // The keys are out of order, 1 before 0, with an unknown one between them, so resolving by
    // position instead of by key would give wrong results.
    for (const std::string& key :
         {Game::GeneratedProvinceKey(1), std::string("nowhere"), Game::GeneratedProvinceKey(0)})
        listed->entries->Add(Game::ListedEntry::New(scriptrt::StringNew(key.c_str())));
    // An entry without a key must end up with a null result, just like one whose key is unknown.
    listed->entries->Add(Game::ListedEntry::New(nullptr));
    listed->Link(*index);
    EXPECT_EQ(index->FindByKey(scriptrt::StringNew(Game::GeneratedProvinceKey(1).c_str())),
              (*listed->entries)[0]->resolved);
    // The comparison above would also hold if both sides were null, so this makes sure that a
    // province was really found.
    ASSERT_NE(nullptr, (*listed->entries)[0]->resolved);
    EXPECT_EQ(nullptr, (*listed->entries)[1]->resolved);
    EXPECT_EQ(index->FindByKey(scriptrt::StringNew(Game::GeneratedProvinceKey(0).c_str())),
              (*listed->entries)[2]->resolved);
    EXPECT_EQ(nullptr, (*listed->entries)[3]->resolved);
}

TEST_F(WorldDefinitionsTest, AListWithoutEntriesLogsOneLineNamingIt)
{
    ListedDefinition* listed = ListedDefinition::New();
    listed->key = scriptrt::StringNew("coasts");
    LogCapture log;
    listed->Validate();
    EXPECT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("listed definition \"coasts\" has no entries"));
    log.Clear();
    // One entry is enough to silence the check; its key is not looked up, so "p0" need not exist
    // in an index.
    listed->entries->Add(Game::ListedEntry::New(scriptrt::StringNew("p0")));
    listed->Validate();
    EXPECT_EQ(0u, log.Count());
    // The list now has an entry, so the line expected below can come only from the base record's
    // check.
    listed->key = nullptr;
    listed->Validate();
    EXPECT_TRUE(log.Contains("a definition record has an empty key"));
}
} // namespace worlddefinitionstests
