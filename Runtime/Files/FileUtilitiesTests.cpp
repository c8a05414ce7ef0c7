/*
 * Checks the one-call file operations against real files, comparing their answers with what the
 * standard library and stat see on disk. Every test runs on the fixture, so it starts from its own
 * folder with a ten-byte data.bin, and the offsets and sizes of 10 below follow from that. Files
 * are prepared with standard streams and calls, so a failure points at the operation under test.
 * Where a failure has to be silent, a LogCapture is created before the call and its count must
 * stay zero.
 */
#include "Runtime/Files/FileUtilities.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/SHA1.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A fresh folder under /tmp holding "data.bin" ("0123456789"), removed at the end.
class FileUtilitiesTest : public ::testing::Test
{
protected:
    // The assertion is fatal: without a folder the test body does not run. The unnamed stream is
    // destroyed at the end of its statement, which flushes and closes data.bin before the test
    // reads it.
    void SetUp() override
    {
        ASSERT_TRUE(m_TemporaryFolder.Create("vanto-fileutil"));
        m_Folder = m_TemporaryFolder.GetPath();
        std::ofstream(m_Folder + "/data.bin", std::ios::binary) << "0123456789";
    }
    // Goes through a C string, so the result cannot hold a NUL; tests that need one append it
    // afterwards.
    EngineString PathOf(const char* name) const { return EngineString((m_Folder + "/" + name).c_str()); }

    // Has to live as long as the test, since m_Folder is only the text of its path.
    TemporaryFolder m_TemporaryFolder;
    std::string m_Folder;
};
} // namespace

TEST_F(FileUtilitiesTest, IsFileCreated)
{
    EXPECT_FALSE(IsFileCreated(""));
    EXPECT_FALSE(IsFileCreated(PathOf("missing.bin")));
    EXPECT_TRUE(IsFileCreated(PathOf("data.bin")));
    // A folder counts as created too; only IsFile and IsDirectoryCreated tell the two apart.
    EXPECT_TRUE(IsFileCreated(m_Folder.c_str()));
}

TEST_F(FileUtilitiesTest, ReadFromFile)
{
    // `expected` is null where the read must fail, because the buffer is not compared then.
    struct Case
    {
        uint64_t position;
        uint64_t length;
        bool succeeds;
        const char* expected;
    };
    // The file's last byte is at position 9. {9, 1} is the last read that fits; {8, 3} wants bytes
    // 8 to 10 and finds only two, which must count as failure and not as a short success; {20, 1}
    // starts past the end. Reading nothing at position 0 succeeds.
    const Case cases[] = {
        {0, 10, true, "0123456789"}, {3, 4, true, "3456"},    {9, 1, true, "9"}, {0, 0, true, ""},
        {8, 3, false, nullptr},      {20, 1, false, nullptr},
    };
    for (const Case& c : cases)
    {
        std::string buffer(c.length, '\0');
        EXPECT_EQ(ReadFromFile(PathOf("data.bin"), buffer.data(), c.position, c.length), c.succeeds)
            << "position " << c.position << " length " << c.length;
        if (c.succeeds)
        {
            EXPECT_EQ(buffer, c.expected);
        }
    }
}

TEST_F(FileUtilitiesTest, WriteBytesToFileReplacesTheFileAndFailsWhereNoneCanBeMade)
{
    // Three bytes replace ten, so a write without truncation would leave "3456789" behind them and
    // the read at position 3 would succeed.
    EXPECT_TRUE(WriteBytesToFile("abc", 3, PathOf("data.bin")));
    std::string back(3, '\0');
    EXPECT_TRUE(ReadFromFile(PathOf("data.bin"), back.data(), 0, 3));
    EXPECT_EQ(back, "abc");
    // Shorter than before: nothing of the old file is left behind it.
    EXPECT_FALSE(ReadFromFile(PathOf("data.bin"), back.data(), 3, 1));
    // A null source is allowed with length 0, and the file is still made.
    EXPECT_TRUE(WriteBytesToFile(nullptr, 0, PathOf("empty.bin")));
    EXPECT_TRUE(IsFileCreated(PathOf("empty.bin")));

    LogCapture quiet;
    // Writing makes the file but not its missing parent folders.
    EXPECT_FALSE(WriteBytesToFile("abc", 3, PathOf("missing/folder/data.bin")));
    EXPECT_FALSE(WriteBytesToFile("abc", 3, ""));
    // The NUL is pushed as a character of its own, since text taken from a C string would end at
    // it. Cut there, the path would name a file "a" that could well be created, so the false must
    // come from the refusal.
    EngineString withNul = PathOf("a");
    withNul.push_back('\0');
    withNul += "b";
    EXPECT_FALSE(WriteBytesToFile("abc", 3, withNul));
}

TEST_F(FileUtilitiesTest, ReadFromAMissingFileFailsQuietly)
{
    LogCapture capture;
    char buffer[4];
    EXPECT_FALSE(ReadFromFile(PathOf("missing.bin"), buffer, 0, sizeof(buffer)));
    // A file that does not exist counts as not locked.
    EXPECT_FALSE(IsFileLockedAtPath(PathOf("missing.bin")));
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(FileUtilitiesTest, FileDigestAgreesWithTheOneShotDigestAcrossChunkBoundaries)
{
    // The lengths below sit on, just under and just over multiples of this: 131071, 131072, 131073
    // and 262144, then 393221 for three chunks and a tail of 5. An error in handling a full,
    // partial or empty last chunk shows up at one of them.
    constexpr size_t kChunk = 128 * 1024;
    // The fixed seed gives the same bytes on every run, so a failing length can be repeated.
    std::mt19937 rng(3134);
    std::string bytes(3 * kChunk + 5, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng());
    for (size_t length : {size_t(0), size_t(10), kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, bytes.size()})
    {
        const std::string name = "hashed" + std::to_string(length);
        {
            // The inner block closes the stream before the file is hashed; otherwise buffered
            // bytes could be missing from it.
            std::ofstream file(m_Folder + "/" + name, std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(length));
        }
        std::string digest;
        ASSERT_TRUE(ComputeFileSHA1HexDigest(PathOf(name.c_str()), digest)) << length << " bytes";
        EXPECT_EQ(digest, ComputeSHA1HexDigest(bytes.data(), length)) << length << " bytes";
    }
}

TEST_F(FileUtilitiesTest, FileDigestFailsForWhatCannotBeRead)
{
    LogCapture capture;
    std::string digest = "untouched";
    EXPECT_FALSE(ComputeFileSHA1HexDigest(PathOf("missing.bin"), digest));
    // A folder opens but its reads fail: no digest of nothing.
    EXPECT_FALSE(ComputeFileSHA1HexDigest(m_Folder.c_str(), digest));
    // Both failures share this text, so neither may clear it or store a partial digest.
    EXPECT_EQ(digest, "untouched");
    EXPECT_EQ(capture.Count(), 0u);
}

// The local files keep their permissions: the flags only mean something to the device backup,
// which Linux does not have.
TEST_F(FileUtilitiesTest, SetFileFlagsOnLocalFilesChangesNothingAndSucceeds)
{
    const EngineString path = PathOf("data.bin");
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // Each pair is mask, then flags. A bit in the mask but not in the flags asks for clearing: the
    // third pair sets DontBackup and clears Hidden, the fourth clears DontBackup, and the last
    // selects nothing.
    const uint32_t cases[][2] = {
        {kFileFlagReadOnly, kFileFlagReadOnly},
        {kFileFlagTemporary | kFileFlagHidden, kFileFlagTemporary | kFileFlagHidden},
        {kFileFlagDontBackup | kFileFlagHidden, kFileFlagDontBackup},
        {kFileFlagDontBackup, 0},
        {0, 0},
    };
    for (const auto& flags : cases)
    {
        EXPECT_TRUE(SetFileFlags(path, flags[0], flags[1])) << flags[0] << " " << flags[1];
        struct stat after;
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // The mode holds the file type and permission bits, so even the read-only request must
        // leave the write permission as it was.
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // The length 10 is eight characters of name, the NUL and the "x"; it keeps the NUL from ending
    // the text.
    EXPECT_FALSE(SetFileFlags(EngineString("data.bin\0x", 10), kFileFlagTemporary, 0));
}

TEST_F(FileUtilitiesTest, PathsHoldingANulAreRefused)
{
    // Up to the NUL this is the path of data.bin, which exists. The refusals therefore come from
    // the NUL and not from a missing file, as the last check confirms.
    const EngineString cut = PathOf("data.bin") + EngineString("\0/../x", 6);
    char buffer[4];
    EXPECT_FALSE(IsFileCreated(cut));
    EXPECT_FALSE(ReadFromFile(cut, buffer, 0, sizeof(buffer)));
    EXPECT_FALSE(IsFileLockedAtPath(cut));
    EXPECT_TRUE(IsFileCreated(PathOf("data.bin")));
}

TEST_F(FileUtilitiesTest, CreateDirectoryMakesOneFolderAndRefusesAnExistingFileSilently)
{
    // The failure message goes to standard output, not to the log, so it is captured there. Each
    // capture must be ended before the next one starts.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CreateDirectory(PathOf("data.bin")));
    EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());

    EXPECT_TRUE(CreateDirectory(PathOf("made")));
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder + "/made"));
    EXPECT_TRUE(CreateDirectory(PathOf("made")));

    testing::internal::CaptureStdout();
    // Only the last folder of a path is made; a missing parent is a failure.
    EXPECT_FALSE(CreateDirectory(PathOf("missing/child")));
    const std::string printed = testing::internal::GetCapturedStdout();
    // Found at position 0 means that the output begins with the message, and that the path in it
    // is absolute.
    EXPECT_EQ(0u, printed.find("CreateDirectory '" + m_Folder + "/missing/child' failed: ")) << printed;
    EXPECT_NE(std::string::npos, printed.find(" (current dir: ")) << printed;
}

TEST_F(FileUtilitiesTest, IsFileAndLengthTellFilesFromFolders)
{
    std::filesystem::create_directory(m_Folder + "/folder");
    EXPECT_TRUE(IsFile(PathOf("data.bin")));
    EXPECT_FALSE(IsFile(PathOf("folder")));
    EXPECT_FALSE(IsFile(PathOf("none")));
    EXPECT_EQ(10u, GetFileLength(PathOf("data.bin")));
    // A length of 0 does not tell a missing file from an empty one.
    EXPECT_EQ(0u, GetFileLength(PathOf("none")));
}

TEST_F(FileUtilitiesTest, ReadStringFromFileReadsAllOrLeavesTheTextEmpty)
{
    // The old content shows that the text is replaced, not appended to, and that a failure clears
    // it.
    std::string text = "stale";
    EXPECT_TRUE(ReadStringFromFile(text, PathOf("data.bin")));
    EXPECT_EQ("0123456789", text);

    std::ofstream(m_Folder + "/empty.bin", std::ios::binary).close();
    text = "stale";
    EXPECT_TRUE(ReadStringFromFile(text, PathOf("empty.bin")));
    EXPECT_EQ("", text);

    LogCapture quiet;
    text = "stale";
    EXPECT_FALSE(ReadStringFromFile(text, PathOf("none")));
    EXPECT_EQ("", text);
}

TEST_F(FileUtilitiesTest, TemporaryCacheFolderWithoutAttemptsIsEmptyAtOnce)
{
    // With no attempts allowed no folder is made, and the empty text is the only sign of failure.
    EXPECT_EQ("", CreateUniqueTemporaryCacheFolder(PathOf("cache-"), 0));
    const EngineString made = CreateUniqueTemporaryCacheFolder(PathOf("cache-"), 100);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(std::filesystem::is_directory(made.c_str()));
    // The base is followed directly by the UUID's 32 hexadecimal digits.
    EXPECT_EQ(PathOf("cache-").size() + 32, made.size());
}

TEST_F(FileUtilitiesTest, EnsureFileExistsMakesAnEmptyFileAndKeepsAnExistingOne)
{
    EXPECT_TRUE(EnsureFileExists(PathOf("made.bin")));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_Folder + "/made.bin"));
    EXPECT_EQ(0u, std::filesystem::file_size(m_Folder + "/made.bin"));
    // An existing file is neither truncated nor refused; a folder is refused.
    EXPECT_TRUE(EnsureFileExists(PathOf("data.bin")));
    EXPECT_EQ(10u, std::filesystem::file_size(m_Folder + "/data.bin"));
    std::filesystem::create_directory(m_Folder + "/folder");
    EXPECT_FALSE(EnsureFileExists(PathOf("folder")));
    LogCapture quiet;
    // As with writing, the missing parent folder is not made.
    EXPECT_FALSE(EnsureFileExists(PathOf("missing/child.bin")));
}

TEST_F(FileUtilitiesTest, DeletingAPathAnswersWhetherItWentAndMissingPathsAreNotDeleted)
{
    std::filesystem::create_directories(m_Folder + "/tree/inner");
    std::ofstream(m_Folder + "/tree/inner/leaf.bin") << "x";
    EXPECT_TRUE(IsDirectoryCreated(PathOf("tree")));
    EXPECT_FALSE(IsDirectoryCreated(PathOf("data.bin")));
    EXPECT_FALSE(IsDirectoryCreated(PathOf("none")));

    // Nothing to delete is answered with false, even when recursive.
    EXPECT_FALSE(DeletePathIfExists(PathOf("none"), true));
    EXPECT_TRUE(DeletePathIfExists(PathOf("data.bin"), false));
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/data.bin"));
    // A folder with contents goes only when asked recursively.
    EXPECT_FALSE(DeletePathIfExists(PathOf("tree"), false));
    // The refused delete must not have removed part of the contents first.
    EXPECT_TRUE(std::filesystem::exists(m_Folder + "/tree/inner/leaf.bin"));
    EXPECT_TRUE(DeleteFileOrDirectory(PathOf("tree")));
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/tree"));
}

// A folder holding symbolic links (to a folder, to a file, to nothing) goes with its links; what they point
// at stays, and a link named as the path goes as a link. A path that does not exist is not deleted, quietly.
TEST_F(FileUtilitiesTest, DeletingAFolderDeletesItsLinksAndLeavesWhatTheyPointAt)
{
    namespace fs = std::filesystem;
    // Both ways share one signature so that the same steps run for each; the second fixes
    // `recursive` to true.
    const struct
    {
        const char* name;
        bool (*remove)(const EngineString&);
    } ways[] = {
        {"delete file or directory", [](const EngineString& path) { return DeleteFileOrDirectory(path); }},
        {"delete if it exists", [](const EngineString& path) { return DeletePathIfExists(path, true); }},
    };
    // Made once, outside the deleted tree, and needed in both rounds.
    fs::create_directories(m_Folder + "/outside/inner");
    std::ofstream(m_Folder + "/outside/inner/keep.bin") << "kept";
    for (const auto& way : ways)
    {
        // Rebuilt for each way, since the previous round deleted it. A leftover link would make
        // the link creation below throw.
        fs::create_directories(m_Folder + "/tree/sub");
        fs::create_directory_symlink(m_Folder + "/outside", m_Folder + "/tree/sub/to-folder");
        fs::create_symlink(m_Folder + "/data.bin", m_Folder + "/tree/to-file");
        fs::create_symlink(m_Folder + "/nothing", m_Folder + "/tree/to-nothing");
        fs::create_directory_symlink(m_Folder + "/outside", m_Folder + "/lone-link");

        LogCapture log;
        EXPECT_TRUE(way.remove(PathOf("tree"))) << way.name;
        // symlink_status looks at the link itself. A plain exists would follow it and report a
        // leftover dangling link as gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_Folder + "/tree"))) << way.name;
        EXPECT_TRUE(way.remove(PathOf("lone-link"))) << way.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_Folder + "/lone-link"))) << way.name;
        // A delete that followed to-folder or lone-link would have taken this file with it.
        EXPECT_TRUE(fs::is_regular_file(m_Folder + "/outside/inner/keep.bin")) << way.name;
        EXPECT_EQ(10u, fs::file_size(m_Folder + "/data.bin")) << way.name;

        EXPECT_FALSE(way.remove(PathOf("never-made"))) << way.name;
        EXPECT_FALSE(way.remove(PathOf("never-made/child"))) << way.name;
        EXPECT_EQ(log.Count(), 0u) << way.name;
    }
}
