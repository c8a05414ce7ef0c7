/*
 * Checks PlayerPrefs together with its file: what survives a write and a fresh read, how damaged
 * files and failed writes are handled, and how keys and kinds are matched. The fixture gives each
 * test a file in a temporary folder, and Reload drops the values in memory so that the next access
 * reads the file. A test that wants its values back must therefore call Sync before Reload.
 * Failures are observed through LogCapture, which is created just before the step whose messages
 * are to be counted.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "Runtime/Platform/PlayerPrefs.h"
#include "Shims/OS/UserDefaults.h"
#include "Testing/LogCapture.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace
{
std::string ReadFile(const std::string& path)
{
    // Binary, so the bytes are compared as they are on disk. A file that cannot be opened gives
    // empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream closes when the function returns, so the bytes are in the file before the store
    // reads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    // Names come in whatever order the system lists them, and a folder that cannot be opened gives
    // none. The callers expect a single entry, so order does not matter to them.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Replaces the trailing checksum (FNV-1a over the rest, little-endian) so that a change to
// the body is judged by the body's own checks.
std::string Resealed(std::string bytes)
{
    // The input must hold at least 8 bytes. For the "appended" case the caller adds "x" and 8 null
    // bytes: the nulls are cut off here, and the whole former file plus "x" becomes the body.
    bytes.resize(bytes.size() - 8);
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
    {
        // Without the cast a char of 0x80 or more could be sign-extended and change the upper bits
        // of the hash as well.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    // Lowest byte first: a hash of 0x0102030405060708 is appended as 08 07 06 05 04 03 02 01.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>(hash >> (8 * i)));
    return bytes;
}

std::string Str(const EngineString& s)
{
    // Copies by length, so texts with null bytes compare in full.
    return std::string(s.data(), s.size());
}

// Runs in a death-test child: writes fail once a file would grow past the limit.
[[noreturn]] void SyncUnderFileSizeLimit(rlim_t bytes)
{
    // By default this signal ends the process. Ignored, it lets the write fail with an error,
    // which Sync can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(PlayerPrefs::Sync() ? 0 : 3); // 3: the write failed and said so
}

// Each test points the store at a file of its own and re-reads it with Reload.
class PlayerPrefsFile : public testing::Test
{
protected:
    // The folders "nested/deeper" do not exist yet, so the first Sync has to create them.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-prefs"));
        m_Path = m_Folder.GetPath() + "/nested/deeper/prefs";
        Reload();
    }
    // Returns to the default file and drops the values in memory, so nothing leaks into the next
    // test.
    void TearDown() override { PlayerPrefs::SetFilePath(""); }

    // Drops the values held in memory, so the next access reads the file.
    void Reload() { PlayerPrefs::SetFilePath(m_Path); }

    TemporaryFolder m_Folder;
    std::string m_Path;
};

TEST_F(PlayerPrefsFile, MissingFileIsEmptyWithoutReport)
{
    LogCapture capture;
    EXPECT_EQ(Str(PlayerPrefs::GetString("absent", "fallback")), "fallback");
    EXPECT_EQ(Str(PlayerPrefs::GetString("absent")), "");
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(PlayerPrefsFile, ArbitraryBytesRoundTripThroughTheFile)
{
    // Lengths are given where the text holds null bytes: "nul\0key" is 7 bytes long, and without
    // the length it would end after "nul".
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"plain", "value"},
        {"", "empty key"},
        {"empty value", ""},
        {std::string("nul\0key", 7), std::string("nul\0value\0", 10)},
        {"line\nbreaks\r\n", "= : ; \" ' \\ \t"},
        {"\xff\xfe\x80 high bytes", "\xc3\xa9\xf0\x9f\x98\x80"},
        {"long", std::string(100000, 'x')},
    };
    for (const auto& [key, value] : pairs)
        PlayerPrefs::SetString(key, value);
    ASSERT_TRUE(PlayerPrefs::Sync());

    Reload();
    LogCapture capture;
    for (const auto& [key, value] : pairs)
    {
        SCOPED_TRACE(key);
        EXPECT_EQ(Str(PlayerPrefs::GetString(key, "missing")), value);
    }
    // Keys count in full length, so "nul" must not find the entry of "nul\0key".
    EXPECT_EQ(Str(PlayerPrefs::GetString(std::string("nul"), "missing")), "missing");
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(PlayerPrefsFile, LaterWritesReplaceEarlierOnes)
{
    PlayerPrefs::SetString("volume", "3");
    ASSERT_TRUE(PlayerPrefs::Sync());
    PlayerPrefs::SetString("volume", "7");
    PlayerPrefs::SetString("name", "Ada");
    ASSERT_TRUE(PlayerPrefs::Sync());
    Reload();
    EXPECT_EQ(Str(PlayerPrefs::GetString("volume")), "7");
    EXPECT_EQ(Str(PlayerPrefs::GetString("name")), "Ada");
    // Nothing is left behind but the file itself.
    EXPECT_EQ(FolderEntries(m_Folder.GetPath() + "/nested/deeper"), std::vector<std::string>{"prefs"});
}

TEST_F(PlayerPrefsFile, UnsyncedValuesAreNotWritten)
{
    PlayerPrefs::SetString("kept", "1");
    ASSERT_TRUE(PlayerPrefs::Sync());
    PlayerPrefs::SetString("lost", "2");
    // Reload without a Sync discards "lost", while "kept" returns from the file.
    Reload();
    EXPECT_EQ(Str(PlayerPrefs::GetString("kept")), "1");
    EXPECT_EQ(Str(PlayerPrefs::GetString("lost", "none")), "none");
}

TEST_F(PlayerPrefsFile, CorruptFileReportsAndStartsEmpty)
{
    PlayerPrefs::SetString("first", "one");
    PlayerPrefs::SetString("second", "two");
    ASSERT_TRUE(PlayerPrefs::Sync());
    const std::string good = ReadFile(m_Path);
    // The edits below reach index 16 and one case cuts off 5 bytes, so a shorter file would be
    // indexed out of range.
    ASSERT_GT(good.size(), 20u);

    std::string flipped = good;
    // Changes one bit in the middle and leaves the checksum as it was.
    flipped[flipped.size() / 2] ^= 0x20;
    // The entry count sits after the 8-byte magic; the first key's length after the count and
    // the entry's kind byte.
    std::string hugeCount = good;
    // The count takes bytes 8 to 11, lowest first. Changing the highest turns 2 entries into
    // 0x7f000002.
    hugeCount[11] = '\x7f';
    std::string extraCount = good;
    // Claims 3 entries where 2 follow, so the reader must notice that the data ends early.
    extraCount[8] += 1;
    std::string hugeKeyLength = good;
    // The key's length takes bytes 13 to 16, so a length of 5 becomes 0x7f000005, far more than
    // the file holds.
    hugeKeyLength[16] = '\x7f';
    std::string unknownKind = good;
    unknownKind[12] = 'i';
    // The edited copies that are not resealed no longer match their checksum. The resealed ones do
    // match, so the checks on count, length, kind and leftover bytes have to refuse them.
    const struct
    {
        const char* name;
        std::string bytes;
    } corruptions[] = {
        {"empty", ""},
        {"other format", "first=one\nsecond=two\n"},
        {"torn", good.substr(0, good.size() - 5)},
        {"flipped bit", flipped},
        {"huge count", hugeCount},
        {"huge count, resealed", Resealed(hugeCount)},
        {"one entry too many, resealed", Resealed(extraCount)},
        {"huge key length, resealed", Resealed(hugeKeyLength)},
        {"unknown kind, resealed", Resealed(unknownKind)},
        {"appended, resealed", Resealed(good + "x" + std::string(8, '\0'))},
        {"appended", good + "x"},
    };
    for (const auto& corruption : corruptions)
    {
        SCOPED_TRACE(corruption.name);
        WriteFile(m_Path, corruption.bytes);
        // Only marks the file to be read again. The read, and with it the report, comes with the
        // first GetString, after the capture has begun.
        Reload();
        LogCapture capture;
        EXPECT_EQ(Str(PlayerPrefs::GetString("first", "default")), "default");
        ASSERT_EQ(capture.Count(), 1u);
        const std::string text = capture.Messages()[0].text;
        // Checks the start of the message only, since the reason after the path may differ from
        // case to case.
        EXPECT_EQ(text.rfind("Failed to read the player preferences from '" + m_Path + "': ", 0), 0u) << text;
        EXPECT_EQ(capture.Messages()[0].mode, 1);
        // Only the first access reads the file.
        EXPECT_EQ(Str(PlayerPrefs::GetString("second", "default")), "default");
        EXPECT_EQ(capture.Count(), 1u);
    }

    // The store keeps working and replaces the corrupt file.
    PlayerPrefs::SetString("third", "three");
    ASSERT_TRUE(PlayerPrefs::Sync());
    Reload();
    EXPECT_EQ(Str(PlayerPrefs::GetString("third")), "three");
}

TEST_F(PlayerPrefsFile, LeftoverTemporaryFileFromACrashIsIgnored)
{
    PlayerPrefs::SetString("volume", "5");
    ASSERT_TRUE(PlayerPrefs::Sync());
    const std::string folder = m_Folder.GetPath() + "/nested/deeper";
    // The name is the file's own with a suffix, and the content begins like a real file but breaks
    // off inside the entry count. Neither may affect the read of "prefs".
    WriteFile(folder + "/prefs.Ab12Cd", "VPREFS1\n\x03\x00\x00");

    Reload();
    LogCapture capture;
    EXPECT_EQ(Str(PlayerPrefs::GetString("volume")), "5");
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(PlayerPrefsFile, WriteCutShortKeepsThePreviousFile)
{
    PlayerPrefs::SetString("volume", "5");
    ASSERT_TRUE(PlayerPrefs::Sync());
    const std::string before = ReadFile(m_Path);

    PlayerPrefs::SetString("volume", "9");
    // 64 KiB is far beyond the 4096 bytes the child may write, so the new file cannot be
    // completed.
    PlayerPrefs::SetString("big", std::string(64 * 1024, 'b'));
    // In a child process, a file-size limit cuts the new file's write short part way.
    EXPECT_EXIT(SyncUnderFileSizeLimit(4096), testing::ExitedWithCode(3), "");

    // The child worked on this same folder, so its failed write must have left the old file's
    // bytes and no partial file beside it.
    EXPECT_EQ(ReadFile(m_Path), before);
    EXPECT_EQ(FolderEntries(m_Folder.GetPath() + "/nested/deeper"), std::vector<std::string>{"prefs"});
    // This process still holds "9" in memory; only a fresh read shows what the file kept.
    Reload();
    EXPECT_EQ(Str(PlayerPrefs::GetString("volume")), "5");
}

TEST_F(PlayerPrefsFile, UnwritableFolderFailsWithAReport)
{
    // Must come before any Sync, which would create "nested" as a folder. As a plain file it makes
    // the path below it impossible.
    WriteFile(m_Folder.GetPath() + "/nested", "a file where a folder should be");
    PlayerPrefs::SetString("volume", "5");
    LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::Sync());
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Messages()[0].text,
              "Failed to write the player preferences to '" + m_Path + "': Not a directory.");
    // The values stay in memory for a later attempt.
    EXPECT_EQ(Str(PlayerPrefs::GetString("volume")), "5");
}

// Reads are strict about what was stored: no conversion between integers, floats and strings.
TEST_F(PlayerPrefsFile, TypedReadsGiveTheDefaultForAnotherKind)
{
    ASSERT_TRUE(PlayerPrefs::SetInt("int", 42));
    ASSERT_TRUE(PlayerPrefs::SetFloat("float", 2.5f));
    ASSERT_TRUE(PlayerPrefs::SetString("string", "7"));
    // A whole number stored as float remains a float, so GetInt gives its default and not 3.
    ASSERT_TRUE(PlayerPrefs::SetFloat("whole float", 3.0f));
    // These three go straight to the store because PlayerPrefs has no setter for double, bool or
    // 64-bit integers.
    ASSERT_TRUE(osshim::UserDefaults::SetDouble("double", 0.25));
    ASSERT_TRUE(osshim::UserDefaults::SetBool("bool", true));
    ASSERT_TRUE(osshim::UserDefaults::SetInteger("wide", 0x100000005ll));

    // One row for each key, with the answer of all three typed reads. A bool counts as an integer
    // and reads as 1, and a double is accepted by GetFloat.
    const struct
    {
        const char* key;
        int32_t asInt;     // GetInt with default -1
        float asFloat;     // GetFloat with default -1
        const char* asStr; // GetString with default "dflt"
    } cases[] = {
        {"int", 42, -1.0f, "dflt"},        {"float", -1, 2.5f, "dflt"},
        {"whole float", -1, 3.0f, "dflt"}, {"double", -1, 0.25f, "dflt"},
        {"bool", 1, -1.0f, "dflt"},        {"wide", 5, -1.0f, "dflt"}, // a wider integer keeps its low 32 bits
        {"string", -1, -1.0f, "7"},        {"absent", -1, -1.0f, "dflt"},
    };
    // Once from memory, once after the file was written and read back.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.key << ", pass " << pass);
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
            EXPECT_EQ(Str(PlayerPrefs::GetString(c.key, "dflt")), c.asStr);
            // HasKey ignores the kind, so every key but "absent" is found. The std::string makes
            // this a comparison of text, not of pointers.
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "absent");
        }
        // Writing and reloading after the first pass makes the second one read from the file,
        // which shows that the file keeps each entry's kind.
        ASSERT_TRUE(PlayerPrefs::Sync());
        Reload();
    }
}

TEST_F(PlayerPrefsFile, MissingStringGivesTheDefaultUnchanged)
{
    EXPECT_EQ(Str(PlayerPrefs::GetString("absent", "")), "");
    // The default is returned with its full length of 3, null byte included.
    EXPECT_EQ(Str(PlayerPrefs::GetString("absent", std::string("a\0b", 3))), std::string("a\0b", 3));
}

TEST_F(PlayerPrefsFile, KeysDifferingByAtAndUnderscoreNameOneEntry)
{
    EXPECT_EQ(Str(PlayerPrefs::ToStoreKey("user@host@@x_y")), "user_host__x_y");
    ASSERT_TRUE(PlayerPrefs::SetInt("score@level1", 10));
    EXPECT_EQ(PlayerPrefs::GetInt("score_level1", -1), 10);
    // One entry holds one value: the string takes the place of the integer 10 stored under the
    // other spelling.
    ASSERT_TRUE(PlayerPrefs::SetString("score_level1", "replaced"));
    EXPECT_EQ(Str(PlayerPrefs::GetString("score@level1")), "replaced");
    EXPECT_TRUE(PlayerPrefs::HasKey("score@level1"));
    PlayerPrefs::DeleteKey("score@level1");
    EXPECT_FALSE(PlayerPrefs::HasKey("score_level1"));
    // The file holds the store's key.
    ASSERT_TRUE(PlayerPrefs::SetInt("a@b", 1));
    ASSERT_TRUE(PlayerPrefs::Sync());
    // The search looks at the raw bytes, so the key must stand in the file unencoded, in its
    // converted form.
    EXPECT_NE(ReadFile(m_Path).find("a_b"), std::string::npos);
    EXPECT_EQ(ReadFile(m_Path).find("a@b"), std::string::npos);
}

TEST_F(PlayerPrefsFile, DeleteRemovesAnyKindAndIsHarmlessForMissingKeys)
{
    ASSERT_TRUE(PlayerPrefs::SetInt("int", 1));
    ASSERT_TRUE(PlayerPrefs::SetFloat("float", 1.0f));
    ASSERT_TRUE(PlayerPrefs::SetString("string", "1"));
    ASSERT_TRUE(PlayerPrefs::Sync());
    for (const char* key : {"int", "float", "string", "absent"})
        PlayerPrefs::DeleteKey(key);
    // Deleting changes the values in memory. Without this second Sync, Reload would bring all
    // three entries back from the file.
    ASSERT_TRUE(PlayerPrefs::Sync());
    Reload();
    for (const char* key : {"int", "float", "string"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PlayerPrefsFile, RefusedWriteIsLoggedAndReportedToTheCaller)
{
    ASSERT_TRUE(PlayerPrefs::SetString("big", "kept"));
    LogCapture capture;
    // The value alone is as large as the whole file may be, so together with its key and the
    // file's header it cannot fit.
    EXPECT_FALSE(PlayerPrefs::SetString("big", std::string(osshim::UserDefaults::kMaxFileSize, 'x')));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Messages()[0].text,
              "Failed to store the player preference 'big': the preferences file would grow past its size limit.");
    EXPECT_EQ(capture.Messages()[0].mode, 1);
    // The refusal comes before the entry changes, so the earlier value is still there.
    EXPECT_EQ(Str(PlayerPrefs::GetString("big")), "kept");
}

TEST(PlayerPrefs, DefaultFileIsInTheConfigurationHome)
{
    // The path is chosen once for both blocks. They still get different answers, because the
    // default is worked out from the environment when GetFilePath is called.
    PlayerPrefs::SetFilePath("");
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/vanto-config-home");
        const std::string path = Str(PlayerPrefs::GetFilePath());
        EXPECT_EQ(path.rfind("/tmp/vanto-config-home/", 0), 0u) << path;
        // Only the start and the last 6 characters are checked; the application's folder between
        // them is left open.
        EXPECT_EQ(path.substr(path.size() - 6), "/prefs");
    }
    {
        // A relative setting is not a base folder.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
        // Set as well, so that the fallback under ".config" does not depend on the user running
        // the test.
        ScopedEnvironment home("HOME", "/tmp/vanto-home");
        EXPECT_EQ(Str(PlayerPrefs::GetFilePath()).rfind("/tmp/vanto-home/.config/", 0), 0u);
    }
}
} // namespace
