/*
 * Checks three stores of in-memory file bytes: the single growable block, the block list that
 * leaves unwritten ranges unallocated, and the ring that passes bytes between a producer and a
 * consumer thread. Store holds each object for the length of a test, Pattern makes text in which
 * misplaced bytes show, and ReadAll and CollectLent turn what a store gives into strings to
 * compare. A ring test that starts a thread joins it before its next ASSERT, since leaving the
 * function with a joinable std::thread ends the process.
 */
#include "Runtime/Files/MemoryFileData.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/MultiBlocksMemoryFileData.h"
#include "Runtime/Files/RingBufferMemoryFileData.h"

namespace
{
// Releases the creation reference at the end of the scope.
template <typename T> struct Store
{
    // Argument types are deduced and taken by value, so tests spell out types such as uint64_t(0)
    // to match the constructors; kMemFile is put in front as the label.
    template <typename... Args> explicit Store(Args... args) : data(VANTO_NEW(T, kMemFile)(kMemFile, args...)) {}
    ~Store() { data->Release(); }
    T* operator->() { return data; }
    T* data;
};

// Neighbouring bytes differ by 7 and the sequence repeats after 256, so text shifted by less than
// that compares unequal. Seed 3 starts 3, 10, 17.
std::string Pattern(size_t size, int seed)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(i * 7 + seed);
    return text;
}

std::string ReadAll(MemoryFileData& data)
{
    std::string text(data.GetSize(), '\0');
    // Cuts the string to the count that Read returned, so a short read shows up as a shorter
    // string and not as trailing zeros.
    text.resize(data.Read(0, text.size(), text.data()));
    return text;
}
} // namespace

TEST(SingleBlockMemoryFileData, GrowsAndReadsBack)
{
    Store<SingleBlockMemoryFileData> store(nullptr, uint64_t(0), false);
    EXPECT_EQ(store->Write(0, 5, "hello"), 5u);
    EXPECT_EQ(store->Write(8, 2, "!!"), 2u); // the gap reads as zeros
    // The length 10 is passed because the text holds zeros, at which a plain literal would end.
    EXPECT_EQ(ReadAll(*store.data), std::string("hello\0\0\0!!", 10));
    char buffer[4];
    EXPECT_EQ(store->Read(10, 4, buffer), 0u);
    store->SetSize(3);
    EXPECT_EQ(ReadAll(*store.data), "hel");

    // The store is written again after this, and the clone must still read "hel".
    MemoryFileData* clone = store->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(store->Write(0, 1, "J"), 1u);
    EXPECT_EQ(ReadAll(*clone), "hel");
    clone->Release();

    void* view = nullptr;
    ASSERT_TRUE(store->Lock(&view));
    EXPECT_EQ(std::memcmp(view, "Jel", 3), 0);
    store->Unlock(view);
}

TEST(SingleBlockMemoryFileData, ABorrowedBufferNeverGrows)
{
    // Declared before the store, so it outlives the store that points into it.
    char bytes[16];
    std::memset(bytes, '.', sizeof(bytes));
    Store<SingleBlockMemoryFileData> store(static_cast<void*>(bytes), uint64_t(16), false);
    EXPECT_EQ(store->GetSize(), 16u);
    const std::string twenty(20, 'x');
    EXPECT_EQ(store->Write(0, 20, twenty.data()), 16u);
    EXPECT_EQ(store->Write(16, 1, "y"), 0u);
    EXPECT_EQ(std::string(bytes, 16), std::string(16, 'x')); // written in place
}

TEST(SingleBlockMemoryFileData, AnOwnedBufferIsFreedWithTheStore)
{
    // Allocated with the label the store is given, because the store frees the block with its own
    // label.
    void* bytes = VANTO_MALLOC(kMemFile, 16);
    std::memset(bytes, 'o', 16);
    Store<SingleBlockMemoryFileData> store(bytes, uint64_t(16), true);
    EXPECT_EQ(ReadAll(*store.data), std::string(16, 'o'));
    // Needs 20 bytes where 16 are held, so Grow moves the content to a block of max(20, 32) = 32
    // bytes and frees the original one.
    EXPECT_EQ(store->Write(16, 4, "more"), 4u); // owned: it may grow
    EXPECT_EQ(store->GetSize(), 20u);
}

TEST(MultiBlocksMemoryFileData, UnwrittenRangesReadAsZerosAndCostNothing)
{
    Store<MultiBlocksMemoryFileData> store(uint64_t(8192));
    // With blocks of 8192, byte 20000 lies in the third block (16384 to 24575), so the two before
    // it stay unallocated.
    EXPECT_EQ(store->Write(20000, 10, "0123456789"), 10u);
    EXPECT_EQ(store->GetSize(), 20010u);
    EXPECT_EQ(store->GetAllocatedBlockCount(), 1u);
    const std::string all = ReadAll(*store.data);
    ASSERT_EQ(all.size(), 20010u);
    EXPECT_EQ(all.substr(0, 20000), std::string(20000, '\0'));
    EXPECT_EQ(all.substr(20000), "0123456789");
}

TEST(MultiBlocksMemoryFileData, WritesAcrossBlocksReadBackWhole)
{
    Store<MultiBlocksMemoryFileData> store(uint64_t(8192));
    const std::string text = Pattern(50000, 3);
    // Bytes 100 to 50099 touch seven blocks, and the first and last are filled only in part.
    EXPECT_EQ(store->Write(100, text.size(), text.data()), text.size());
    std::string back(text.size(), '\0');
    EXPECT_EQ(store->Read(100, back.size(), back.data()), back.size());
    EXPECT_EQ(back, text);
    char tail[10];
    EXPECT_EQ(store->Read(50095, 10, tail), 5u); // cut at the size
}

TEST(MultiBlocksMemoryFileData, SetSizeKeepsAndFreesBlocks)
{
    Store<MultiBlocksMemoryFileData> store(uint64_t(8192));
    const std::string text = Pattern(10000, 1);
    store->Write(0, text.size(), text.data());
    // 9000 is still past the first block's 8192 bytes, so both blocks stay, the second with a cut
    // tail.
    store->SetSize(9000);
    EXPECT_EQ(store->GetAllocatedBlockCount(), 2u);
    EXPECT_EQ(ReadAll(*store.data), text.substr(0, 9000));
    store->SetSize(10000); // the cut bytes do not come back
    EXPECT_EQ(ReadAll(*store.data), text.substr(0, 9000) + std::string(1000, '\0'));
    store->SetSize(0);
    EXPECT_EQ(store->GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(store->GetSize(), 0u);
}

TEST(MultiBlocksMemoryFileData, LockGivesTheBlockOrAContiguousCopy)
{
    Store<MultiBlocksMemoryFileData> small(uint64_t(8192));
    small->Write(0, 4, "abcd");
    void* view = nullptr;
    ASSERT_TRUE(small->Lock(&view));
    EXPECT_EQ(std::memcmp(view, "abcd", 4), 0);
    small->Unlock(view);
    ASSERT_TRUE(small->Lock(&view));
    void* again = view;
    small->Unlock(view);
    EXPECT_EQ(again, view); // the block itself, not a copy

    Store<MultiBlocksMemoryFileData> large(uint64_t(8192));
    // Three full blocks: no single block holds all the bytes, so the view has to be a joined copy,
    // which the same Unlock call then takes back.
    const std::string text = Pattern(3 * 8192, 5);
    large->Write(0, text.size(), text.data());
    ASSERT_TRUE(large->Lock(&view));
    EXPECT_EQ(std::string(static_cast<char*>(view), text.size()), text);
    large->Unlock(view);

    Store<MultiBlocksMemoryFileData> empty(uint64_t(8192));
    ASSERT_TRUE(empty->Lock(&view));
    EXPECT_EQ(view, nullptr);
    empty->Unlock(view);
}

TEST(MultiBlocksMemoryFileData, ACloneIsIndependent)
{
    Store<MultiBlocksMemoryFileData> store(uint64_t(8192));
    // Only the fourth block (24576 to 32767) is written, and the clone must keep the gaps
    // unallocated: its block count is 1 as well.
    store->Write(30000, 3, "end");
    MemoryFileData* clone = store->Clone();
    ASSERT_NE(clone, nullptr);
    store->Write(30000, 3, "new");
    EXPECT_EQ(ReadAll(*clone).substr(30000), "end");
    EXPECT_EQ(static_cast<MultiBlocksMemoryFileData*>(clone)->GetAllocatedBlockCount(), 1u);
    clone->Release();
}

// What a visitor was lent: the pieces' lengths and their bytes in order.
struct Lent
{
    std::vector<size_t> lengths;
    std::string bytes;
};

// Appends, so one Lent used for several calls gathers all their pieces; a `none` still empty after
// failed calls shows that the visitor never ran.
void CollectLent(const ByteSpan* pieces, size_t count, void* user)
{
    Lent& lent = *static_cast<Lent*>(user);
    for (size_t i = 0; i < count; ++i)
    {
        lent.lengths.push_back(pieces[i].size);
        lent.bytes.append(reinterpret_cast<const char*>(pieces[i].data), pieces[i].size);
    }
}

TEST(MultiBlocksMemoryFileData, LendsTheBlocksOfARangeInPlaceOnlyWhenEveryOneIsStored)
{
    Store<MultiBlocksMemoryFileData> store(uint64_t(16));
    const std::string text = Pattern(100, 3);
    ASSERT_EQ(store->Write(0, text.size(), text.data()), text.size());

    Lent lent;
    ASSERT_TRUE(store->LendPieces(10, 40, CollectLent, &lent));
    // Bytes 10 to 49 in blocks of 16: 6 left in the first, two whole blocks, then bytes 48 and 49.
    EXPECT_EQ(lent.lengths, (std::vector<size_t>{6, 16, 16, 2}));
    EXPECT_EQ(lent.bytes, text.substr(10, 40));

    Lent none;
    EXPECT_FALSE(store->LendPieces(90, 11, CollectLent, &none)) << "past the end";
    // Even an empty range is refused when it starts past the size of 100.
    EXPECT_FALSE(store->LendPieces(101, 0, CollectLent, &none)) << "past the end";
    EXPECT_TRUE(none.lengths.empty());

    // A block never written reads as zeros but is not there to lend.
    Store<MultiBlocksMemoryFileData> sparse(uint64_t(16));
    ASSERT_EQ(sparse->Write(40, 4, "abcd"), 4u);
    // Bytes 40 to 43 sit in the third block; the range from 0 also needs the two unwritten ones.
    EXPECT_FALSE(sparse->LendPieces(0, 44, CollectLent, &none));
    EXPECT_TRUE(sparse->LendPieces(40, 4, CollectLent, &none));
    EXPECT_EQ(none.bytes, "abcd");

    // More blocks than one visit lends: read instead.
    const uint64_t limit = MultiBlocksMemoryFileData::kLentPiecesLimit;
    const std::string large = Pattern(16 * (limit + 1), 5);
    Store<MultiBlocksMemoryFileData> big(uint64_t(16));
    ASSERT_EQ(big->Write(0, large.size(), large.data()), large.size());
    Lent most;
    EXPECT_TRUE(big->LendPieces(0, 16 * limit, CollectLent, &most));
    EXPECT_EQ(most.lengths.size(), limit);
    // One byte more touches a block beyond the limit.
    EXPECT_FALSE(big->LendPieces(0, 16 * limit + 1, CollectLent, &none));
}

TEST(SingleBlockMemoryFileData, LendsItsBufferAsOnePiece)
{
    Store<SingleBlockMemoryFileData> store(nullptr, uint64_t(0), false);
    const std::string text = Pattern(50, 1);
    ASSERT_EQ(store->Write(0, text.size(), text.data()), text.size());
    Lent lent;
    ASSERT_TRUE(store->LendPieces(5, 45, CollectLent, &lent));
    EXPECT_EQ(lent.lengths, (std::vector<size_t>{45}));
    EXPECT_EQ(lent.bytes, text.substr(5));
    EXPECT_FALSE(store->LendPieces(5, 46, CollectLent, &lent));
}

TEST(RingBufferMemoryFileData, AProducerAndAConsumerOnTwoThreadsHandOverEveryByte)
{
    Store<RingBufferMemoryFileData> ring;
    ring->SetUnlimitedGrowth(false); // at most 4 blocks: the producer must wait for hand-backs
    const std::string text = Pattern(RingBufferMemoryFileData::kBlockSize * 40 + 1234, 9);

    std::thread producer(
        [&]
        {
            // Uneven pieces, so blocks fill across writes.
            for (size_t placed = 0; placed < text.size();)
            {
                const size_t piece = std::min<size_t>(7919 + placed % 5000, text.size() - placed);
                // The position is 0 on each call, yet the bytes follow one another: the ring
                // places them after what it was given before.
                const uint64_t written = ring->Write(0, piece, text.data() + placed);
                if (written == 0)
                    break; // waiting was switched off: the consumer gave up
                placed += written;
            }
            ring->FinishWriting();
        });
    std::string received;
    std::vector<char> buffer(10000);
    while (received.size() < text.size())
    {
        const uint64_t want = std::min<uint64_t>(buffer.size(), text.size() - received.size());
        const uint64_t got = ring->Read(received.size(), want, buffer.data());
        // More bytes are still due whenever the loop asks, so a read that waits for them returns
        // the full count. ADD_FAILURE is used because an ASSERT would return here and destroy a
        // joinable thread.
        if (got != want)
        {
            ADD_FAILURE() << "read " << got << " of " << want << " bytes at " << received.size();
            ring->SetWaitingEnabled(false); // releases the producer, so that it can be joined
            break;
        }
        received.append(buffer.data(), got);
        // Hands back the blocks wholly before this position; without it the limited producer would
        // stop for good at four blocks.
        ring->ReleaseBefore(received.size());
    }
    producer.join();
    EXPECT_EQ(received, text);
    EXPECT_EQ(ring->GetSize(), text.size());
}

TEST(RingBufferMemoryFileData, ALimitedProducerWaitsUntilABlockIsHandedBack)
{
    constexpr uint64_t kBlock = RingBufferMemoryFileData::kBlockSize;
    Store<RingBufferMemoryFileData> ring;
    ring->SetUnlimitedGrowth(false);
    const std::string five = Pattern(kBlock * 5, 2);
    uint64_t placed = 0;
    // `placed` belongs to the producer until the join, so the test reads it only afterwards.
    std::thread producer([&] { placed = ring->Write(0, five.size(), five.data()); });

    // The first four blocks arrive; the fifth needs a block back.
    std::string first(kBlock * 4, '\0');
    const uint64_t firstRead = ring->Read(0, first.size(), first.data());
    // Gives back exactly the first block, which is the room the fifth needs.
    ring->ReleaseBefore(kBlock);
    producer.join();
    ASSERT_EQ(firstRead, first.size());
    EXPECT_EQ(first, five.substr(0, kBlock * 4));
    EXPECT_EQ(placed, five.size());
    ring->FinishWriting();
    std::string last(kBlock, '\0');
    ASSERT_EQ(ring->Read(kBlock * 4, kBlock, last.data()), kBlock);
    EXPECT_EQ(last, five.substr(kBlock * 4));

    // A position already handed back gives nothing at once.
    char byte;
    EXPECT_EQ(ring->Read(10, 1, &byte), 0u);
}

TEST(RingBufferMemoryFileData, SwitchingWaitingOffReleasesABlockedProducerWithAShortCount)
{
    constexpr uint64_t kBlock = RingBufferMemoryFileData::kBlockSize;
    Store<RingBufferMemoryFileData> ring;
    ring->SetUnlimitedGrowth(false);
    const std::string five = Pattern(kBlock * 5, 4);
    uint64_t placed = 0;
    std::thread producer([&] { placed = ring->Write(0, five.size(), five.data()); });
    // Once four blocks are handed over, the producer is waiting (or about to) for a fifth.
    std::string first(kBlock * 4, '\0');
    const uint64_t firstRead = ring->Read(0, first.size(), first.data());
    ring->SetWaitingEnabled(false);
    producer.join();
    ASSERT_EQ(firstRead, first.size());
    // The four blocks already placed are reported, not 0 and not the full length of five.
    EXPECT_EQ(placed, kBlock * 4);
}

TEST(RingBufferMemoryFileData, AConsumerWaitsPastTheEndUntilWaitingIsSwitchedOff)
{
    Store<RingBufferMemoryFileData> ring;
    const std::string text = Pattern(1000, 6);
    ASSERT_EQ(ring->Write(0, text.size(), text.data()), text.size());
    ring->FinishWriting();
    EXPECT_EQ(ring->Write(0, 1, "x"), 0u);

    uint64_t got = 0;
    std::string buffer(100, '\0');
    std::thread consumer([&] { got = ring->Read(940, 100, buffer.data()); });
    ring->SetWaitingEnabled(false);
    consumer.join();
    // 1000 - 940 leaves 60. The count is the same whether waiting is switched off before or during
    // the read, so the result does not depend on thread timing.
    EXPECT_EQ(got, 60u);
    EXPECT_EQ(buffer.substr(0, 60), text.substr(940));

    // Waiting switched on again, a read of what is there needs no wait.
    ring->SetWaitingEnabled(true);
    EXPECT_EQ(ring->Read(0, 10, buffer.data()), 10u);
    void* view = &got;
    // The ring gives neither a contiguous view nor a clone, so users of the base class must handle
    // both refusals.
    EXPECT_FALSE(ring->Lock(&view));
    EXPECT_EQ(ring->Clone(), nullptr);
}

TEST(RingBufferMemoryFileData, AShortLastBlockIsNeverHandedBackAsAFullOne)
{
    constexpr uint64_t kBlock = RingBufferMemoryFileData::kBlockSize;
    Store<RingBufferMemoryFileData> ring;
    const std::string text = Pattern(kBlock + 100, 8);
    ASSERT_EQ(ring->Write(0, text.size(), text.data()), text.size());
    ring->FinishWriting();
    // Only the full first block may go, although the position lies past both it and the 100-byte
    // second one.
    ring->ReleaseBefore(kBlock * 3); // past everything written
    EXPECT_EQ(ring->GetSize(), text.size());
    std::string tail(100, '\0');
    ASSERT_EQ(ring->Read(kBlock, 100, tail.data()), 100u);
    EXPECT_EQ(tail, text.substr(kBlock));
}
