/*
 * Checks how an uncaught exception is put into words, how seekable console streams are told from
 * unseekable ones, and that a fatal exception still reaches the terminate handler set earlier. The
 * first two tests call the functions in this process. The last installs its handlers inside a
 * death test's child process, since std::terminate ends the process it runs in.
 */
#include "Classes/ShellEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

namespace
{
struct ShellEnvironmentCustomError
{
};

TEST(ShellEnvironmentTest, UncaughtExceptionsAreDescribedByTypeReasonAndStack)
{
    // A thrown value that is no std::exception, such as the int 7, carries no reason and is
    // reported as unknown; an empty reason stays empty.
    struct Case
    {
        std::exception_ptr exception;
        const char* expected;
    };
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk full")),
         "Uncaught exception: std::runtime_error: disk full\nframe 1\n"},
        {std::make_exception_ptr(std::out_of_range("")), "Uncaught exception: std::out_of_range: \nframe 1\n"},
        {std::make_exception_ptr(7), "Uncaught exception: int: unknown\nframe 1\n"},
        {std::make_exception_ptr(ShellEnvironmentCustomError{}),
         "Uncaught exception: (anonymous namespace)::ShellEnvironmentCustomError: unknown\nframe 1\n"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, DescribeUncaughtException(test.exception, "frame 1\n"));
}

TEST(ShellEnvironmentTest, OnlyAStreamWithoutAPositionIsCopiedToTheSystemLog)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(IsConsoleStreamUnseekable(file));
    std::fclose(file);

    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    FILE* pipeStream = fdopen(ends[1], "w");
    ASSERT_NE(pipeStream, nullptr);
    EXPECT_TRUE(IsConsoleStreamUnseekable(pipeStream));
    std::fclose(pipeStream);
    char newline = 0;
    // The check itself puts a newline into an unseekable stream. The fclose above flushes it and
    // closes the writing end, so this read cannot block.
    EXPECT_EQ(1, read(ends[0], &newline, 1));
    EXPECT_EQ('\n', newline);
    close(ends[0]);
}

[[noreturn]] void ShellEnvironmentEarlierTerminateHandler()
{
    std::fputs("earlier handler ran\n", stderr);
    // The death test expects status 3; an abort would end the child by a signal instead.
    _exit(3);
}

void ShellEnvironmentThrow()
{
    throw std::runtime_error("not caught");
}

// An exception leaving a function that promises none ends in std::terminate, past any handler.
void ShellEnvironmentThrowPastEveryHandler() noexcept
{
    ShellEnvironmentThrow();
}

TEST(ShellEnvironmentDeathTest, AnUncaughtExceptionReachesTheHandlerInstalledBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::set_terminate(&ShellEnvironmentEarlierTerminateHandler);
            InitShellEnvironment();
            InitShellEnvironment(); // a second call must not make the handler its own predecessor
            ShellEnvironmentThrowPastEveryHandler();
        },
        ::testing::ExitedWithCode(3), "earlier handler ran");
}
} // namespace
