/*
 * Checks the event ranges, the order of entries and above all the reference counts of the event
 * lists. Counted buffers raise a shared counter when they are destroyed. Most checks first give up
 * the test's own reference, so that the lists alone decide when a buffer dies; the raw pointers
 * kept by the test may then be used only while a list still holds the buffer.
 */
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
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
    // Each range is tried at its edges: 22 is the last of 23 events, 3 the last of 4, and with no
    // events even 0 is refused.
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
        // Starts with one reference, which belongs to the test.
        CountedCommandBuffer* buffer = CountedCommandBuffer::Make("case", &destroyed);
        {
            // The inner scope ends the lists while the test still holds its reference, so the
            // count can be read afterwards.
            CommandBufferEventLists lists(c.eventCount);
            EXPECT_EQ(c.accepted, lists.Add(c.event, *buffer)) << c.eventCount << " " << c.event;
            EXPECT_EQ(c.accepted ? 1 : 0, lists.GetCount(c.event));
            // Two is the test's reference plus the entry's; a refused event takes none.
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
    // From here the lists own the buffers: the first has three references, one for each entry, and
    // the second has one.
    first->Release();
    second->Release();
    ASSERT_EQ(3, lists.GetCount(10));
    EXPECT_EQ(first, lists.GetBuffers(10)[0]);
    EXPECT_EQ(second, lists.GetBuffers(10)[1]);

    // Takes both entries of the first buffer in one call, which leaves it the single reference
    // from event 11.
    EXPECT_TRUE(lists.Remove(10, *first));
    ASSERT_EQ(1, lists.GetCount(10));
    EXPECT_EQ(second, lists.GetBuffers(10)[0]);
    EXPECT_EQ(0, destroyed) << "event 11 still lists the first buffer";
    EXPECT_FALSE(lists.Remove(10, *first));
    // Event 40 lies outside the 23, so the call fails without looking at a list.
    EXPECT_FALSE(lists.Remove(40, *second));

    // The first buffer's last reference goes here.
    lists.RemoveAll(11);
    EXPECT_EQ(1, destroyed);
    lists.Clear();
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0, lists.GetCount(10));
    EXPECT_EQ(CommandBufferEventLists::kCameraEventCount, lists.GetEventCount()) << "cleared lists keep their events";
}

// A copy holds new buffers with the same commands and names; removing them leaves the source's buffers and their
// counts as they were, and a buffer the source shares with another owner stays alive for it.
TEST(CommandBufferEventListsTest, ACopyMakesNewBuffersAndClearingOneLeavesTheOther)
{
    int destroyed = 0;
    CountedCommandBuffer* first = CountedCommandBuffer::Make("first", &destroyed);
    CountedCommandBuffer* second = CountedCommandBuffer::Make("second", &destroyed);
    // Gives the first buffer stream bytes and the global state flag, so the copy has something to
    // be compared by.
    CommandBufferRecorder(*first).SetGlobalFloat(7, 0.5f);
    CommandBufferEventLists source(CommandBufferEventLists::kCameraEventCount);
    CommandBufferEventLists other(CommandBufferEventLists::kCameraEventCount);
    source.Add(10, *first);
    source.Add(10, *second);
    other.Add(3, *second);
    first->Release();
    second->Release();

    // Made with 4 events on purpose: event 10 exists in it only after CopyFrom has taken over the
    // source's 23.
    CommandBufferEventLists copy(CommandBufferEventLists::kLightEventCount);
    copy.CopyFrom(source);
    EXPECT_EQ(CommandBufferEventLists::kCameraEventCount, copy.GetEventCount());
    ASSERT_EQ(2, copy.GetCount(10));
    const RenderingCommandBuffer* copied = copy.GetBuffers(10)[0];
    EXPECT_NE(first, copied);
    EXPECT_EQ("first", copied->GetName());
    EXPECT_EQ("second", copy.GetBuffers(10)[1]->GetName());
    ASSERT_EQ(first->GetStream().size(), copied->GetStream().size());
    // Comparing bytes works because this stream holds just a command code, a name id and a float.
    EXPECT_EQ(0, std::memcmp(first->GetStream().data(), copied->GetStream().data(), first->GetStream().size()));
    EXPECT_TRUE(copied->GetGlobalStateFlag());
    // Only the source's entry is counted: a copy takes no reference on the original.
    EXPECT_EQ(1, first->GetRefCount());
    copy.CopyFrom(copy);
    EXPECT_EQ(2, copy.GetCount(10)) << "copying from itself changes nothing";
    CommandBufferEventLists shared(CommandBufferEventLists::kLightEventCount);
    shared.ShareFrom(source);
    EXPECT_EQ(first, shared.GetBuffers(10)[0]) << "a shared record lists the buffers themselves";
    // One from the source and one from the shared list, which holds the same buffer.
    EXPECT_EQ(2, first->GetRefCount());
    shared.Clear();

    copy.Clear();
    EXPECT_EQ(0, destroyed) << "the copies were the copy's own";
    EXPECT_EQ(1, first->GetRefCount());
    // The second buffer is listed by both `source` and `other`.
    EXPECT_EQ(2, second->GetRefCount());
    // The first buffer dies with its only entry, while the second lives on through `other`.
    source.Clear();
    EXPECT_EQ(1, destroyed) << "the buffer another owner lists stays alive";
    EXPECT_EQ(1, other.GetCount(3));
    other.Clear();
    EXPECT_EQ(2, destroyed);
}

// A list that was never added to counts zero at each of its events, through a const object.
TEST(CommandBufferEventListsTest, AnEmptyEventGivesNothing)
{
    const CommandBufferEventLists lists(CommandBufferEventLists::kLightEventCount);
    for (int event = 0; event < lists.GetEventCount(); ++event)
        EXPECT_EQ(0, lists.GetCount(event));
}
} // namespace
