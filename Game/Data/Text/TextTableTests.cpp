/*
 * Checks the way from a table's bytes to the text a key answers: first the parser alone, then
 * whole text tables woken over language entries, their language choice and the hand-over of the
 * instance, and last the sample's own tables. Dictionaries are compared as whole lists of pairs,
 * so an extra entry or a changed order fails as well. Waking a table reads the language preference
 * and loads the texts, so a test sets the preference, and starts any capture of the load's
 * warnings, before it calls MakeTable. The fixture resets the preference and the instance around
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Data/Text/Language.h"
#include "Game/Data/Text/TextTableParser.h"
#include "Game/Data/Text/TextTableTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using scriptrt::StringNew;
using texttabletestsupport::InformationMode;
using texttabletestsupport::Utf8;
using texttabletestsupport::WarningMode;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Lists the pairs as UTF-8 in the order ForEach visits them. The expected lists stand in the order
// of adding, so the comparisons hold the dictionary to that order too.
Pairs TextTablePairs(const Game::TextDictionary* dictionary)
{
    Pairs pairs;
    dictionary->ForEach([&pairs](scriptrt::String* key, scriptrt::String* text)
                        { pairs.emplace_back(Utf8(key), Utf8(text)); });
    return pairs;
}

// A message's first line: messages logged inside an engine message carry the call's frames after it.
std::string TextTableFirstLine(const std::string& text)
{
    // Without a line feed find answers npos, and substr then gives the whole text.
    return text.substr(0, text.find('\n'));
}

// Goes through a managed string to turn UTF-8 into UTF-16. The result is a copy of the characters,
// so it does not depend on the managed string afterwards.
std::u16string TextTableUtf16(const std::string& text)
{
    scriptrt::String* managed = scriptrt::StringNewLen(text.data(), text.size());
    return std::u16string(Game::TextView(managed));
}

// Adds nothing to the shared fixture; it only gives the tests here a suite name of their own.
class TextTableTest : public texttabletestsupport::TextTableEngineTest
{
};

// Runs each case through ParseTsv with a new target and a new log capture, so neither keys nor
// warnings carry over from one case to the next.
TEST_F(TextTableTest, ParserReadsKeysAndTheValueColumnLineByLine)
{
    // With column 2, "a\tA" has only fields 0 and 1 and is skipped, while "b\tB\tBee" gives "Bee".
    // The key field is tested for emptiness before it is trimmed: "\tno key" adds nothing, but a
    // key of three spaces passes the test and is stored as the empty key.
    const struct
    {
        const char* what;
        // Of "b\tB\r\r\n" only the carriage return next to the line feed goes, which leaves "B\r".
        // The last line "c\tC\r" has no line feed, so its carriage return stays in the text.
        std::string text;
        // Counted from 0, where 0 is the key's own column; 1 is the lowest column that can hold a
        // text.
        int32_t column;
        int32_t firstRow;
        Pairs expected;
        std::string warning; // the start of the one warning expected; empty: nothing is logged
    } cases[] = {
        {"a plain line", "hello\tHello", 1, 0, {{"hello", "Hello"}}, ""},
        {"an empty table", "", 1, 0, {}, ""},
        {"empty lines add nothing", "\n\na\tA\n\n", 1, 0, {{"a", "A"}}, ""},
        {"too few fields", "a\tA\nb\tB\tBee", 2, 0, {{"b", "Bee"}}, ""},
        {"a line without a tab", "lonely\nk\tK", 1, 0, {{"k", "K"}}, ""},
        {"an empty key field", "\tno key\nk\tK", 1, 0, {{"k", "K"}}, ""},
        {"the key is trimmed, the text is not", "  word \t  Text \t", 1, 0, {{"word", "  Text "}}, ""},
        {"a key of spaces is the empty key", "   \tblank", 1, 0, {{"", "blank"}}, ""},
        {"quotes are text", "q\t\"quoted\"", 1, 0, {{"q", "\"quoted\""}}, ""},
        {"empty fields count", "k\t\tsecond", 2, 0, {{"k", "second"}}, ""},
        {"an empty text", "k\t\tsecond", 1, 0, {{"k", ""}}, ""},
        {"the first line with a key wins", "k\tfirst\n k \tsecond", 1, 0, {{"k", "first"}}, ""},
        {"languages by column", "k\tyes\tja\nn\tno\tnein", 2, 0, {{"k", "ja"}, {"n", "nein"}}, ""},
        {"a header row", "key\ttext\nk\tK", 1, 1, {{"k", "K"}}, ""},
        {"the first row past the end", "a\tA\nb\tB", 1, 5, {}, ""},
        {"value column 0", "a\tA", 0, 0, {}, Game::Keys::kTextTableValueColumnWarning},
        {"a negative value column", "a\tA", -3, 0, {}, Game::Keys::kTextTableValueColumnWarning},
        {"a negative first row", "a\tA\nb\tB", 1, -2, {{"a", "A"}, {"b", "B"}}, Game::Keys::kTextTableFirstRowWarning},
        {"one carriage return before each line feed is dropped",
         "a\tA\r\nb\tB\r\r\nc\tC\r",
         1,
         0,
         {{"a", "A"}, {"b", "B\r"}, {"c", "C\r"}},
         Game::Keys::kTextTableCarriageReturnWarning},
        {"a key never keeps a carriage return",
         "k\r\tK\r\n",
         1,
         0,
         {{"k", "K"}},
         Game::Keys::kTextTableCarriageReturnWarning},
        {"only carriage returns", "\r\r\r", 1, 0, {}, ""},
        {"a text cut inside a UTF-8 sequence", "k\tGr\xC3", 1, 0, {{"k", "Gr\xEF\xBF\xBD"}}, ""},
        {"UTF-8 texts",
         "gr\xC3\xBC\xC3\x9F\tGr\xC3\xBC\xC3\x9F"
         "e",
         1,
         0,
         {{"gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F"
                                 "e"}},
         ""},
    };
    for (const auto& c : cases)
    {
        // Must stand before the parse, since only messages logged during its life are counted.
        LogCapture log;
        Game::TextDictionary* target = Game::TextDictionary::New();
        Game::TextTableParser::ParseTsv(target, MakeTextAsset("Table", c.text), c.column, c.firstRow);
        EXPECT_EQ(c.expected, TextTablePairs(target)) << c.what;
        if (c.warning.empty())
        {
            EXPECT_EQ(0u, log.Count()) << c.what;
            continue;
        }
        // An assertion and not an expectation, because the lines below read message 0. When it
        // fails the test ends here and the remaining cases do not run.
        ASSERT_EQ(1u, log.Count()) << c.what;
        // The warning ends with the asset's name in quotes, so the name given to MakeTextAsset is
        // part of the expected line.
        EXPECT_EQ(c.warning + "\"Table\"", TextTableFirstLine(log.Messages()[0].text)) << c.what;
        EXPECT_EQ(WarningMode(), log.Messages()[0].mode) << c.what;
    }
}

// Shows that "first key wins" also covers keys the target held before the parse: the line for "a"
// is dropped and "b" is added behind it. This is what lets several tables be read into one
// dictionary.
TEST_F(TextTableTest, ParserAddsOnlyKeysTheTargetLacks)
{
    Game::TextDictionary* target = Game::TextDictionary::New();
    target->Add(StringNew("a"), StringNew("kept"));
    Game::TextTableParser::ParseText(target, TextTableUtf16("a\tnew\nb\tB"), u"Table", 1, 0);
    EXPECT_EQ((Pairs{{"a", "kept"}, {"b", "B"}}), TextTablePairs(target));
}

TEST_F(TextTableTest, LoadReadsTheTablesInOrderAndTheFirstKeyWins)
{
    // Starts before the table is made, because the warnings come while it wakes and loads.
    LogCapture log;
    // The five positions are a good table, one with value column 0, a source without an asset, a
    // null source and a second good table. The last one shows that bad tables in between do not
    // stop the load, and its "shared" loses to the one from "Main".
    Game::LanguageEntry* english =
        MakeEntry("English", {Source("Main", "title\tMain title\nshared\tfrom main"), Source("Unread", "x\tX", 0),
                              Game::TextTableSource::New(nullptr, 1, 0), nullptr,
                              Source("Extra", "shared\tfrom extra\nextra\tExtra")});
    Game::TextTable* table = MakeTable({english, nullptr});
    EXPECT_EQ(table, Game::TextTable::GetInstance());
    EXPECT_EQ((Pairs{{"title", "Main title"}, {"shared", "from main"}, {"extra", "Extra"}}),
              TextTablePairs(table->GetTexts()));
    // The table with value column 0 and the two sources without an asset, each once, by position.
    const std::vector<LogCapture::Message> messages = log.Messages();
    // Guards the indexes below.
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(std::string(Game::Keys::kTextTableValueColumnWarning) + "\"Unread\"",
              TextTableFirstLine(messages[0].text));
    // With no asset to name, this warning gives the entry's name and the table's position counted
    // from 0: 2 is the source with the null asset, 3 the null source.
    EXPECT_EQ(std::string(Game::Keys::kTextTableMissingAssetWarning) + "\"English\" table 2; the table is skipped",
              TextTableFirstLine(messages[1].text));
    EXPECT_EQ(std::string(Game::Keys::kTextTableMissingAssetWarning) + "\"English\" table 3; the table is skipped",
              TextTableFirstLine(messages[2].text));
    for (const LogCapture::Message& message : messages)
        EXPECT_EQ(WarningMode(), message.mode);
}

// Load keeps the old texts when the slot has no usable entry, so the dictionary must still hold
// what waking read from slot 0.
TEST_F(TextTableTest, WithoutAnEntryAtTheLanguageTheTextsStay)
{
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "k\tK")}), nullptr});
    table->SetLoadedLanguage(1);
    table->Load(1);
    EXPECT_EQ((Pairs{{"k", "K"}}), TextTablePairs(table->GetTexts()));
    // The loaded index does move to the empty slot; only the texts stay behind.
    EXPECT_EQ(1, table->GetLoadedLanguage());
    EXPECT_FALSE(table->HasCurrentLanguageEntry());

    // Outside the slots the current entry is none.
    for (int32_t index : {-1, 2, 40})
    {
        // There are two slots, so -1 lies below them, 2 is the first index past them and 40 is far
        // outside.
        table->SetLoadedLanguage(index);
        EXPECT_EQ(nullptr, table->GetCurrentLanguageEntry()) << index;
        table->Load(index);
        EXPECT_EQ(1, table->GetTexts()->Count()) << index;
    }

    // A destroyed entry counts as none.
    Game::LanguageEntry* german = MakeEntry("German", {Source("Haupt", "k\tKa")});
    (*table->GetLanguages())[1] = german;
    // The slot still refers to the entry after this. If Load read its tables all the same, "k"
    // would become "Ka" and the last check would fail.
    VantoEngine::Object::DestroyImmediate(german);
    table->SetLoadedLanguage(1);
    table->Load(1);
    EXPECT_EQ("K", Utf8(table->Get(StringNew("k"))));
}

TEST_F(TextTableTest, GetTrimsTheKeyAndAnswersAMissingKeyWithItself)
{
    // The second line's key field is two spaces, so "spaces" is stored under the empty key.
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "word\tThe word\n  \tspaces")}), nullptr});
    LogCapture log;
    EXPECT_EQ("The word", Utf8(table->Get(StringNew("word"))));
    // Get trims line ends as well as spaces and tabs, so this finds the same entry as the plain
    // key.
    EXPECT_EQ("The word", Utf8(table->Get(StringNew(" \tword\r\n"))));
    EXPECT_EQ(0u, log.Count());

    // The empty key is stored, yet the empty and the blank key answer the empty text.
    EXPECT_TRUE(table->GetTexts()->Contains(u""));
    // Get does not take the stored "spaces" here: a key that is empty after trimming is answered
    // before any look-up counts, and without a log line.
    EXPECT_EQ("", Utf8(table->Get(StringNew(""))));
    EXPECT_EQ("", Utf8(table->Get(StringNew("   "))));
    // A null key answers the fixed text.
    EXPECT_EQ(Game::Keys::kTextTableNullKeyText, Utf8(table->Get(nullptr)));
    EXPECT_EQ(0u, log.Count());

    // The answer and the log line both carry the trimmed key, not the key as it was passed.
    EXPECT_EQ("missing.key", Utf8(table->Get(StringNew("  missing.key "))));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(std::string(Game::Keys::kTextTableMissingKeyLog) + "\"missing.key\"",
              TextTableFirstLine(log.Messages()[0].text));
    // A missing key is logged as information, unlike the table faults above, which are warnings.
    EXPECT_EQ(InformationMode(), log.Messages()[0].mode);
}

// The shared look-up: the live table's text, else the key itself; a destroyed table is no table.
TEST_F(TextTableTest, LookUpAnswersTheKeyItselfWithoutALiveTable)
{
    Game::TextTable* before = Game::TextTable::GetInstance();
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "word\tThe word")}), nullptr});
    ASSERT_EQ(table, Game::TextTable::GetInstance());
    EXPECT_EQ("The word", Utf8(Game::TextTable::LookUp("word")));
    // The cast picks the managed-string form of LookUp, which also takes plain literals. A null
    // key comes back as null here, whereas Get answers a null key with a fixed text.
    EXPECT_EQ(nullptr, Game::TextTable::LookUp(static_cast<scriptrt::String*>(nullptr)));
    VantoEngine::Object::DestroyImmediate(table->get_gameObject());
    EXPECT_EQ("word", Utf8(Game::TextTable::LookUp("word")));
    // The second way to have no table: above the table was destroyed, here the instance is null
    // outright.
    Game::TextTable::SetInstance(nullptr);
    EXPECT_EQ("word", Utf8(Game::TextTable::LookUp(StringNew("word"))));
    // Puts back the instance found at the start of the test.
    Game::TextTable::SetInstance(before);
}

// A scene's table that goes takes the instance with it; one that is not the instance leaves it.
TEST_F(TextTableTest, ADestroyedTableIsNoLongerTheInstance)
{
    Game::TextTable* first = MakeTable({MakeEntry("English", {Source("Main", "word\tFirst")}), nullptr});
    // The table that wakes last becomes the instance, so destroying the first one must leave it
    // alone.
    Game::TextTable* second = MakeTable({MakeEntry("English", {Source("Main", "word\tSecond")}), nullptr});
    ASSERT_EQ(second, Game::TextTable::GetInstance());
    VantoEngine::Object::DestroyImmediate(first->get_gameObject());
    EXPECT_EQ(second, Game::TextTable::GetInstance()) << "not the instance: it changes nothing";
    VantoEngine::Object::DestroyImmediate(second->get_gameObject());
    EXPECT_EQ(nullptr, Game::TextTable::GetInstance());
    EXPECT_EQ("word", Utf8(Game::TextTable::LookUp("word")));
}

TEST_F(TextTableTest, AMissingPreferenceIsStoredAsZeroAndSlotZeroLoads)
{
    scriptrt::String* key = StringNew(Game::Keys::kLanguagePreference);
    // The fixture has cleared the preference; were a value left over, the test would not reach the
    // missing case.
    ASSERT_FALSE(VantoEngine::PlayerPrefs::HasKey(key));
    Game::TextTable* table = MakeTable(
        {MakeEntry("English", {Source("Main", "k\tEnglish")}), MakeEntry("German", {Source("Haupt", "k\tDeutsch")})});
    // GetInt answers 0 for a missing key too, so only HasKey shows that waking really stored the
    // 0.
    EXPECT_TRUE(VantoEngine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(key));
    EXPECT_EQ(0, table->GetLoadedLanguage());
    EXPECT_EQ(0, table->GetChosenLanguage());
    EXPECT_EQ("English", Utf8(table->Get(StringNew("k"))));
}

TEST_F(TextTableTest, StoredPreferencesInAndOutsideTheSlots)
{
    scriptrt::String* key = StringNew(Game::Keys::kLanguagePreference);
    const struct
    {
        int32_t stored;
        int32_t language; // loaded and chosen after waking
    } cases[] = {{1, 1}, {0, 0}, {-1, 0}, {2, 0}, {900, 0}};
    for (const auto& c : cases)
    {
        // Set before the table is made, since the table reads the preference while it wakes.
        VantoEngine::PlayerPrefs::SetInt(key, c.stored);
        Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "k\tEnglish")}),
                                            MakeEntry("German", {Source("Haupt", "k\tDeutsch")})});
        EXPECT_EQ(c.language, table->GetLoadedLanguage()) << c.stored;
        EXPECT_EQ(c.language, table->GetChosenLanguage()) << c.stored;
        EXPECT_EQ(c.language == 1 ? "Deutsch" : "English", Utf8(table->Get(StringNew("k")))) << c.stored;
        EXPECT_EQ(c.stored, VantoEngine::PlayerPrefs::GetInt(key)) << "reading never rewrites a stored value";
        // ReadLanguagePreference answers the raw stored number: for 900 it gives 900 although
        // language 0 is loaded.
        EXPECT_EQ(c.stored, table->ReadLanguagePreference()) << c.stored;
    }
}

TEST_F(TextTableTest, SetLanguageRecordsTheChoiceAndAReloadTakesItUp)
{
    scriptrt::String* key = StringNew(Game::Keys::kLanguagePreference);
    Game::TextTable* table = MakeTable(
        {MakeEntry("English", {Source("Main", "k\tEnglish")}), MakeEntry("German", {Source("Haupt", "k\tDeutsch")})});

    // Outside the slots nothing changes and nothing is written.
    ClearLanguagePreference();
    // Waking stored a 0 for the missing preference. With that cleared again, HasKey tells whether
    // SetLanguage wrote anything.
    for (int32_t index : {-1, 2})
    {
        table->SetLanguage(index);
        EXPECT_FALSE(VantoEngine::PlayerPrefs::HasKey(key)) << index;
        EXPECT_EQ(0, table->GetChosenLanguage()) << index;
    }

    // A choice is pending until the tables load again.
    table->SetLanguage(1);
    EXPECT_EQ(1, VantoEngine::PlayerPrefs::GetInt(key));
    EXPECT_EQ(1, table->GetChosenLanguage());
    // SetLanguage moves only the preference and the chosen index; the loaded index and the texts
    // follow at Reload.
    EXPECT_EQ(0, table->GetLoadedLanguage());
    EXPECT_EQ("English", Utf8(table->Get(StringNew("k"))));
    table->Reload();
    EXPECT_EQ(1, table->GetLoadedLanguage());
    EXPECT_EQ("Deutsch", Utf8(table->Get(StringNew("k"))));
}

TEST_F(TextTableTest, WakingGivesAnEmptyLanguageArrayOneSlotPerLanguage)
{
    // No slots at all. Waking swaps the empty array for one with kLanguageCount slots, all without
    // an entry, so no text is loaded and yet the table becomes the instance.
    Game::TextTable* table = MakeTable({});
    ASSERT_NE(nullptr, table->GetLanguages());
    EXPECT_EQ(static_cast<size_t>(Game::kLanguageCount), table->GetLanguages()->Length());
    EXPECT_EQ(nullptr, table->GetCurrentLanguageEntry());
    EXPECT_EQ(0, table->GetTexts()->Count());
    EXPECT_EQ(table, Game::TextTable::GetInstance());
}

// Merge follows the parser's rule: a key the target has keeps its text, and only missing keys are
// taken from the source.
TEST_F(TextTableTest, MergeKeepsTheTargetsTexts)
{
    Game::TextDictionary* target = Game::TextDictionary::New();
    Game::TextDictionary* source = Game::TextDictionary::New();
    target->Add(StringNew("a"), StringNew("target"));
    source->Add(StringNew("a"), StringNew("source"));
    source->Add(StringNew("b"), StringNew("B"));
    Game::TextTable::Merge(target, source);
    EXPECT_EQ((Pairs{{"a", "target"}, {"b", "B"}}), TextTablePairs(target));
}
// The sample's tables as the bundle carries them: UTF-8 with LF line ends, a header row, the text in
// column 1; every English key has its German text.
TEST_F(TextTableTest, BothSampleTablesLoadAndGermanTranslatesEveryEnglishKey)
{
    // The folder "Text" lies next to the world description whose path the build passes in.
    const std::filesystem::path folder = std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path() / "Text";
    auto read = [&folder](const char* file)
    {
        // Binary mode keeps the bytes as they are, so a carriage return in a file would reach the
        // parser and show up as a warning.
        std::ifstream input(folder / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << input.rdbuf();
        // Fails when the file could not be opened; the test would otherwise go on with an empty
        // text.
        EXPECT_TRUE(input.good()) << file;
        return bytes.str();
    };
    LogCapture log;
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("English", read("English.tsv"), 1, 1)}),
                                        MakeEntry("German", {Source("German", read("German.tsv"), 1, 1)})});
    EXPECT_EQ(0u, log.Count()) << "no warning: " << (log.Count() != 0 ? log.Messages()[0].text : "");
    // Copied now, because the reload below replaces the texts with the German ones.
    const Pairs english = TextTablePairs(table->GetTexts());
    // A lower bound, since an empty English list would let the comparison with German pass without
    // checking anything.
    ASSERT_GT(english.size(), 40u);
    EXPECT_EQ("Score", Utf8(table->Get(StringNew("module.score"))));
    // The funds report carries the text itself as its first payload and the amount as its second: the
    // line names the amount once and never the text's own placeholders.
    scriptrt::String* funds = table->Get(StringNew(Game::Keys::kFundsGainedTextKey));
    auto* payloads = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
    (*payloads)[0] = funds;
    (*payloads)[1] = StringNew("25");
    std::string failure;
    EXPECT_EQ("Funds gained: 25", Utf8(Game::FormatGameText(funds, payloads, failure)));
    EXPECT_EQ("", failure);

    table->SetLanguage(static_cast<int32_t>(Game::Language::German));
    table->Reload();
    EXPECT_EQ("Punktestand", Utf8(table->Get(StringNew("module.score"))));
    EXPECT_EQ("K\xC3\xBCste", Utf8(table->Get(StringNew("def.coast"))));
    // Collects the missing keys instead of failing at the first, so one run names them all.
    std::vector<std::string> untranslated;
    for (const auto& [key, text] : english)
    {
        if (!table->GetTexts()->Contains(Game::TextView(StringNew(key.c_str()))))
            untranslated.push_back(key);
    }
    EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
    // Each English key was found above, so equal counts mean that both languages have exactly the
    // same keys.
    EXPECT_EQ(english.size(), static_cast<size_t>(table->GetTexts()->Count())) << "German has no key English lacks";
    EXPECT_EQ(0u, log.Count());
}
} // namespace
