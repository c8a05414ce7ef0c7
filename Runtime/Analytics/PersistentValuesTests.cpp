/*
 * Exercises the persistent values through text, file and preference inside a temporary folder, to
 * which the player preferences are redirected as well. Shared helpers build a fully filled object
 * and compare two objects member by member, so a key lost on the way shows up as a difference. A
 * restart is imitated by dropping the values and loading them anew. The legacy cases write raw
 * files, since their contents include malformed text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Analytics/PersistentValues.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Testing/TemporaryFolder.h"

using namespace VantoEngine::Analytics;

namespace
{
// The parent folders are made first because opening a stream does not create them. Truncation lets
// each case replace the content of the one before.
void WriteValuesFile(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::string ValuesText(PersistentValues& values)
{
    EngineString text;
    WritePersistentValuesToText(values, text);
    return text.c_str();
}

// The two adjacent literals join into one text. Comparing it whole pins the key order, the lack of
// spaces and the default of each member.
const char* const kFresh = R"({"config_etag":"","app_info_hash":0,"app_installed":false,"engine_ver":"",)"
                           R"("app_ver":"","custom_event_time":0,"custom_event_count":0})";

// Each member differs from its default, so one that is not carried over is noticed. The tag
// contains quotes, which JSON must escape; the hash is above the signed 32-bit range and the time
// above 32 bits, so a narrowing conversion would show.
PersistentValues Filled()
{
    PersistentValues values;
    values.configEtag = "\"etag-1\"";
    values.engineVersion = "5.6.1";
    values.appVersion = "2.0";
    values.appInfoHash = 4000000000u;
    values.appInstalled = true;
    values.customEventTime = 1700000000123ull;
    values.customEventCount = 42;
    return values;
}

void ExpectSame(const PersistentValues& a, const PersistentValues& b)
{
    EXPECT_STREQ(a.configEtag.c_str(), b.configEtag.c_str());
    EXPECT_STREQ(a.engineVersion.c_str(), b.engineVersion.c_str());
    EXPECT_STREQ(a.appVersion.c_str(), b.appVersion.c_str());
    EXPECT_EQ(a.appInfoHash, b.appInfoHash);
    EXPECT_EQ(a.appInstalled, b.appInstalled);
    EXPECT_EQ(a.customEventTime, b.customEventTime);
    EXPECT_EQ(a.customEventCount, b.customEventCount);
}

class PersistentValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // If the folder cannot be made, the fatal assertion keeps the test body from running with
        // preferences outside it.
        ASSERT_TRUE(m_Folder.Create("vanto-values"));
        PlayerPrefs::SetFilePath(m_Folder.GetPath() + "/prefs");
    }
    // Runs before m_Folder is destroyed, so the preferences no longer point into the folder when
    // it goes.
    void TearDown() override { PlayerPrefs::SetFilePath(""); }

    TemporaryFolder m_Folder;
};

TEST_F(PersistentValuesTest, FreshValuesWriteEveryKeyInOrder)
{
    PersistentValues values;
    EXPECT_EQ(kFresh, ValuesText(values));
}

TEST_F(PersistentValuesTest, ReadingChangesOnlyWhatTheTextHolds)
{
    PersistentValues installed;
    EXPECT_TRUE(ReadPersistentValuesFromText(installed, R"({"app_installed":true})"));
    EXPECT_TRUE(installed.appInstalled);
    // With the one changed member put back, equality with the fresh text proves that nothing else
    // was touched.
    installed.appInstalled = false;
    EXPECT_EQ(kFresh, ValuesText(installed));

    struct Case
    {
        const char* text;
        bool result;
    };
    // Starting from filled values makes an unwanted reset visible. "[1]" is valid JSON but its
    // root is no object, so it changes nothing and still answers true; only the empty text answers
    // false.
    for (const Case c : {Case{"{}", true}, Case{"", false}, Case{"not json", true}, Case{"[1]", true}})
    {
        PersistentValues values = Filled();
        EXPECT_EQ(c.result, ReadPersistentValuesFromText(values, c.text)) << c.text;
        ExpectSame(Filled(), values);
    }

    // Values given as strings are converted to the member's type: "true" sets the flag and "123"
    // becomes 123.
    PersistentValues converted;
    EXPECT_TRUE(ReadPersistentValuesFromText(converted, R"({"app_installed":"true","app_info_hash":"123"})"));
    EXPECT_TRUE(converted.appInstalled);
    EXPECT_EQ(123u, converted.appInfoHash);
}

TEST_F(PersistentValuesTest, ResetKeepsTheVersions)
{
    // Starting from filled values, the zeros and empty text below can come only from Reset.
    PersistentValues values = Filled();
    values.Reset();
    EXPECT_STREQ("5.6.1", values.engineVersion.c_str());
    EXPECT_STREQ("2.0", values.appVersion.c_str());
    EXPECT_TRUE(values.configEtag.empty());
    EXPECT_EQ(0u, values.appInfoHash);
    EXPECT_FALSE(values.appInstalled);
    EXPECT_EQ(0u, values.customEventTime);
    EXPECT_EQ(0u, values.customEventCount);
}

TEST_F(PersistentValuesTest, RoundTripThroughTextFileAndPreference)
{
    PersistentValues written = Filled();
    PersistentValues fromText;
    EngineString text;
    WritePersistentValuesToText(written, text);
    ASSERT_TRUE(ReadPersistentValuesFromText(fromText, text.c_str()));
    ExpectSame(written, fromText);

    const EngineString folder = GetCloudDataFolder(EngineString(m_Folder.GetPath().c_str()), EngineString("proj"));
    EXPECT_EQ(m_Folder.GetPath() + "/Vanto/proj", folder.c_str());
    PersistentValues fromFile;
    EXPECT_FALSE(LoadPersistentValues(fromFile, folder)) << "nothing saved yet";
    ASSERT_TRUE(SavePersistentValues(written, folder));
    ASSERT_TRUE(LoadPersistentValues(fromFile, folder));
    ExpectSame(written, fromFile);
    // Saving to a folder must leave the preference alone; otherwise the load from the preference
    // below would find something.
    EXPECT_FALSE(PlayerPrefs::HasKey(kPersistentValuesPreference));

    // Without a persistent data path the preference holds them.
    EXPECT_TRUE(GetCloudDataFolder(EngineString(), EngineString("proj")).empty());
    PersistentValues fromPreference;
    EXPECT_FALSE(LoadPersistentValues(fromPreference, EngineString()));
    ASSERT_TRUE(SavePersistentValues(written, EngineString()));
    // The preference holds the very text that the writer produces, with nothing added.
    EXPECT_STREQ(text.c_str(), PlayerPrefs::GetString(kPersistentValuesPreference).c_str());
    ASSERT_TRUE(LoadPersistentValues(fromPreference, EngineString()));
    ExpectSame(written, fromPreference);
}

TEST_F(PersistentValuesTest, HourlyPeriodCarriesOverARestart)
{
    const EngineString folder = GetCloudDataFolder(EngineString(m_Folder.GetPath().c_str()), EngineString("p"));
    const int64_t start = 1700000000000;
    {
        // This scope ends the first store and its values, so the count can reach the second store
        // only through the file.
        PersistentValues values;
        PersistentCustomEventPeriodStore store(values, folder);
        // With a limit of 2, these two calls use up the hour.
        EXPECT_TRUE(CheckHourlyLimit(store, start, 2));
        EXPECT_TRUE(CheckHourlyLimit(store, start + 1000, 2));
    }
    PersistentValues restarted;
    ASSERT_TRUE(LoadPersistentValues(restarted, folder));
    // The period keeps the time of its first event; the second, a second later, raises only the
    // count.
    EXPECT_EQ(static_cast<uint64_t>(start), restarted.customEventTime);
    EXPECT_EQ(2u, restarted.customEventCount);
    PersistentCustomEventPeriodStore store(restarted, folder);
    EXPECT_FALSE(CheckHourlyLimit(store, start + 2000, 2)) << "the hour's two events were used before the restart";
    // Exactly one period after the start counts as a new hour, so the event is allowed again.
    EXPECT_TRUE(CheckHourlyLimit(store, start + kCustomEventPeriodMs, 2));
}

TEST_F(PersistentValuesTest, LegacyUserId)
{
    const std::string root = m_Folder.GetPath();
    const EngineString base(root.c_str());
    const std::string first = root + "/Vanto/proj/Analytics/values";
    const std::string second = root + "/Vanto/proj/Cloud/Analytics/values";
    EXPECT_TRUE(ReadLegacyAnalyticsUserId(base, EngineString("proj")).empty()) << "no file";

    // Only the second folder has a file at this point, so the lookup falls through to it.
    WriteValuesFile(second, R"({"userid":"from-second"})");
    EXPECT_STREQ("from-second", ReadLegacyAnalyticsUserId(base, EngineString("proj")).c_str());

    struct Case
    {
        const char* content;
        const char* id;
    };
    // The cases cover a repeated key, where the first wins, an empty identifier, a different key,
    // a missing closing quote, text that is not JSON, and an empty file.
    const Case cases[] = {
        {R"({"a":1,"userid":"abc","userid":"def"})", "abc"},
        {R"({"userid":""})", ""},
        {R"({"user":"abc"})", ""},
        {R"({"userid":"unterminated)", ""},
        {R"(not json "userid":"textual" at all)", "textual"},
        {"", ""},
    };
    // The second file still holds "from-second" throughout, so each empty result also proves that
    // the lookup did not fall back to it.
    for (const Case& c : cases)
    {
        // Only the first folder is read once its file exists, whatever the second holds.
        WriteValuesFile(first, c.content);
        EXPECT_STREQ(c.id, ReadLegacyAnalyticsUserId(base, EngineString("proj")).c_str()) << c.content;
    }
}
} // namespace
