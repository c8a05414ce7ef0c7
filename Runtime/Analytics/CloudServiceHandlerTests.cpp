/*
 * Queues many events, shuts the handler down at once and reads the archive back from disk, to show
 * that shutdown drains the job queue without losing or reordering an event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Runtime/Analytics/CloudServiceHandler.h"
#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Testing/TemporaryFolder.h"

using namespace VantoEngine::Analytics;

namespace
{
TEST(CloudServiceHandler, ShutdownWithEventsInFlightArchivesEveryOne)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-cloud-handler"));
    const EngineString base(folder.GetPath().c_str());
    constexpr int kEvents = 500;
    {
        // The inner scope destroys the handler before the archive is read, so nothing is still
        // writing to it.
        CloudServiceHandler handler(kCloudServiceAnalytics);
        ASSERT_TRUE(handler.Initialize(base, EngineString("proj")));
        EXPECT_FALSE(handler.Initialize(base, EngineString("proj")));
        // At 64 events a block, 500 events need at least 8 blocks. The 300-second timeout is far
        // longer than the test.
        ASSERT_TRUE(handler.StartEventSession(EngineString("{}"), 64, 300));
        for (int i = 0; i < kEvents; ++i)
        {
            QueuedEvent* event = QueuedEvent::Create();
            event->text = std::to_string(i).c_str();
            handler.QueueEvent(event);
            // Only the test's own reference goes here; the pipeline has to keep the event until it
            // is archived.
            event->Release();
        }
        // No wait: the jobs still queued run before the thread is joined, and the last closes its block.
        handler.Shutdown();
        EXPECT_FALSE(handler.IsInitialized());
    }
    const EngineString archive((folder.GetPath() + "/Vanto/proj/Analytics/ArchivedEvents").c_str());
    // Runs on across blocks, so a lost, repeated or misplaced event breaks each comparison after
    // it.
    int next = 0;
    for (const EngineString& name : ListArchivedBlocks(archive))
    {
        DataBlock block;
        block.rootFolder = archive;
        char buffer[512];
        ASSERT_TRUE(block.Load(name, buffer, sizeof(buffer)));
        EXPECT_LE(block.events.size(), 64u);
        for (const QueuedEvent* event : block.events)
            EXPECT_EQ(std::to_string(next++), event->text.c_str());
    }
    EXPECT_EQ(kEvents, next);

    CloudServiceHandler noBase(kCloudServiceAnalytics);
    EXPECT_FALSE(noBase.Initialize(EngineString(), EngineString("proj")));
    EXPECT_FALSE(noBase.StartEventSession(EngineString("{}"), 1, 1)) << "never initialised";
}
} // namespace
