/*
 * Follows the buffer's capacity, progress and reference count through small transfers, then the
 * piecewise reads of the raw upload handler. Handlers are created with the web-request label and
 * given back through their release functions, never with delete.
 */
#include "Runtime/Networking/WebRequest/DownloadHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"

namespace
{
// The label has to match the one ReleaseDownloadHandler frees with. The destructor is protected,
// so each test ends by releasing its reference.
DownloadHandlerBuffer* NewBuffer()
{
    return VANTO_NEW(DownloadHandlerBuffer, kMemWebRequest)();
}

TEST(DownloadHandlerBuffer, GrowsToTheAnnouncedLengthThenDoubles)
{
    DownloadHandlerBuffer* buffer = NewBuffer();
    const std::vector<uint8_t> bytes(1200, 7);
    buffer->ExpectContentLength(1000);
    EXPECT_EQ(1000u, buffer->GetExpectedLength());
    EXPECT_EQ(250u, buffer->AcceptData(bytes.data(), 250));
    EXPECT_FLOAT_EQ(0.25f, buffer->GetProgress());
    EXPECT_EQ(1000u, buffer->GetExpectedLength()); // no regrowth within the announced length
    buffer->AcceptData(bytes.data(), 750);
    EXPECT_EQ(1000u, buffer->GetExpectedLength());
    // Byte 1001 no longer fits, so the capacity doubles to 2000. The next 1200 bytes make 2201 and
    // double it again to 4000.
    buffer->AcceptData(bytes.data(), 1);
    EXPECT_EQ(2000u, buffer->GetExpectedLength());
    EXPECT_FLOAT_EQ(1.0f, buffer->GetProgress());
    buffer->AcceptData(bytes.data(), 1200);
    EXPECT_EQ(4000u, buffer->GetExpectedLength());
    const std::vector<uint8_t> more(10000, 9);
    buffer->AcceptData(more.data(), more.size()); // beyond twice the capacity: exactly the new size
    EXPECT_EQ(12201u, buffer->GetExpectedLength());
    EXPECT_EQ(12201u, buffer->GetDataLength());
    EXPECT_EQ(12201u, buffer->GetTotalReceived());
    // Index 2200 holds the last of the 2201 sevens and 12200 the last nine, so both regrowths kept
    // the earlier bytes.
    EXPECT_EQ(7, buffer->GetData()[2200]);
    EXPECT_EQ(9, buffer->GetData()[12200]);
    ReleaseDownloadHandler(buffer);
}

TEST(DownloadHandlerBuffer, WithoutLengthProgressIsZeroUntilComplete)
{
    DownloadHandlerBuffer* buffer = NewBuffer();
    const uint8_t bytes[10] = {};
    EXPECT_EQ(0.0f, buffer->GetProgress());
    buffer->AcceptData(bytes, sizeof(bytes));
    EXPECT_EQ(0.0f, buffer->GetProgress());
    EXPECT_FALSE(buffer->IsComplete());
    buffer->MarkComplete();
    EXPECT_TRUE(buffer->IsComplete());
    EXPECT_EQ(1.0f, buffer->GetProgress());
    ReleaseDownloadHandler(buffer);
}

TEST(DownloadHandlerBuffer, AHugeAnnouncedLengthIsNotReservedUpFront)
{
    DownloadHandlerBuffer* buffer = NewBuffer();
    buffer->ExpectContentLength(0xFFFFFFF0u);
    EXPECT_EQ(DownloadHandlerBuffer::kMaxUpfrontReserve, buffer->GetExpectedLength());
    const uint8_t bytes[4] = {1, 2, 3, 4};
    buffer->AcceptData(bytes, 4);
    // Progress is still measured against the announced length and not the capped reservation: 4
    // bytes out of about 4.3 billion.
    EXPECT_GT(buffer->GetProgress(), 0.0f);
    EXPECT_LT(buffer->GetProgress(), 0.001f);
    ReleaseDownloadHandler(buffer);
}

TEST(DownloadHandler, LastReleaseDestroys)
{
    DownloadHandlerBuffer* buffer = NewBuffer();
    buffer->Retain();
    EXPECT_EQ(2, buffer->GetRefCount());
    ReleaseDownloadHandler(buffer);
    EXPECT_EQ(1, buffer->GetRefCount());
    ReleaseDownloadHandler(buffer); // leak checkers see the rest
}

TEST(UploadHandlerRaw, ReadsInPiecesThenAnswersZero)
{
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    UploadHandlerRaw* upload = VANTO_NEW(UploadHandlerRaw, kMemWebRequest)(data, sizeof(data));
    uint8_t out[16] = {};
    EXPECT_EQ(10u, upload->GetRemaining());
    EXPECT_EQ(1.0f * 0, upload->GetProgress());
    // The arguments are element size and count, and the result is in bytes: 4 x 2 gives 8, and the
    // next call gets the remaining 2.
    EXPECT_EQ(8u, upload->Read(out, 4, 2));
    EXPECT_EQ(2u, upload->GetRemaining());
    EXPECT_FLOAT_EQ(0.8f, upload->GetProgress());
    EXPECT_EQ(2u, upload->Read(out + 8, 4, 2));
    // At the end of the data a read gives 0, which differs from the failure value in the test
    // below.
    EXPECT_EQ(0u, upload->Read(out, 4, 2));
    EXPECT_EQ(0, std::memcmp(out, data, 10));
    upload->Rewind();
    EXPECT_EQ(10u, upload->GetRemaining());
    ReleaseUploadHandler(upload);
}

TEST(UploadHandlerRaw, WithoutDataReadFailsAndProgressIsComplete)
{
    const uint8_t byte = 1;
    // A null pointer with a length and a real pointer with length 0 both count as having no data.
    // Read then reports failure instead of 0, while progress is already 1.
    for (UploadHandlerRaw* upload : {VANTO_NEW(UploadHandlerRaw, kMemWebRequest)(nullptr, 5),
                                     VANTO_NEW(UploadHandlerRaw, kMemWebRequest)(&byte, 0)})
    {
        uint8_t out[4];
        EXPECT_EQ(0xFFFFFFFFu, upload->Read(out, 1, 4));
        EXPECT_EQ(0u, upload->GetRemaining());
        EXPECT_EQ(1.0f, upload->GetProgress());
        EXPECT_EQ(nullptr, upload->GetData());
        ReleaseUploadHandler(upload);
    }
}
} // namespace
