/*
 * Tests ComputeBuffer directly against a device that records its calls as text. Each test declares
 * the device ahead of its buffers, so it is there when they are created and still there when they
 * are destroyed. ClearCalls drops what came before, so that later checks see just what the tested
 * step sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

namespace
{
std::vector<std::string> ComputeCalls(const ShaderTestDevice& device, const char* name)
{
    std::vector<std::string> found;
    for (const LoggingGfxDevice::Call& call : device.GetCalls())
    {
        if (call.text.rfind(name, 0) == 0)
            found.push_back(call.text);
    }
    return found;
}

TEST(ComputeBuffer, SetDataSendsWholeElementsAndNeverMoreThanTheBuffer)
{
    ShaderTestDevice device;
    ComputeBuffer buffer(10, 16, 0);
    const std::vector<uint8_t> bytes(1000);
    struct Case
    {
        size_t byteCount;
        size_t sent;
    };
    // The buffer holds 10 x 16 = 160 bytes: 1000 is cut to that, 33 to two elements, and 15 is
    // less than one element, so nothing is left.
    for (const Case& c : {Case{1000, 160}, Case{33, 32}, Case{16, 16}, Case{15, 0}})
        EXPECT_EQ(c.sent, ComputeBuffer::ClampDataSize(10, 16, c.byteCount)) << c.byteCount;
    EXPECT_EQ(0u, ComputeBuffer::ClampDataSize(10, 0, 100)) << "no stride";

    device.ClearCalls();
    buffer.SetData(bytes.data(), 1000);
    buffer.SetData(bytes.data(), 33);
    buffer.SetData(nullptr, 33);
    buffer.SetData(bytes.data(), 0);
    const std::vector<std::string> sent = ComputeCalls(device, "SetComputeBufferData");
    // The null data and the zero byte count never reach the device, so just the first two uploads
    // are recorded.
    ASSERT_EQ(2u, sent.size());
    EXPECT_NE(std::string::npos, sent[0].find("160")) << sent[0];
    EXPECT_NE(std::string::npos, sent[1].find("32")) << sent[1];
}

TEST(ComputeBuffer, CountersOnlyForCounterTypesAndConsecutiveIdentifiers)
{
    ShaderTestDevice device;
    ComputeBuffer plain(4, 4, 0);
    ComputeBuffer counted(4, 4, 2);
    ComputeBuffer appended(4, 4, 4);
    EXPECT_EQ(plain.GetBufferID() + 1, counted.GetBufferID());
    EXPECT_EQ(counted.GetBufferID() + 1, appended.GetBufferID());
    EXPECT_EQ(&appended, ComputeBuffer::GetFirst()) << "newest first";
    EXPECT_EQ(&counted, appended.GetNext());

    device.ClearCalls();
    ComputeBuffer::CopyCount(&plain, &counted, 0);
    ComputeBuffer::CopyCount(&counted, nullptr, 0);
    plain.SetCounterValue(3);
    EXPECT_TRUE(ComputeCalls(device, "CopyComputeBufferCount").empty()) << "a type-0 source has no counter";
    EXPECT_TRUE(ComputeCalls(device, "SetComputeBufferCounterValue").empty());
    // The destination needs no counter of its own; only the source's type is checked.
    ComputeBuffer::CopyCount(&counted, &plain, 8);
    appended.SetCounterValue(5);
    EXPECT_EQ(1u, ComputeCalls(device, "CopyComputeBufferCount").size());
    EXPECT_EQ(1u, ComputeCalls(device, "SetComputeBufferCounterValue").size());
}

// The device takes int sizes: a buffer beyond them must not be made cut down and then overrun by SetData.
TEST(ComputeBuffer, SizesTheDeviceCannotHoldGetNoBufferAndSendNothing)
{
    ShaderTestDevice device;
    const std::vector<uint8_t> bytes(1000);
    struct Case
    {
        uint64_t count;
        uint64_t stride;
    };
    // Cut to 32 bits, the first count would be 1 and the second stride 4, and both would look
    // valid. In the last case both values fit an int, but their product, 2^32, does not.
    for (const Case& c : {Case{(1ull << 32) + 1, 4}, Case{1, (1ull << 32) + 4}, Case{1ull << 20, 1ull << 12}})
    {
        device.ClearCalls();
        ComputeBuffer buffer(c.count, c.stride, 2);
        buffer.SetData(bytes.data(), bytes.size());
        buffer.SetCounterValue(0);
        EXPECT_EQ(0u, buffer.GetBufferID()) << c.count << " x " << c.stride;
        EXPECT_TRUE(ComputeCalls(device, "CreateComputeBuffer").empty()) << c.count << " x " << c.stride;
        EXPECT_TRUE(ComputeCalls(device, "SetComputeBufferData").empty()) << c.count << " x " << c.stride;
    }
    EXPECT_EQ(1000u, ComputeBuffer::ClampDataSize(1ull << 62, 8, 1000)) << "no wrap in the buffer's size";
}

TEST(ComputeBuffer, DestroyingUnlinksAndReleasesOnTheDevice)
{
    ShaderTestDevice device;
    ComputeBuffer kept(1, 4, 0);
    {
        // The newest buffer is the head of the list, so its destructor has to move the head back
        // to the older one. Clearing inside the block leaves only the destructor's calls to count.
        ComputeBuffer gone(1, 4, 0);
        device.ClearCalls();
    }
    EXPECT_EQ(1u, ComputeCalls(device, "DestroyComputeBuffer").size());
    EXPECT_EQ(&kept, ComputeBuffer::GetFirst());
    EXPECT_EQ(nullptr, kept.GetNext());
}
} // namespace
