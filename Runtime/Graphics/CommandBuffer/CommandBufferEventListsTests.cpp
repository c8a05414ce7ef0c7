#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"

#include <gtest/gtest.h>

#include "Runtime/Graphics/CommandBuffer/CommandBufferTestSupport.h"

namespace
{
TEST(CommandBufferEventListsTest, EachOwnerHasItsEventsAndRefusesOthers)
{
    struct Case
    {
        int eventCount;
        int event;
        bool accepted;
    };
    const Case cases[] = {
        {CommandBufferEventLists::kCameraEventCount, 0, true},
        {CommandBufferEventLists::kCameraEventCount, 22, true},
        {CommandBufferEventLists::kCameraEventCount, 23, false},
        {CommandBufferEventLists::kCameraEventCount, -1, false},
        {CommandBufferEventLists::kLightEventCount, 3, true},
        {CommandBufferEventLists::kLightEventCount, 4, false},
        {0, 0, false},
    };
    for (const Case& c : cases)
    {
        int destroyed = 0;
        CountedCommandBuffer* buffer = CountedCommandBuffer::Make("case", &destroyed);
        {
            CommandBufferEventLists lists(c.eventCount);
            EXPECT_EQ(c.accepted, lists.Add(c.event, *buffer)) << c.eventCount << " " << c.event;
            EXPECT_EQ(c.accepted ? 1 : 0, lists.GetCount(c.event));
            EXPECT_EQ(c.accepted ? 2 : 1, buffer->GetRefCount());
            EXPECT_EQ(c.accepted, lists.GetBuffers(c.event) != nullptr);
        }
        EXPECT_EQ(1, buffer->GetRefCount()) << "the lists' destruction gives back their reference";
        buffer->Release();
        EXPECT_EQ(1, destroyed);
    }
}

TEST(CommandBufferEventListsTest, BuffersKeepTheirOrderAndRemovalTakesEveryEntryOfOne)
{
    int destroyed = 0;
    CountedCommandBuffer* first = CountedCommandBuffer::Make("first", &destroyed);
    CountedCommandBuffer* second = CountedCommandBuffer::Make("second", &destroyed);
    CommandBufferEventLists lists(CommandBufferEventLists::kCameraEventCount);
    lists.Add(10, *first);
    lists.Add(10, *second);
    lists.Add(10, *first);
    lists.Add(11, *first);
    first->Release();
    second->Release();
    ASSERT_EQ(3, lists.GetCount(10));
    EXPECT_EQ(first, lists.GetBuffers(10)[0]);
    EXPECT_EQ(second, lists.GetBuffers(10)[1]);

    EXPECT_TRUE(lists.Remove(10, *first));
    ASSERT_EQ(1, lists.GetCount(10));
    EXPECT_EQ(second, lists.GetBuffers(10)[0]);
    EXPECT_EQ(0, destroyed) << "event 11 still lists the first buffer";
    EXPECT_FALSE(lists.Remove(10, *first));
    EXPECT_FALSE(lists.Remove(40, *second));

    lists.RemoveAll(11);
    EXPECT_EQ(1, destroyed);
    lists.Clear();
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0, lists.GetCount(10));
    EXPECT_EQ(CommandBufferEventLists::kCameraEventCount, lists.GetEventCount()) << "cleared lists keep their events";
}

TEST(CommandBufferEventListsTest, ACopyHoldsItsOwnReferencesAndClearingOneLeavesTheOther)
{
    int destroyed = 0;
    CountedCommandBuffer* buffer = CountedCommandBuffer::Make("shared", &destroyed);
    CommandBufferEventLists source(CommandBufferEventLists::kCameraEventCount);
    source.Add(10, *buffer);
    source.Add(10, *buffer);
    buffer->Release();

    CommandBufferEventLists copy(CommandBufferEventLists::kLightEventCount);
    copy.CopyFrom(source);
    EXPECT_EQ(CommandBufferEventLists::kCameraEventCount, copy.GetEventCount());
    EXPECT_EQ(2, copy.GetCount(10));
    EXPECT_EQ(4, buffer->GetRefCount());
    copy.CopyFrom(copy);
    EXPECT_EQ(4, buffer->GetRefCount()) << "copying from itself changes nothing";

    copy.Clear();
    EXPECT_EQ(2, buffer->GetRefCount());
    EXPECT_EQ(2, source.GetCount(10));
    source.Clear();
    EXPECT_EQ(1, destroyed);
}

TEST(CommandBufferEventListsTest, AnEmptyEventGivesNothing)
{
    const CommandBufferEventLists lists(CommandBufferEventLists::kLightEventCount);
    for (int event = 0; event < lists.GetEventCount(); ++event)
        EXPECT_EQ(0, lists.GetCount(event));
}
} // namespace
