#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using Game::SaveGameManager;
using Game::SaveHeaderValues;
using gametestsupport::Utf8;

std::vector<uint8_t> SaveTestHeaderBytes(const SaveHeaderValues& values)
{
    Game::BinaryWriter writer;
    Game::SaveGameFile::WriteHeader(writer, values);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

std::vector<uint8_t> SaveTestReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SaveTestWriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

scriptrt::String* SaveTestLookUp(scriptrt::String* key)
{
    return scriptrt::StringNew(("text of " + scriptrt::StringToUTF8(key)).c_str());
}

class SaveGameTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        ASSERT_TRUE(m_Folder.Create("saves"));
    }

    void TearDown() override
    {
        SaveGameManager::SetFaultHook(nullptr);
        GameEngineTest::TearDown();
    }

    std::string SlotPath(const std::string& name) const { return m_Folder.GetPath() + "/" + name + ".sav"; }

    TemporaryFolder m_Folder;
};

TEST_F(SaveGameTest, TheHeaderHoldsDayMonthYearInThatOrderAndTextsWithTheirByteCount)
{
    SaveHeaderValues values;
    values.scenarioId = "sample";
    values.scenarioNameKey = "scenario.sample";
    values.nationName = "nation.aster";
    values.gameDateText = "1 March 1900";
    values.savedAtText = Game::SaveGameFile::FormatSavedAt({2017, 12, 31, 23, 59, 58});
    values.savedAt = {2017, 12, 31, 23, 59, 58};
    values.savedAt.utcOffsetMinutes = -300;
    const std::vector<uint8_t> bytes = SaveTestHeaderBytes(values);
    // After the first boolean and the five texts: day, month, year, hour, minute, second, each four
    // little-endian bytes, then the literal-name flag, this format's mark, the UTC offset in minutes
    // and the checksum.
    size_t offset = 1;
    for (const std::string* text :
         {&values.scenarioId, &values.scenarioNameKey, &values.nationName, &values.gameDateText, &values.savedAtText})
        offset += 1 + text->size();
    ASSERT_EQ(offset + 6 * 4 + 1 + 3 * 4, bytes.size());
    Game::BinaryReader integers(std::span<const uint8_t>(bytes).subspan(offset));
    for (int32_t expected : {31, 12, 2017, 23, 59, 58})
        EXPECT_EQ(expected, integers.ReadInt32());
    integers.ReadBool();
    EXPECT_EQ(Game::SaveGameFile::kFormatMark, integers.ReadInt32());
    EXPECT_EQ(-300, integers.ReadInt32());

    // The literal-name flag false: the name and the scenario's name go through the text table.
    Game::BinaryReader reader(bytes);
    Game::SaveHeader* header = Game::SaveGameFile::ReadHeader(reader, &SaveTestLookUp);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ("text of nation.aster", Utf8(header->nationName));
    EXPECT_EQ("text of scenario.sample", Utf8(header->scenarioName));
    EXPECT_EQ("sample", Utf8(header->scenarioId));
    EXPECT_EQ((Game::SaveDateTime{2017, 12, 31, 23, 59, 58, -300}), header->savedAt);
    EXPECT_EQ("23:59:58 2017-12-31", Utf8(header->savedAtText));
    EXPECT_FALSE(header->olderFormat);

    // Set: the name as stored. A file of the earlier format ends before the flag or right after it:
    // it is listed, the name looked up when the flag is missing.
    values.literalName = true;
    std::vector<uint8_t> literal = SaveTestHeaderBytes(values);
    Game::BinaryReader literalReader(literal);
    EXPECT_EQ("nation.aster", Utf8(Game::SaveGameFile::ReadHeader(literalReader, &SaveTestLookUp)->nationName));
    literal.resize(offset + 6 * 4 + 1);
    Game::BinaryReader olderReader(literal);
    Game::SaveHeader* older = Game::SaveGameFile::ReadHeader(olderReader, &SaveTestLookUp);
    ASSERT_NE(nullptr, older);
    EXPECT_TRUE(older->olderFormat);
    EXPECT_EQ("nation.aster", Utf8(older->nationName));
    literal.pop_back();
    Game::BinaryReader shortReader(literal);
    EXPECT_EQ("text of nation.aster", Utf8(Game::SaveGameFile::ReadHeader(shortReader, &SaveTestLookUp)->nationName));
}

// A file of the format before the checksum is refused with its own message, and one whose bytes do
// not match its checksum is refused as damaged, before any record is read.
TEST_F(SaveGameTest, AFileOfTheEarlierFormatOrWithAWrongChecksumIsRefusedBeforeItsRecords)
{
    SaveHeaderValues values;
    values.scenarioId = "sample";
    values.savedAt = {2020, 1, 1, 8, 0, 0};
    std::vector<uint8_t> bytes = SaveTestHeaderBytes(values);
    bytes.insert(bytes.end(), 40, 0); // a body that could never parse
    std::vector<uint8_t> older(bytes.begin(), bytes.end() - 40 - 12);
    older.insert(older.end(), 40, 0);
    EXPECT_EQ(Game::SaveGameFile::kOlderFormatMessage, Game::SaveGameFile::Parse(older, nullptr, nullptr).error);
    // Marked as the formats before the world cycle's ranking, the blocs' applied project changes, the
    // leaderships' members, the wars' negotiations, the computer rules and the tutorials were saved: not sealed as
    // this format, and still refused as older.
    const size_t mark = bytes.size() - 40 - 12;
    for (const char* earlier : {"VSV2", "VSV3", "VSV4", "VSV5", "VSV6", "VSV7", "VSV8", "VSV9", "VSVA", "VSVB", "VSVC",
                                "VSVD", "VSVE", "VSVF", "VSVG", "VSVH", "VSVI"})
    {
        std::vector<uint8_t> marked = bytes;
        for (size_t i = 0; i < 4; ++i)
            marked[mark + i] = static_cast<uint8_t>(earlier[i]);
        ASSERT_FALSE(Game::SaveGameFile::Seal(marked)) << earlier << " is not a header of this format";
        EXPECT_EQ(Game::SaveGameFile::kOlderFormatMessage, Game::SaveGameFile::Parse(marked, nullptr, nullptr).error)
            << earlier;
    }
    EXPECT_EQ("it is damaged: its checksum does not match its bytes",
              Game::SaveGameFile::Parse(bytes, nullptr, nullptr).error);
    ASSERT_TRUE(Game::SaveGameFile::Seal(bytes));
    EXPECT_EQ("record 1 (GameClock) cannot be read", Game::SaveGameFile::Parse(bytes, nullptr, nullptr).error)
        << "sealed, the body is read";
    bytes[bytes.size() - 1] ^= 0x10;
    EXPECT_EQ("it is damaged: its checksum does not match its bytes",
              Game::SaveGameFile::Parse(bytes, nullptr, nullptr).error);
    EXPECT_FALSE(Game::SaveGameFile::Seal(older)) << "only this format has a checksum to seal";
}

// The tutorials' block follows the header: a count its bytes cannot hold, or a record cut short, refuses the
// file before the body is read.
TEST_F(SaveGameTest, ATutorialBlockWhoseCountTheBytesCannotHoldRefusesTheFile)
{
    SaveHeaderValues values;
    values.scenarioId = "sample";
    values.savedAt = {2020, 1, 1, 8, 0, 0};
    const std::vector<uint8_t> header = SaveTestHeaderBytes(values);
    const auto withBlock = [&header](std::vector<uint8_t> block)
    {
        std::vector<uint8_t> bytes = header;
        bytes.insert(bytes.end(), block.begin(), block.end());
        EXPECT_TRUE(Game::SaveGameFile::Seal(bytes));
        return Game::SaveGameFile::Parse(bytes, nullptr, nullptr).error;
    };
    const std::string refused = "the tutorials' block cannot be read";
    // enabled, count (little-endian), then per record an id and a flag.
    EXPECT_EQ(refused, withBlock({1, 0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(refused, withBlock({1, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(refused, withBlock({1, 3, 0, 0, 0, 1, 'a', 1, 1, 'b', 0}));
    EXPECT_EQ(refused, withBlock({1, 1, 0, 0, 0, 40, 'a', 0}));
    EXPECT_EQ("record 1 (GameClock) cannot be read", withBlock({1, 1, 0, 0, 0, 1, 'a', 1}))
        << "a whole block: the body is read next";
}

// A header of the earlier format whose year the calendar cannot hold is still only the older format.
int s_SaveTestLookUps = 0;
scriptrt::String* SaveTestCountingLookUp(scriptrt::String* key)
{
    ++s_SaveTestLookUps;
    return key;
}

// A header refused for its values (a month of 13, an offset out of range: a damaged or foreign file) has
// none of its texts looked up as keys; a sound one has its scenario's and nation's names looked up.
TEST_F(SaveGameTest, ARefusedHeaderLooksNoneOfItsTextsUpAsKeys)
{
    struct Case
    {
        const char* what;
        int month;
        int32_t offset;
        bool refused;
    };
    for (const Case& c : {Case{"a month of 13", 13, 0, true}, Case{"an offset of a week", 5, 7 * 24 * 60, true},
                          Case{"a sound header", 5, 60, false}})
    {
        SaveHeaderValues values;
        values.scenarioId = "sample";
        values.scenarioNameKey = "scenario.sample";
        values.nationName = "nation.aster";
        values.savedAt = {2017, c.month, 3, 12, 0, 0};
        values.savedAt.utcOffsetMinutes = c.offset;
        const std::vector<uint8_t> bytes = SaveTestHeaderBytes(values);
        Game::BinaryReader reader(bytes);
        s_SaveTestLookUps = 0;
        Game::SaveHeader* header = Game::SaveGameFile::ReadHeader(reader, &SaveTestCountingLookUp);
        EXPECT_EQ(c.refused, header == nullptr) << c.what;
        EXPECT_EQ(c.refused ? 0 : 2, s_SaveTestLookUps) << c.what;
    }
}

TEST_F(SaveGameTest, AnEarlierFormatHeaderWithAnExtremeYearIsOnlyOlder)
{
    for (const int32_t year : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    {
        SaveHeaderValues values;
        values.scenarioId = "sample";
        values.savedAt = {year, 1, 1, 8, 0, 0};
        std::vector<uint8_t> bytes = SaveTestHeaderBytes(values);
        std::vector<uint8_t> older(bytes.begin(), bytes.end() - 12);
        older.insert(older.end(), 40, 0);
        EXPECT_EQ(Game::SaveGameFile::kOlderFormatMessage, Game::SaveGameFile::Parse(older, nullptr, nullptr).error)
            << year;
    }
}

TEST_F(SaveGameTest, TextsOfEveryLengthClassReadBackWhole)
{
    struct Case
    {
        size_t bytes;
        std::vector<uint8_t> prefix;
    };
    for (const Case& test : {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{16383, {0xFF, 0x7F}},
                             Case{16384, {0x80, 0x80, 0x01}}})
    {
        SCOPED_TRACE(test.bytes);
        SaveHeaderValues values;
        values.scenarioId = std::string(test.bytes, 'x');
        values.nationName = std::string(test.bytes / 2, 'y') + "\xC3\xA9"; // two bytes of UTF-8
        const std::vector<uint8_t> bytes = SaveTestHeaderBytes(values);
        EXPECT_TRUE(std::equal(test.prefix.begin(), test.prefix.end(), bytes.begin() + 1)) << "the byte count";
        Game::BinaryReader reader(bytes);
        Game::SaveHeader* header = Game::SaveGameFile::ReadHeader(reader, nullptr);
        ASSERT_NE(nullptr, header);
        EXPECT_EQ(values.scenarioId, Utf8(header->scenarioId));
        EXPECT_EQ(values.nationName, Utf8(header->nationName));
    }
}

TEST_F(SaveGameTest, SlotsAreNewestFirstAndAFileWithoutAHeaderIsLeftOutNotDeleted)
{
    const auto writeHeader = [this](const char* name, Game::SaveDateTime at)
    {
        SaveHeaderValues values;
        values.scenarioId = "sample";
        values.nationName = name;
        values.literalName = true;
        values.savedAt = at;
        SaveTestWriteFile(SlotPath(name), SaveTestHeaderBytes(values));
    };
    writeHeader("older", {2020, 1, 1, 8, 0, 0});
    writeHeader("newest", {2021, 6, 1, 8, 0, 0});
    writeHeader("b-same", {2020, 5, 5, 5, 5, 5});
    writeHeader("a-same", {2020, 5, 5, 5, 5, 5});
    // Saved in the night daylight saving ended: 01:40 summer time, then 01:10 winter time, half an hour
    // later although the clock reads earlier.
    writeHeader("summer", {2020, 10, 25, 1, 40, 0, 120});
    writeHeader("winter", {2020, 10, 25, 1, 10, 0, 60});
    SaveTestWriteFile(SlotPath("garbage"), {1, 2, 3});
    SaveTestWriteFile(SlotPath("empty"), {});
    SaveTestWriteFile(SlotPath("left") + ".tmp", SaveTestReadFile(SlotPath("newest"))); // an interrupted save

    LogCapture quiet;
    SaveGameManager* manager = SaveGameManager::New(m_Folder.GetPath(), "autosave");
    std::vector<std::string> names;
    for (const Game::SaveSlot* slot : manager->GetSlots())
        names.push_back(Utf8(slot->name));
    EXPECT_EQ((std::vector<std::string>{"newest", "winter", "summer", "a-same", "b-same", "older"}), names);
    EXPECT_EQ("newest", Utf8(manager->GetSlots()[0]->nationName));
    EXPECT_TRUE(std::filesystem::exists(SlotPath("garbage"))) << "left out, not deleted";
    EXPECT_FALSE(manager->SlotExists("left")) << "a left-over temporary file is no slot";

    // A new slot has no file until a save writes it whole; a scan in between leaves it out.
    ASSERT_NE(nullptr, manager->GetOrCreateSlot("fresh"));
    EXPECT_TRUE(manager->SlotExists("fresh"));
    EXPECT_FALSE(std::filesystem::exists(SlotPath("fresh")));
    manager->ScanSlots();
    EXPECT_FALSE(manager->SlotExists("fresh"));

    // Names that would leave the folder or hide the file make nothing.
    for (const char* bad : {"", "../up", "a/b", "a\\b", ".hidden"})
        EXPECT_EQ(nullptr, manager->GetOrCreateSlot(bad)) << bad;
    EXPECT_EQ(nullptr, manager->GetOrCreateSlot(std::string(SaveGameManager::kMaximumNameBytes + 1, 'n')));

    EXPECT_TRUE(manager->DeleteSlot("older"));
    EXPECT_FALSE(std::filesystem::exists(SlotPath("older")));
    EXPECT_FALSE(manager->DeleteSlot("older"));
}

// The slot list names each save's nation through the game's text table. A save of another world (a
// generated one's nation "def.n46", which shares the sample's folder) names a key no table of this game
// holds: it is listed by that key, with no line about a missing text of this game; a nation this game
// knows shows its text, and a literal name stays as saved.
TEST_F(SaveGameTest, ASlotNamingANationOfAnotherWorldIsListedByItsKeyWithoutAMissingTextLine)
{
    Game::TextTable* previous = Game::TextTable::GetInstance();
    VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
    auto* table = holder->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew("nation.aster"), scriptrt::StringNew("Aster"));
    table->texts->Add(scriptrt::StringNew("scenario.sample"), scriptrt::StringNew("Sample"));
    Game::TextTable::SetInstance(table);
    struct Case
    {
        const char* slot;
        const char* name;
        bool literal;
        const char* listed;
    };
    const Case cases[] = {{"known", "nation.aster", false, "Aster"},
                          {"other", "def.n46", false, "def.n46"},
                          {"custom", "Republic of Tea", true, "Republic of Tea"}};
    for (const Case& c : cases)
    {
        SaveHeaderValues values;
        values.scenarioId = "sample";
        values.scenarioNameKey = "scenario.sample";
        values.nationName = c.name;
        values.literalName = c.literal;
        values.savedAt = {2020, 1, 1, 8, 0, 0};
        SaveTestWriteFile(SlotPath(c.slot), SaveTestHeaderBytes(values));
    }
    LogCapture logs;
    SaveGameManager* manager = SaveGameManager::New(m_Folder.GetPath(), "autosave");
    for (const Case& c : cases)
    {
        const Game::SaveSlot* slot = manager->FindSlot(c.slot);
        if (slot == nullptr)
        {
            ADD_FAILURE() << "no slot " << c.slot;
            continue;
        }
        EXPECT_EQ(c.listed, Utf8(slot->nationName)) << c.slot;
        EXPECT_EQ("Sample", Utf8(slot->scenarioName)) << c.slot;
    }
    for (const LogCapture::Message& message : logs.Messages())
        EXPECT_EQ(std::string::npos, message.text.find(Game::Keys::kTextTableMissingKeyLog)) << message.text;
    Game::TextTable::SetInstance(previous);
    VantoEngine::Object::DestroyImmediate(holder);
}

// The list reads a bounded prefix for the header: a huge file is neither read whole nor listed unless
// it starts with a header.
// The folder named by the environment wins when absolute (a relative one would depend on where the
// game was started) and is made, with its parents, when missing.
TEST_F(SaveGameTest, TheEnvironmentsSaveFolderIsMadeWhenMissing)
{
    const std::string missing = m_Folder.GetPath() + "/not/there/yet";
    {
        ScopedEnvironment folder(SaveGameManager::kSaveFolderVariable, missing.c_str());
        EXPECT_EQ(missing, SaveGameManager::DefaultSaveFolder("bundle", "Saves"));
    }
    {
        ScopedEnvironment relative(SaveGameManager::kSaveFolderVariable, "relative/saves");
        ScopedEnvironment data("XDG_DATA_HOME", "/data");
        EXPECT_EQ("/data/bundle/Saves", SaveGameManager::DefaultSaveFolder("bundle", "Saves"));
    }
    SaveGameManager* manager = SaveGameManager::New(missing, "autosave");
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_TRUE(manager->GetSlots().empty());
    std::string error;
    EXPECT_TRUE(SaveGameManager::WriteFileAtomically(manager->MakePath("game"), std::vector<uint8_t>(8, 1), error))
        << error;
}

// A temporary file nobody holds is what a save killed while writing leaves behind: the slot list
// removes it. One a writer still holds (another game saving into the folder) stays, as do files that
// only look alike.
TEST_F(SaveGameTest, TheSlotListRemovesTemporaryFilesOfSavesThatNeverFinished)
{
    const std::string stale = SlotPath("slot") + SaveGameManager::kTemporarySuffix + "a1B2c3";
    const std::string held = SlotPath("other") + SaveGameManager::kTemporarySuffix + "Z9y8X7";
    const std::string unlike = SlotPath("slot") + SaveGameManager::kTemporarySuffix + "short";
    for (const std::string& path : {stale, held, unlike})
        SaveTestWriteFile(path, std::vector<uint8_t>(100, 7));
    const int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, ::flock(holder, LOCK_EX | LOCK_NB));
    LogCapture log;
    SaveGameManager::New(m_Folder.GetPath(), "autosave");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(held)) << "a write in progress keeps its file";
    EXPECT_TRUE(std::filesystem::exists(unlike));
    ::close(holder);
    SaveGameManager::New(m_Folder.GetPath(), "autosave");
    EXPECT_FALSE(std::filesystem::exists(held)) << "once its writer is gone";
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(SaveGameTest, TheSlotListReadsOnlyTheStartOfHugeFiles)
{
    constexpr uintmax_t kHuge = uintmax_t{64} << 30; // sparse: no disk space is used
    SaveTestWriteFile(SlotPath("zeros"), {});
    std::filesystem::resize_file(SlotPath("zeros"), kHuge);
    SaveHeaderValues values;
    values.scenarioId = "sample";
    values.nationName = "Big";
    values.literalName = true;
    values.savedAt = {2022, 2, 2, 2, 2, 2};
    SaveTestWriteFile(SlotPath("big"), SaveTestHeaderBytes(values));
    std::filesystem::resize_file(SlotPath("big"), kHuge);

    LogCapture quiet;
    SaveGameManager* manager = SaveGameManager::New(m_Folder.GetPath(), "autosave");
    EXPECT_FALSE(manager->SlotExists("zeros"));
    ASSERT_TRUE(manager->SlotExists("big"));
    EXPECT_EQ("Big", Utf8(manager->FindSlot("big")->nationName));
}

TEST_F(SaveGameTest, AFailedWriteSyncOrRenameKeepsTheOldSaveAndLeavesNoTemporaryFile)
{
    const std::string path = SlotPath("slot");
    const std::vector<uint8_t> old(1000, 0x11);
    const std::vector<uint8_t> fresh(3000, 0x22);
    static SaveGameManager::FaultHook hooks[] = {
        [](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Write; },
        [](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Sync; },
        [](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Rename; },
    };
    for (SaveGameManager::FaultHook hook : hooks)
    {
        SaveTestWriteFile(path, old);
        SaveGameManager::SetFaultHook(hook);
        std::string error;
        EXPECT_FALSE(SaveGameManager::WriteFileAtomically(path, fresh, error));
        EXPECT_NE("", error);
        EXPECT_EQ(old, SaveTestReadFile(path));
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.GetPath()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{"slot.sav"}, files) << "no temporary file is left";
    }
    SaveGameManager::SetFaultHook(nullptr);
    std::string error;
    EXPECT_TRUE(SaveGameManager::WriteFileAtomically(path, fresh, error)) << error;
    EXPECT_EQ(fresh, SaveTestReadFile(path));
}

// A file is read to its end whatever its size, and a failed open or read is an answer with its reason,
// never a part of the file. The process's own memory file is a regular file whose first read fails.
TEST_F(SaveGameTest, AWholeFileReadGivesEveryByteOrTheReasonAndNone)
{
    std::vector<uint8_t> large(3 * 1000 * 1000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7 + i / 251);
    SaveTestWriteFile(SlotPath("large"), large);
    SaveTestWriteFile(SlotPath("empty"), {});
    struct Case
    {
        std::string path;
        std::vector<uint8_t> bytes;
        const char* reason; // the start of the error; none for a read that succeeds
    };
    const std::vector<Case> cases = {
        {SlotPath("large"), large, nullptr},      {SlotPath("empty"), {}, nullptr},
        {SlotPath("missing"), {}, "cannot open"}, {m_Folder.GetPath(), {}, "cannot read"},
        {"/proc/self/mem", {}, "cannot read"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = {1, 2, 3};
        std::string error;
        EXPECT_EQ(c.reason == nullptr, SaveGameManager::ReadFileWhole(c.path, bytes, error)) << c.path;
        EXPECT_EQ(c.bytes, bytes) << c.path;
        if (c.reason != nullptr)
        {
            EXPECT_EQ(0u, error.find(std::string(c.reason) + " \"" + c.path + "\": ")) << error;
        }
    }
}

// Each slot writes through a temporary file of its own: two slots saved at once from two threads both
// end whole, with their own last content, and leave no temporary file.
TEST_F(SaveGameTest, TwoSlotsSavedAtOnceEachEndWhole)
{
    constexpr int32_t kSaves = 40;
    const auto contentOf = [](int32_t slot, int32_t save) {
        return std::vector<uint8_t>(static_cast<size_t>(64 * 1024 + save * 97),
                                    static_cast<uint8_t>(slot * 100 + save));
    };
    std::atomic<int32_t> failures{0};
    const auto saveInTurn = [&](int32_t slot)
    {
        for (int32_t save = 0; save < kSaves; ++save)
        {
            std::string error;
            if (!SaveGameManager::WriteFileAtomically(SlotPath(slot == 0 ? "a" : "b"), contentOf(slot, save), error))
                ++failures;
        }
    };
    std::thread first(saveInTurn, 0);
    std::thread second(saveInTurn, 1);
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(contentOf(0, kSaves - 1), SaveTestReadFile(SlotPath("a")));
    EXPECT_EQ(contentOf(1, kSaves - 1), SaveTestReadFile(SlotPath("b")));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.GetPath()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"a.sav", "b.sav"}), files);
}

// Two games sharing the save folder may save the same slot at once (their auto-saves, say): whatever
// a reader finds in the slot meanwhile and at the end is one save whole, never a mixture of both.
TEST_F(SaveGameTest, OneSlotSavedFromTwoThreadsAtOnceIsAlwaysOneWholeSave)
{
    constexpr int32_t kSaves = 30;
    const auto contentOf = [](int32_t writer, int32_t save)
    {
        return std::vector<uint8_t>(static_cast<size_t>((1 << 20) + (writer * kSaves + save) * 4099),
                                    static_cast<uint8_t>(1 + writer * kSaves + save));
    };
    // Whole: every byte is the value of one save, and the size is that save's.
    const auto isWhole = [&](const std::vector<uint8_t>& bytes)
    {
        if (bytes.empty())
            return false;
        const int32_t which = bytes[0] - 1;
        if (which < 0 || which >= 2 * kSaves || bytes.size() != contentOf(which / kSaves, which % kSaves).size())
            return false;
        return std::all_of(bytes.begin(), bytes.end(), [&](uint8_t value) { return value == bytes[0]; });
    };
    const std::string path = SlotPath("shared");
    SaveTestWriteFile(path, contentOf(0, 0));
    std::atomic<int32_t> failures{0};
    std::atomic<int32_t> mixtures{0};
    std::atomic<bool> writing{true};
    const auto saveInTurn = [&](int32_t writer)
    {
        for (int32_t save = 0; save < kSaves; ++save)
        {
            std::string error;
            if (!SaveGameManager::WriteFileAtomically(path, contentOf(writer, save), error))
                ++failures;
        }
    };
    std::thread reader(
        [&]
        {
            while (writing.load())
            {
                if (!isWhole(SaveTestReadFile(path)))
                    ++mixtures;
            }
        });
    std::thread first(saveInTurn, 0);
    std::thread second(saveInTurn, 1);
    first.join();
    second.join();
    writing = false;
    reader.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, mixtures.load());
    EXPECT_TRUE(isWhole(SaveTestReadFile(path)));
}

TEST_F(SaveGameTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewFileWhole)
{
    const std::string path = SlotPath("slot");
    const std::vector<uint8_t> first(4 << 20, 0x11);
    const std::vector<uint8_t> second(4 << 20, 0x22);
    SaveTestWriteFile(path, first);
    std::mt19937 draws(3);
    for (int32_t run = 0; run < 12; ++run)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves in turn, without end, until killed.
            std::string error;
            for (int32_t i = 0;; ++i)
                SaveGameManager::WriteFileAtomically(path, i % 2 == 0 ? second : first, error);
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 60000)(draws));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::vector<uint8_t> left = SaveTestReadFile(path);
        EXPECT_TRUE(left == first || left == second) << "run " << run << ": " << left.size() << " bytes";
    }
}
} // namespace
