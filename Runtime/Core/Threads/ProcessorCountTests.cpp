/*
 * Compares the count with the online processors sysconf reports, then checks that a second call
 * agrees.
 */
#include "Runtime/Core/Threads/ProcessorCount.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
TEST(ProcessorCount, IsTheOnlineProcessorCountAndStaysCached)
{
    int count = GetProcessorCountAlias();
    EXPECT_GE(count, 1);
    EXPECT_EQ(count, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(GetProcessorCountAlias(), count);
}
} // namespace
