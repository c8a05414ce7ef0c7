#include "Runtime/Files/FileSystem.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Testing/LogCapture.h"

namespace
{
// Leaves the current directory as the test found it.
class FileSystemCurrentDirectory : public ::testing::Test
{
protected:
    void SetUp() override { m_Saved = GetFileSystem().GetCurrentDirectory(); }
    void TearDown() override { GetFileSystem().SetCurrentDirectory(m_Saved.c_str()); }

    EngineString m_Saved;
};
} // namespace

TEST_F(FileSystemCurrentDirectory, SetReturnsThePreviousDirectory)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("/data/one");
    EXPECT_EQ(fileSystem.SetCurrentDirectory("/data/two"), "/data/one");
    EXPECT_EQ(fileSystem.SetCurrentDirectory(""), "/data/two");
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), "");
}

TEST_F(FileSystemCurrentDirectory, ToAbsoluteResolvesRelativePathsAgainstIt)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("/data/game");
    EXPECT_EQ(fileSystem.ToAbsolute("level1"), "/data/game/level1");
    EXPECT_EQ(fileSystem.ToAbsolute("sub/x.bin"), "/data/game/sub/x.bin");
    EXPECT_EQ(fileSystem.ToAbsolute("/abs/x"), "/abs/x");
    EXPECT_EQ(fileSystem.ToAbsolute(""), "");
}

TEST_F(FileSystemCurrentDirectory, WithoutOneRelativePathsResolveAgainstTheProcessDirectory)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("");
    const EngineString absolute = fileSystem.ToAbsolute("x");
    ASSERT_FALSE(absolute.empty());
    EXPECT_EQ(absolute.front(), '/');
    EXPECT_EQ(absolute.substr(absolute.size() - 2), "/x");
}

TEST_F(FileSystemCurrentDirectory, TheLongestPathThatFitsTheBufferIsKeptWhole)
{
    FileSystem& fileSystem = GetFileSystem();
    const EngineString longest = "/" + EngineString(FileSystem::kCurrentDirectoryCapacity - 2, 'a');
    LogCapture capture;
    fileSystem.SetCurrentDirectory(longest.c_str());
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), longest);
    EXPECT_EQ(fileSystem.ToAbsolute("b"), longest + "/b");
}

TEST_F(FileSystemCurrentDirectory, APathTooLongIsRefusedWithAnError)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("/data/kept");
    const EngineString tooLong = "/" + EngineString(FileSystem::kCurrentDirectoryCapacity - 1, 'a');

    LogCapture capture;
    EXPECT_EQ(fileSystem.SetCurrentDirectory(tooLong.c_str()), "/data/kept");
    ASSERT_EQ(capture.Count(), 1u);
    const LogCapture::Message message = capture.Messages()[0];
    EXPECT_EQ(message.mode, kLogModeError);
    EXPECT_EQ(message.text,
              "Current directory path is too long (1040 characters, at most 1039): " + std::string(tooLong.c_str()));
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), "/data/kept");
}

TEST_F(FileSystemCurrentDirectory, ReadersNeverSeeAHalfWrittenDirectory)
{
    FileSystem& fileSystem = GetFileSystem();
    const EngineString first = "/" + EngineString(600, 'a');
    const EngineString second = "/" + EngineString(900, 'b');
    fileSystem.SetCurrentDirectory(first.c_str());

    std::atomic<bool> torn{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
    {
        readers.emplace_back(
            [&]
            {
                for (int n = 0; n < 2000; ++n)
                {
                    const EngineString absolute = fileSystem.ToAbsolute("f");
                    if (absolute != first + "/f" && absolute != second + "/f")
                        torn = true;
                }
            });
    }
    for (int n = 0; n < 2000; ++n)
        fileSystem.SetCurrentDirectory((n % 2 == 0 ? second : first).c_str());
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_FALSE(torn);
}
