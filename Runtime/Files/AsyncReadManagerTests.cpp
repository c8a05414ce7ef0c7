/*
 * Exercises the reader thread with real files in a temporary folder and a manager of its own for
 * each fixture test. Most tests submit a command, wait for it and compare its status and bytes.
 * Several delete a file from disk after it was read: later reads then succeed only through the
 * cached open file, which makes the cache's behaviour visible from outside. Others cover command
 * order, shutdown with queued work, parallel requesters and the global functions.
 */
#include "Runtime/Files/AsyncReadManager.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A fresh folder under /tmp and a running manager, both gone at the end.
class AsyncReadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_TemporaryFolder.Create("vanto-asyncread"));
        m_Folder = m_TemporaryFolder.GetPath();
    }
    // Ends the manager, and with it the cached open files, before the folder goes away.
    void TearDown() override { m_Manager.reset(); }

    // Only forms the path; no file is created, which the missing-file test relies on.
    EngineString PathOf(const std::string& name) const { return (m_Folder + "/" + name).c_str(); }

    EngineString WriteFile(const std::string& name, const std::string& contents) const
    {
        const EngineString path = PathOf(name);
        // The temporary stream is closed at the end of this statement, so the contents are written
        // before the path is returned.
        std::ofstream(path.c_str(), std::ios::binary) << contents;
        return path;
    }

    // Reads and waits; the text read is empty unless the read succeeded.
    AsyncReadCommandStatus Read(const EngineString& path, uint64_t offset, uint64_t size, std::string* text = nullptr)
    {
        std::string buffer(size, '\0');
        AsyncReadCommand command;
        command.m_Path = path;
        command.m_Offset = offset;
        command.m_Size = size;
        command.m_Buffer = buffer.data();
        m_Manager->Request(command);
        // The command and its buffer are locals, so this wait must come before they go out of
        // scope.
        m_Manager->WaitDone(command);
        if (text != nullptr)
            *text = command.GetStatus() == kAsyncReadDone ? buffer : std::string();
        return command.GetStatus();
    }

    TemporaryFolder m_TemporaryFolder;
    std::string m_Folder;
    std::unique_ptr<AsyncReadManager> m_Manager = std::make_unique<AsyncReadManager>();
};

TEST_F(AsyncReadManagerTest, ReadsTheRequestedRange)
{
    const EngineString path = WriteFile("data.bin", "0123456789");
    std::string text;
    // Offset 3 and size 4 cover the digits 3 to 6.
    EXPECT_EQ(Read(path, 3, 4, &text), kAsyncReadDone);
    EXPECT_EQ(text, "3456");
    EXPECT_EQ(Read(path, 0, 10, &text), kAsyncReadDone);
    EXPECT_EQ(text, "0123456789");
}

TEST_F(AsyncReadManagerTest, MissingFileFailsWithTheMessage)
{
    // Capturing starts before the read, because the message is logged while the reader handles it.
    LogCapture capture;
    const EngineString path = PathOf("missing.bin");
    EXPECT_EQ(Read(path, 0, 4), kAsyncReadFailed);

    const std::vector<LogCapture::Message> messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Could not open file " + std::string(path.c_str()) + " for read");
    EXPECT_EQ(messages[0].line, 54);
    EXPECT_EQ(messages[0].mode, kLogModeError);
}

TEST_F(AsyncReadManagerTest, ReadPastTheEndFailsWithoutAMessage)
{
    const EngineString path = WriteFile("short.bin", "abc");
    LogCapture capture;
    // Bytes 1 to 3 are wanted, but the file ends after byte 2, so the read comes up one short. The
    // next read starts beyond the end altogether.
    EXPECT_EQ(Read(path, 1, 3), kAsyncReadFailed);
    EXPECT_EQ(Read(path, 10, 1), kAsyncReadFailed);
    // The open succeeds and just the byte count falls short, so nothing is logged.
    EXPECT_EQ(capture.Count(), 0u);
    // The file stays usable after a short read.
    EXPECT_EQ(Read(path, 1, 2), kAsyncReadDone);
}

// A cached file stays open, so its bytes remain readable after the name is removed
// from disk until the cache lets go of it.
TEST_F(AsyncReadManagerTest, CachedFileIsReusedUntilClosed)
{
    const EngineString path = WriteFile("cached.bin", "payload");
    // This read puts the file in the cache; it must happen before the name is removed.
    ASSERT_EQ(Read(path, 0, 7), kAsyncReadDone);
    std::filesystem::remove(path.c_str());

    std::string text;
    EXPECT_EQ(Read(path, 0, 7, &text), kAsyncReadDone);
    EXPECT_EQ(text, "payload");

    // Returns once the file is closed, so the next read has to open it by name and fails with one
    // message.
    m_Manager->CloseFile(path);
    LogCapture capture;
    EXPECT_EQ(Read(path, 0, 7), kAsyncReadFailed);
    EXPECT_EQ(capture.Count(), 1u);
}

// Expects room for five open files. After reading 0 to 4 and then 0 again, the oldest use is that
// of 1, so opening 5 pushes out 1.
TEST_F(AsyncReadManagerTest, SixthPathEvictsTheLeastRecentlyUsed)
{
    std::vector<EngineString> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(WriteFile("file" + std::to_string(i), "x" + std::to_string(i)));
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Read(paths[i], 0, 2), kAsyncReadDone);
    // Touching the first makes the second the least recently used.
    ASSERT_EQ(Read(paths[0], 0, 2), kAsyncReadDone);
    ASSERT_EQ(Read(paths[5], 0, 2), kAsyncReadDone);

    // With the names gone, a read works only for files still open in the cache.
    for (const EngineString& path : paths)
        std::filesystem::remove(path.c_str());
    LogCapture capture;
    // The cached files are read first and the evicted one last, so its failed open cannot disturb
    // the others.
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_EQ(Read(paths[i], 0, 2), kAsyncReadDone) << i;
    EXPECT_EQ(Read(paths[1], 0, 2), kAsyncReadFailed);
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(AsyncReadManagerTest, CloseRequestsCompleteWhetherOrNotTheFileIsCached)
{
    const EngineString path = WriteFile("a.bin", "abc");
    ASSERT_EQ(Read(path, 0, 3), kAsyncReadDone);
    std::filesystem::remove(path.c_str());

    // The order matters: a path never opened, then everything, then a path whose file the previous
    // case has already closed. All three must report success.
    const struct
    {
        AsyncReadOperation operation;
        const char* path;
    } cases[] = {
        {kAsyncReadOperationCloseFile, "/never/opened"},
        {kAsyncReadOperationCloseAll, ""},
        {kAsyncReadOperationCloseFile, path.c_str()},
    };
    for (const auto& c : cases)
    {
        AsyncReadCommand command;
        command.m_Operation = c.operation;
        command.m_Path = c.path;
        m_Manager->Request(command);
        m_Manager->WaitDone(command);
        EXPECT_EQ(command.GetStatus(), kAsyncReadDone) << c.operation;
    }
    // Closing everything dropped the cached file whose name is gone.
    LogCapture capture;
    // The name was removed earlier, so a file still in the cache would have made this read
    // succeed.
    EXPECT_EQ(Read(path, 0, 3), kAsyncReadFailed);
}

TEST_F(AsyncReadManagerTest, UnknownOperationFails)
{
    AsyncReadCommand command;
    // 7 is no named operation; the command must fail rather than stay pending.
    command.m_Operation = static_cast<AsyncReadOperation>(7);
    m_Manager->Request(command);
    m_Manager->WaitDone(command);
    EXPECT_EQ(command.GetStatus(), kAsyncReadFailed);
}

TEST_F(AsyncReadManagerTest, WaitingOnANewOrFinishedCommandReturnsAtOnce)
{
    AsyncReadCommand command;
    EXPECT_EQ(command.GetStatus(), kAsyncReadNew);
    // A command never submitted is not pending, so this must return without blocking and leave the
    // status alone.
    m_Manager->WaitDone(command);
    EXPECT_EQ(command.GetStatus(), kAsyncReadNew);

    const EngineString path = WriteFile("done.bin", "abcd");
    char buffer[4];
    command.m_Path = path;
    command.m_Size = sizeof(buffer);
    command.m_Buffer = buffer;
    m_Manager->Request(command);
    // Polls instead of waiting, so the command finishes without a registered waiter and its
    // semaphore is not signalled. The two waits below would hang if they relied on that signal
    // instead of the status.
    while (command.GetStatus() == kAsyncReadPending)
        Thread::Sleep(0.001);
    EXPECT_EQ(command.GetStatus(), kAsyncReadDone);
    m_Manager->WaitDone(command);
    m_Manager->WaitDone(command);
    EXPECT_EQ(command.GetStatus(), kAsyncReadDone);
    EXPECT_EQ(std::memcmp(buffer, "abcd", 4), 0);

    // The same command may be submitted again.
    command.m_Offset = 2;
    command.m_Size = 2;
    m_Manager->Request(command);
    m_Manager->WaitDone(command);
    EXPECT_EQ(command.GetStatus(), kAsyncReadDone);
    // The second read takes 2 bytes from offset 2 and puts them at the start of the buffer, so
    // just those two are compared.
    EXPECT_EQ(std::memcmp(buffer, "cd", 2), 0);
}

// Commands submitted together are handled in order: a close between two reads of a
// file removed from disk makes the second read fail.
TEST_F(AsyncReadManagerTest, SeveralCommandsRunInOrder)
{
    const EngineString path = WriteFile("order.bin", "0123456789");
    char first[4];
    char second[4];
    AsyncReadCommand open;
    open.m_Path = path;
    open.m_Size = sizeof(first);
    open.m_Buffer = first;
    m_Manager->Request(open);
    // The file must be open in the cache before its name is removed, or the two reads below could
    // not succeed.
    m_Manager->WaitDone(open);
    ASSERT_EQ(open.GetStatus(), kAsyncReadDone);
    std::filesystem::remove(path.c_str());

    AsyncReadCommand commands[4];
    commands[0].m_Path = path;
    // Bytes 6 to 9, the last four digits.
    commands[0].m_Offset = 6;
    commands[0].m_Size = sizeof(first);
    commands[0].m_Buffer = first;
    commands[1].m_Path = path;
    commands[1].m_Offset = 2;
    commands[1].m_Size = sizeof(second);
    commands[1].m_Buffer = second;
    commands[2].m_Path = path;
    commands[2].m_Operation = kAsyncReadOperationCloseFile;
    // The offset stays 0 and the size is 1, a range the file did have, so a failure here comes
    // from the open and not from a short read.
    commands[3].m_Path = path;
    commands[3].m_Size = 1;
    // Shares the buffer of the first command. This read is expected to fail at the open, so the
    // bytes checked below stay as the first command left them.
    commands[3].m_Buffer = first;

    LogCapture capture;
    // All four are submitted before any wait, so several can be queued together; the result must
    // not depend on how the reader batches them.
    for (AsyncReadCommand& command : commands)
        m_Manager->Request(command);
    for (AsyncReadCommand& command : commands)
        m_Manager->WaitDone(command);

    EXPECT_EQ(commands[0].GetStatus(), kAsyncReadDone);
    EXPECT_EQ(commands[1].GetStatus(), kAsyncReadDone);
    EXPECT_EQ(commands[2].GetStatus(), kAsyncReadDone);
    // The close dropped the last open handle, and the name is gone, so the file cannot be opened
    // again. That open logs the single message counted below.
    EXPECT_EQ(commands[3].GetStatus(), kAsyncReadFailed);
    EXPECT_EQ(std::memcmp(first, "6789", 4), 0);
    EXPECT_EQ(std::memcmp(second, "2345", 4), 0);
    EXPECT_EQ(capture.Count(), 1u);
}

// Shutting down while requests are queued must not leave any of them pending, or their
// waiters would block for good.
TEST_F(AsyncReadManagerTest, DestroyLeavesNoCommandPending)
{
    const EngineString path = WriteFile("late.bin", "abcdefgh");
    // Buffers and commands are declared in the test body and outlive the manager, which may write
    // to them until it is destroyed.
    char buffers[64][8];
    AsyncReadCommand commands[64];
    // 64 commands exceed the 16 slots the queue reserves, so it may also have to grow.
    for (int i = 0; i < 64; ++i)
    {
        commands[i].m_Path = path;
        commands[i].m_Size = 8;
        commands[i].m_Buffer = buffers[i];
        m_Manager->Request(commands[i]);
    }
    // Commands the reader has already taken are carried out, and those left in the queue are
    // failed. How many fall on each side depends on timing, so the check accepts either result.
    m_Manager.reset();
    for (const AsyncReadCommand& command : commands)
        EXPECT_NE(command.GetStatus(), kAsyncReadPending);
}

// Many threads submit and wait at once; every command completes with its own bytes.
TEST_F(AsyncReadManagerTest, ConcurrentRequestersEachGetTheirBytes)
{
    std::string contents;
    // Each byte equals its own offset, so a reader can tell from the value alone whether it got
    // the right one.
    for (int i = 0; i < 256; ++i)
        contents.push_back(static_cast<char>(i));
    const EngineString path = WriteFile("shared.bin", contents);

    constexpr int kThreads = 4;
    constexpr int kReadsPerThread = 200;
    struct Worker
    {
        AsyncReadManager* manager;
        const EngineString* path;
        int index;
        int failures;
    };
    Worker workers[kThreads];
    Thread threads[kThreads];
    for (int t = 0; t < kThreads; ++t)
    {
        // A worker record belongs to one thread, so its failure count needs no lock.
        workers[t] = {m_Manager.get(), &path, t, 0};
        // The lambda captures nothing, which lets it convert to the plain function pointer; its
        // data comes in through the pointer argument.
        threads[t].Launch(
            [](void* userData) -> void*
            {
                Worker& worker = *static_cast<Worker*>(userData);
                // One command serves all 200 reads of a thread, as waiting for it makes it ready
                // to be submitted again.
                AsyncReadCommand command;
                command.m_Path = *worker.path;
                for (int i = 0; i < kReadsPerThread; ++i)
                {
                    unsigned char byte = 0;
                    // Threads start 31 bytes apart and wrap at the end of the file: thread 3
                    // begins at 93, and its last read is (93 + 199) % 256 = 36.
                    command.m_Offset = static_cast<uint64_t>((worker.index * 31 + i) % 256);
                    command.m_Size = 1;
                    command.m_Buffer = &byte;
                    worker.manager->Request(command);
                    worker.manager->WaitDone(command);
                    if (command.GetStatus() != kAsyncReadDone || byte != command.m_Offset)
                        ++worker.failures;
                }
                return nullptr;
            },
            &workers[t]);
    }
    // Joined before the counts are read and before the workers go out of scope.
    for (Thread& thread : threads)
        thread.WaitForExit(false);
    for (const Worker& worker : workers)
        EXPECT_EQ(worker.failures, 0) << worker.index;
}

TEST(AsyncReadManagerGlobal, CreateServesTheFreeFunctionsUntilDestroyed)
{
    // The process may already have a manager, and creating a second would trip the assertion. The
    // test therefore destroys just the one it made.
    const bool created = GetAsyncReadManagerPtr() == nullptr;
    if (created)
        CreateAsyncReadManager();
    ASSERT_NE(GetAsyncReadManagerPtr(), nullptr);

    AsyncReadCommand command;
    command.m_Operation = kAsyncReadOperationCloseAll;
    AsyncReadManagerRequest(command);
    AsyncReadManagerWaitDone(command);
    EXPECT_EQ(command.GetStatus(), kAsyncReadDone);
    // Nothing is cached under this path; the call must still return.
    AsyncReadManagerCloseFile("/not/cached");

    if (created)
    {
        DestroyAsyncReadManager();
        EXPECT_EQ(GetAsyncReadManagerPtr(), nullptr);
    }
}
} // namespace
