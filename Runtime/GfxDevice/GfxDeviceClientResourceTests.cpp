/*
 * Drives buffers, draws, skinning, compute objects, uploads and display lists through a client and
 * checks what the real device receives. The device here numbers the objects it makes and writes
 * the contents of calls down as text, so runs with different addresses can be compared. Some tests
 * compare a whole scene with the same scene made directly, some read the ring or the proxies, and
 * the last group counts how often a list's commands arrive. In a threaded client the worker fills
 * the device's log, so the tests usually call Finish before they read it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceClientTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"
#include "Runtime/GfxDevice/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/ThreadedVertexDeclarationCache.h"
#include "Testing/LogCapture.h"

namespace
{
// The ring is also the measure for the data: a block of this size cannot lie in the ring together
// with its command. Tests that want a block streamed take this size or a multiple of it.
constexpr uint32_t kResourceTestRingSize = 16384;

// Real objects of the logging device, numbered in creation order so that the log shows which one a
// call received, whatever its address.
class ResourceTestBuffer : public GfxBuffer
{
public:
    ResourceTestBuffer(GfxBufferKind bufferKind, int number) : GfxBuffer(bufferKind), serial(number) {}
    // The buffer's place in the device's list, so the first one made is 0. It stands for the
    // buffer in the log, where an address would differ from run to run.
    int serial;
    // What the buffer holds. UpdateBuffer replaces it, and BeginBufferWrite hands out a pointer
    // into it, so that pointer is good only until the next update.
    std::vector<uint8_t> bytes;
};

// Equal layouts share one of these, so the serial in a draw's text tells which layout the draw was
// given.
struct ResourceTestDeclaration : VertexDeclaration
{
    explicit ResourceTestDeclaration(int number) : serial(number) {}
    int serial;
};

struct ResourceTestPoseBuffer : GPUSkinPoseBuffer
{
    explicit ResourceTestPoseBuffer(int number) : serial(number) {}
    // The client's proxy keeps a bone count of its own, and none of the tests asks the real
    // object, so a fixed answer is enough.
    int GetBoneCount() const override { return 0; }
    int serial;
};

// The logging device, making numbered buffers, declarations, pose buffers and compute objects and
// writing down the bytes and objects each call receives.
class ResourceTestDevice : public ClientComparisonDevice
{
public:
    // Called directly, the device is asked for a declaration when the scene asks for it; through
    // the client it is asked at the first draw that uses it. The two logs could not agree on the
    // place of these requests.
    ResourceTestDevice() { leaveOutDeclarationRequests = true; }
    GfxBuffer* CreateIndexBuffer() override
    {
        // The base logs the call; its result is dropped and a numbered buffer returned instead.
        // The other overrides work the same way: first the base for the log, then the contents
        // into values.
        LoggingGfxDevice::CreateIndexBuffer();
        return NewBuffer(kGfxBufferIndex);
    }
    GfxBuffer* CreateVertexBuffer() override
    {
        LoggingGfxDevice::CreateVertexBuffer();
        return NewBuffer(kGfxBufferVertex);
    }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData) override
    {
        LoggingGfxDevice::UpdateBuffer(buffer, usage, mode, size, data, keepData);
        auto* real = static_cast<ResourceTestBuffer*>(buffer);
        real->size = size;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // An update without data still gives the buffer its size, filled with zeros. Tests use
        // that to reserve memory, since a later BeginBufferWrite needs bytes to point into.
        real->bytes = data != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>(size);
        values.push_back("update " + Name(buffer) + " " + Hex(real->bytes));
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        LoggingGfxDevice::BeginBufferWrite(buffer, offset, size);
        auto* real = static_cast<ResourceTestBuffer*>(buffer);
        // EndBufferWrite is told how many bytes were written but not where, so the start is kept
        // here. There is room for one, so a second write must not begin before the first has
        // ended.
        m_WriteOffset = offset;
        // A pointer into the buffer's own bytes, so what is written through it needs no copying at
        // the end. The range has to lie inside what the last UpdateBuffer set up.
        return real->bytes.data() + offset;
    }
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override
    {
        LoggingGfxDevice::EndBufferWrite(buffer, bytesWritten);
        auto* real = static_cast<ResourceTestBuffer*>(buffer);
        // Only the bytes written are shown, not the whole buffer. The scene's first write gives
        // "wrote buffer 0 at 16 a0a1a2a3a4a5a6a7".
        values.push_back(
            "wrote " + Name(buffer) + " at " + std::to_string(m_WriteOffset) + " " +
            Hex(std::vector<uint8_t>(real->bytes.begin() + static_cast<long>(m_WriteOffset),
                                     real->bytes.begin() + static_cast<long>(m_WriteOffset + bytesWritten))));
    }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        // The object itself stays in m_Buffers until the device is destroyed. Its serial can
        // therefore still be read here, after the delete has been logged.
        LoggingGfxDevice::DeleteBuffer(buffer);
        values.push_back("delete " + Name(buffer));
        deleted.push_back(static_cast<ResourceTestBuffer*>(buffer)->serial);
    }
    void SetBufferName(GfxBuffer* buffer, const char* name) override
    {
        LoggingGfxDevice::SetBufferName(buffer, name);
        values.push_back("name " + Name(buffer));
    }
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& layout) override
    {
        LoggingGfxDevice::GetVertexDeclaration(layout);
        // Counted before the search, so a request for a layout already known counts too. The test
        // that expects a single request from the client depends on this.
        ++declarationRequests;
        for (auto& [key, declaration] : m_Declarations)
        {
            if (key == layout)
                return declaration.get();
        }
        // The serial is the number of declarations before this one, so the first layout asked for
        // gets 0. The order of first requests thus decides the numbers.
        m_Declarations.emplace_back(layout,
                                    std::make_unique<ResourceTestDeclaration>(static_cast<int>(m_Declarations.size())));
        return m_Declarations.back().second.get();
    }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const DrawBuffersExtra* extra) override
    {
        LoggingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, extra);
        // Puts the whole draw on one line. The scene's first draw starts with "draw buffer 1
        // buffer 0/28 buffer 2/8" and, after its two ranges, ends with "declaration 0 word 258".
        std::string text = "draw " + Name(indexBuffer);
        for (int i = 0; i < streamCount; ++i)
            text += " " + Name(streams[i].buffer) + "/" + std::to_string(streams[i].stride);
        for (int i = 0; i < rangeCount; ++i)
            text += " [" + std::to_string(ranges[i].topology) + " " + std::to_string(ranges[i].indexCount) + " " +
                    std::to_string(ranges[i].vertexCount) + "]";
        text += declaration != nullptr
                    ? " declaration " + std::to_string(static_cast<ResourceTestDeclaration*>(declaration)->serial)
                    : " no declaration";
        // Takes just the first four bytes of the extra and copies them, so neither its type nor
        // its alignment matters. The scene passes the address of a single 32-bit word, so reading
        // further would run past it; 0x0102 comes out as 258.
        uint32_t word = 0;
        if (extra != nullptr)
            std::memcpy(&word, extra, sizeof(word));
        text += extra != nullptr ? " word " + std::to_string(word) : " no word";
        values.push_back(text);
    }
    void DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                 int baseVertex) override
    {
        LoggingGfxDevice::DrawIndexedNullGeometry(topology, indexBuffer, indexCount, instanceCount, baseVertex);
        values.push_back("null geometry " + Name(indexBuffer));
    }
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override
    {
        LoggingGfxDevice::CreateGPUSkinPoseBuffer();
        // The call has already been logged at this point, so a test can see the request arrive and
        // still get no object back.
        if (!makePoseBuffers)
            return nullptr;
        m_PoseBuffers.push_back(std::make_unique<ResourceTestPoseBuffer>(static_cast<int>(m_PoseBuffers.size())));
        return m_PoseBuffers.back().get();
    }
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* poses, int boneCount) override
    {
        LoggingGfxDevice::UpdateSkinPoseBuffer(poseBuffer, poses, boneCount);
        // The matrices are logged as raw bytes, so a single changed bit shows. The caller has to
        // supply boneCount whole matrices, because that many are read.
        const auto* bytes = reinterpret_cast<const uint8_t*>(poses);
        values.push_back("poses " + std::to_string(static_cast<ResourceTestPoseBuffer*>(poseBuffer)->serial) + " " +
                         Hex(std::vector<uint8_t>(bytes, bytes + boneCount * sizeof(Matrix4x4f))));
    }
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override
    {
        LoggingGfxDevice::DeleteGPUSkinPoseBuffer(poseBuffer);
        values.push_back("delete poses " + std::to_string(static_cast<ResourceTestPoseBuffer*>(poseBuffer)->serial));
    }
    void SkinOnGPU(const VertexSkinSource& source, GfxBuffer* sourceVertices, GPUSkinPoseBuffer* poseBuffer,
                   GfxBuffer* destination, const SkinMeshInfo& info) override
    {
        LoggingGfxDevice::SkinOnGPU(source, sourceVertices, poseBuffer, destination, info);
        // The three buffers may be null and then read "no buffer", as the source does in the
        // scene's second pass. The pose buffer is read without such a case, so it has to be a real
        // one.
        values.push_back("skin " + Name(source.buffer) + " word " + std::to_string(source.word) + " from " +
                         Name(sourceVertices) + " poses " +
                         std::to_string(static_cast<ResourceTestPoseBuffer*>(poseBuffer)->serial) + " into " +
                         Name(destination) + " " + std::to_string(info.first) + " " + std::to_string(info.second) +
                         " " + std::to_string(info.third) + (info.flag ? " on" : " off"));
    }
    void UpdateComputeResources(const ComputeResourceBindings& r) override
    {
        LoggingGfxDevice::UpdateComputeResources(r);
        // Each list is printed up to its own count, and entries beyond it are left alone. The
        // scene's one texture reads "21:3:65538", the last number being 0x10002.
        std::string text = "resources textures";
        for (uint32_t i = 0; i < r.textureCount; ++i)
            text += " " + std::to_string(r.textures[i]) + ":" + std::to_string(r.textureDimensions[i]) + ":" +
                    std::to_string(r.textureBindPoints[i]);
        text += " samplers";
        for (uint32_t i = 0; i < r.samplerCount; ++i)
            text += " " + std::to_string(r.samplers[i]);
        text += " buffers";
        for (uint32_t i = 0; i < r.bufferCount; ++i)
            text += " " + std::to_string(r.bufferBindPoints[i]) + ":" + std::to_string(r.bufferCounterBindPoints[i]) +
                    ":" + std::to_string(r.buffers[i]);
        text += " random writes";
        for (uint32_t i = 0; i < r.randomWriteCount; ++i)
            text += " " + std::to_string(r.randomWriteTextures[i]) + ":" + std::to_string(r.randomWriteDimensions[i]) +
                    ":" + std::to_string(r.randomWriteBindPoints[i]) + ":" +
                    std::to_string(r.randomWriteCounterBindPoints[i]) + ":" + std::to_string(r.randomWriteHandles[i]);
        values.push_back(text);
    }
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t size) override
    {
        LoggingGfxDevice::CreateComputeProgram(code, size);
        values.push_back("compute code " + Hex(std::vector<uint8_t>(code, code + size)));
        // A made-up handle, never null and different for each program: the counter goes up first,
        // so the first is 0x5000 + 16 = 0x5010. Nothing in this device follows it as a pointer.
        return reinterpret_cast<ComputeProgramHandle>(uintptr_t{0x5000} + 16 * ++m_ComputePrograms);
    }
    void CreateComputeConstantBuffers(int count, const unsigned* sizes, ComputeConstantBufferID* outIDs) override
    {
        LoggingGfxDevice::CreateComputeConstantBuffers(count, sizes, outIDs);
        for (int i = 0; i < count; ++i)
        {
            // The ids run 100, 101, 102 and so on for the life of the device, and a destroyed id
            // is not given out again. The tests name these numbers in what they expect.
            outIDs[i] = 100 + static_cast<ComputeConstantBufferID>(m_ConstantBuffers++);
            values.push_back("constant buffer " + std::to_string(outIDs[i]) + " of " + std::to_string(sizes[i]));
        }
    }
    void UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID* ids, unsigned bindMask, size_t dataSize,
                                      const uint8_t* data, const unsigned* offsets, const unsigned* sizes,
                                      const int* bindPoints) override
    {
        LoggingGfxDevice::UpdateComputeConstantBuffers(count, ids, bindMask, dataSize, data, offsets, sizes,
                                                       bindPoints);
        // One group of id, offset, size and bind point for each buffer, then the data once for
        // all. The scene's two buffers read "100:0:64:1 101:64:32:3" before the bytes.
        std::string text = "constants";
        for (int i = 0; i < count; ++i)
            text += " " + std::to_string(ids[i]) + ":" + std::to_string(offsets[i]) + ":" + std::to_string(sizes[i]) +
                    ":" + std::to_string(bindPoints[i]);
        values.push_back(text + " " + Hex(std::vector<uint8_t>(data, data + dataSize)));
    }
    void DestroyComputeConstantBuffers(int count, const ComputeConstantBufferID* ids) override
    {
        LoggingGfxDevice::DestroyComputeConstantBuffers(count, ids);
        std::string text = "destroy constants";
        for (int i = 0; i < count; ++i)
            text += " " + std::to_string(ids[i]);
        values.push_back(text);
    }
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override
    {
        LoggingGfxDevice::SetComputeBufferData(buffer, data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        values.push_back("compute data " + Hex(std::vector<uint8_t>(bytes, bytes + size)));
    }
    void UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize, int size,
                           int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override
    {
        LoggingGfxDevice::UploadTextureCube(texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags,
                                            usageMode, colorSpace);
        // The base has logged the arguments; this keeps the bytes. dataSize spans all six faces,
        // so the copy is the whole block and not one face.
        RecordUpload(data, dataSize);
    }
    void UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, unsigned uploadFlags) override
    {
        LoggingGfxDevice::UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
        RecordUpload(data, dataSize);
    }
    void UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                              int height, int depth, int format, int mipCount, unsigned uploadFlags,
                              int colorSpace) override
    {
        LoggingGfxDevice::UploadTexture2DArray(texture, data, dataSize, elementSize, width, height, depth, format,
                                               mipCount, uploadFlags, colorSpace);
        RecordUpload(data, dataSize);
    }
    void UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                                int height, int depth, int format, int mipCount, unsigned uploadFlags,
                                int colorSpace) override
    {
        LoggingGfxDevice::UploadTextureCubeArray(texture, data, dataSize, elementSize, width, height, depth, format,
                                                 mipCount, uploadFlags, colorSpace);
        RecordUpload(data, dataSize);
    }
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const void* data,
                                 size_t dataSize, int dataStride) override
    {
        LoggingGfxDevice::UploadSparseTextureTile(texture, tileX, tileY, mipLevel, data, dataSize, dataStride);
        RecordUpload(data, dataSize);
    }
    bool CreateSparseTexture(TextureID texture, int width, int height, int format, int mipCount, int colorSpace,
                             int* tileWidth, int* tileHeight) override
    {
        // The answers are written after this call, so they are what the caller gets whatever the
        // base does with the pointers. Width and height differ, so two swapped results would show.
        LoggingGfxDevice::CreateSparseTexture(texture, width, height, format, mipCount, colorSpace, tileWidth,
                                              tileHeight);
        *tileWidth = 128;
        *tileHeight = 64;
        return true;
    }
    // Every byte of the view: its index plus 16 times the window's left edge plus its bottom edge.
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                       int destinationY) override
    {
        LoggingGfxDevice::ReadbackImage(image, left, bottom, width, height, destinationX, destinationY);
        // The size comes from the view and not from width and height. For the 2 by 2 view with 8
        // bytes to a row it is 16; with left 3 and bottom 5 the bytes then run from 3 * 16 + 5 =
        // 53 up to 68.
        const int size = image.GetRowBytes() * image.GetHeight();
        for (int i = 0; i < size; ++i)
            image.GetImageData()[i] = static_cast<uint8_t>(i + left * 16 + bottom);
        return true;
    }
    std::vector<int> deleted;
    int declarationRequests = 0;
    // Set to false, the device answers a pose-buffer request with null, which leaves the client's
    // proxy without a real object behind it.
    bool makePoseBuffers = true;

private:
    static std::string Hex(const std::vector<uint8_t>& bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (uint8_t byte : bytes)
        {
            // The high half comes first and each byte takes two digits, so 11 becomes "0b" and the
            // text is always twice as long as the data.
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        return text;
    }
    static std::string Name(const GfxBuffer* buffer)
    {
        // The cast holds only for buffers this device made. The client therefore has to pass the
        // real object; a proxy of its own that slipped through would be read as the wrong type.
        return buffer != nullptr ? "buffer " + std::to_string(static_cast<const ResourceTestBuffer*>(buffer)->serial)
                                 : "no buffer";
    }
    GfxBuffer* NewBuffer(GfxBufferKind kind)
    {
        // Vertex and index buffers share one numbering, in the order they are made. The serial is
        // the count before the insertion, which is also the buffer's index in the list.
        m_Buffers.push_back(std::make_unique<ResourceTestBuffer>(kind, static_cast<int>(m_Buffers.size())));
        return m_Buffers.back().get();
    }
    // Held by pointer, so the raw pointers handed out stay good when the list grows. Nothing is
    // taken out before the device ends, not even a deleted buffer.
    std::vector<std::unique_ptr<ResourceTestBuffer>> m_Buffers;
    std::vector<std::pair<ChannelInfoArray, std::unique_ptr<ResourceTestDeclaration>>> m_Declarations;
    std::vector<std::unique_ptr<ResourceTestPoseBuffer>> m_PoseBuffers;
    size_t m_WriteOffset = 0;
    int m_ComputePrograms = 0;
    int m_ConstantBuffers = 0;
};

// The comparison rig around the device above, with the small ring as its default.
struct ResourceTestRig : ClientComparisonRig<ResourceTestDevice>
{
    explicit ResourceTestRig(bool threaded, uint32_t ringSize = kResourceTestRingSize)
        : ClientComparisonRig(threaded, ringSize)
    {
    }
};

ChannelInfoArray ResourceTestLayout(uint8_t positionFormat)
{
    // The zeroed channels matter, because layouts are compared as a whole. Two calls with the same
    // format give equal layouts and so the same declaration; another format gives another one.
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, positionFormat, 3};
    layout[kVertexChannelColor] = {0, 12, 2, 4};
    return layout;
}

std::vector<uint8_t> ResourceTestBytes(size_t size, int seed)
{
    std::vector<uint8_t> bytes(size);
    // Byte i is i * 13 + seed, cut to eight bits, so a block can be made again or checked by its
    // first bytes. Seed 11 starts 11, 24, 37, 50, in hex 0b 18 25 32. The pattern repeats every
    // 256 bytes.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + static_cast<size_t>(seed));
    return bytes;
}

// Buffers, declarations, draws, skinning, compute objects and the other texture shapes, once each.
void DriveResourceTestScene(GfxDevice& device)
{
    // The scene knows only the device's base type, so the same calls can go to the client or
    // straight to the real device. The blocks have different seeds, which keeps them apart in the
    // log.
    const std::vector<uint8_t> vertices = ResourceTestBytes(96, 1);
    const std::vector<uint8_t> indices = ResourceTestBytes(12, 2);
    const std::vector<uint8_t> large = ResourceTestBytes(kResourceTestRingSize, 3); // streamed
    const std::vector<uint8_t> kept = ResourceTestBytes(40, 4);

    // The order here fixes the numbers in the log: the vertex buffer is 0, the index buffer 1, the
    // large one 2 and the kept one 3.
    GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
    GfxBuffer* indexBuffer = device.CreateIndexBuffer();
    GfxBuffer* largeBuffer = device.CreateVertexBuffer();
    GfxBuffer* keptBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(vertexBuffer, 1, 0, vertices.size(), vertices.data(), false);
    device.UpdateBuffer(indexBuffer, 1, 0, indices.size(), indices.data(), false);
    device.UpdateBuffer(largeBuffer, 2, 1, large.size(), large.data(), false);
    // The one update that passes keepData as true, so both values of the flag go through the
    // client.
    device.UpdateBuffer(keptBuffer, 0, 0, kept.size(), kept.data(), true);
    device.SetBufferName(vertexBuffer, "quad vertices");

    // A write into the middle, bytes 16 to 23 of 96. The write after it covers the index buffer
    // from start to end, so a partial and a full range are both tried.
    auto* write = static_cast<uint8_t*>(device.BeginBufferWrite(vertexBuffer, 16, 8));
    for (int i = 0; i < 8; ++i)
        write[i] = static_cast<uint8_t>(0xA0 + i);
    device.EndBufferWrite(vertexBuffer, 8);
    write = static_cast<uint8_t*>(device.BeginBufferWrite(indexBuffer, 0, indices.size()));
    std::memset(write, 0x5C, indices.size());
    device.EndBufferWrite(indexBuffer, indices.size());

    // The two layouts differ only in the position's format. The draws below use them in this same
    // order, so the real device numbers them 0 and 1 whether it is asked here or at the first
    // draw.
    VertexDeclaration* declaration = device.GetVertexDeclaration(ResourceTestLayout(0));
    VertexDeclaration* other = device.GetVertexDeclaration(ResourceTestLayout(1));
    const VertexStreamSource streams[2] = {{vertexBuffer, 28}, {largeBuffer, 8}};
    DrawBuffersRange ranges[2];
    ranges[0].topology = 0;
    ranges[0].indexCount = 6;
    ranges[1].topology = 2;
    ranges[1].vertexCount = 3;
    const uint32_t drawWord = 0x0102;
    device.DrawBuffers(indexBuffer, streams, 2, ranges, 2, declaration,
                       reinterpret_cast<const DrawBuffersExtra*>(&drawWord));
    // ranges + 1 hands over the second range alone. This draw also goes without an index buffer
    // and without the extra, so the null case of both travels through the client.
    device.DrawBuffers(nullptr, streams, 1, ranges + 1, 1, declaration, nullptr);
    // The same draw again but for the declaration. The log then differs in the declaration's
    // number only, which shows whether the right one arrived.
    device.DrawBuffers(nullptr, streams, 1, ranges + 1, 1, other, nullptr);
    device.DrawIndexedNullGeometry(1, indexBuffer, 6, 2, 0);
    device.DrawIndexedNullGeometryIndirect(1, indexBuffer, 9, 4);

    Matrix4x4f poses[3];
    // Fills the three matrices with 0 to 47; i = 17 lands in poses[1][1], for instance. As no two
    // elements are equal, a lost or swapped matrix shows in the logged bytes.
    for (int i = 0; i < 48; ++i)
        poses[i / 16][i % 16] = static_cast<float>(i);
    GPUSkinPoseBuffer* poseBuffer = device.CreateGPUSkinPoseBuffer();
    device.UpdateSkinPoseBuffer(poseBuffer, poses, 3);
    // All eight bytes of the word differ and the second number is negative, so a cut, swapped or
    // wrongly signed field would change the text.
    device.SkinOnGPU(VertexSkinSource{keptBuffer, 0x8877665544332211u}, vertexBuffer, poseBuffer, largeBuffer,
                     SkinMeshInfo{7, -3, 0xF00Du, true});
    // The second pass has an empty source, gives the buffers other roles and switches the flag
    // off, so nothing left over from the first pass can make it look right.
    device.SkinOnGPU(VertexSkinSource{}, indexBuffer, poseBuffer, vertexBuffer, SkinMeshInfo{0, 1, 2, false});
    // Freed only after both passes. In a threaded client they may still be waiting in the stream,
    // and the order of the commands is what keeps the buffer alive for them.
    device.DeleteGPUSkinPoseBuffer(poseBuffer);

    // 5000 bytes are more than one 4096-byte piece, so the code takes more than one to cross the
    // stream.
    const std::vector<uint8_t> code = ResourceTestBytes(5000, 5);
    ComputeProgramHandle program = device.CreateComputeProgram(code.data(), code.size());
    device.BeginComputeDispatch(program);
    device.DispatchComputeProgram(program, 4, 2, 1);
    device.DispatchComputeProgramIndirect(program, 3, 12);
    const unsigned sizes[2] = {64, 32};
    ComputeConstantBufferID ids[2] = {};
    device.CreateComputeConstantBuffers(2, sizes, ids);
    // Both constant buffers travel in one block of 96 bytes: 0 to 63 belong to the first and 64 to
    // 95 to the second, as the offsets and sizes say.
    const std::vector<uint8_t> constants = ResourceTestBytes(96, 6);
    const unsigned offsets[2] = {0, 64};
    const int bindPoints[2] = {1, 3};
    device.UpdateComputeConstantBuffers(2, ids, 3, constants.size(), constants.data(), offsets, sizes, bindPoints);
    device.DestroyComputeConstantBuffers(2, ids);
    // Lists of one, none, two and the most (the handles above 32 bits, the bind points negative too).
    ComputeResourceBindings resources;
    resources.textureCount = 1;
    resources.textures[0] = 21;
    resources.textureDimensions[0] = 3;
    resources.textureBindPoints[0] = 0x10002;
    resources.bufferCount = 2;
    for (uint32_t i = 0; i < 2; ++i)
    {
        resources.bufferBindPoints[i] = static_cast<int32_t>(i) + 4;
        resources.bufferCounterBindPoints[i] = -1;
        // The handles are 0x100000009 and 0x200000009. Their low halves are equal, so a handle cut
        // to 32 bits would make the two look the same.
        resources.buffers[i] = 0x100000000ull * (i + 1) + 9;
    }
    // A full list is the longest one the structure can hold, so the payload's largest form for
    // this list gets written and read once.
    resources.randomWriteCount = ComputeResourceBindings::kMaxEntries;
    for (uint32_t i = 0; i < ComputeResourceBindings::kMaxEntries; ++i)
    {
        resources.randomWriteTextures[i] = static_cast<int32_t>(i) * 3;
        resources.randomWriteDimensions[i] = 2;
        // Even entries have the top bit set and become negative, entry 2 being 0x80000002; odd
        // entries stay as plain as 1 or 3. The worker has to bring both back with their sign.
        resources.randomWriteBindPoints[i] =
            i % 2 == 0 ? static_cast<int32_t>(0x80000000u | i) : static_cast<int32_t>(i);
        resources.randomWriteCounterBindPoints[i] = static_cast<int32_t>(i) - 8;
        resources.randomWriteHandles[i] = 0xFEDCBA9800000000ull + i;
    }
    device.UpdateComputeResources(resources);
    // Starts again from an empty set. Without this the counts of the first call would still stand,
    // and the second call is meant to carry nothing but samplers.
    resources = ComputeResourceBindings();
    resources.samplerCount = 2;
    resources.samplers[0] = 3;
    resources.samplers[1] = 1;
    device.UpdateComputeResources(resources);
    const std::vector<uint8_t> computeData = ResourceTestBytes(20, 7);
    device.SetComputeBufferData(2, computeData.data(), computeData.size());
    device.DestroyComputeProgram(program);

    // One block serves all the uploads below, each taking what its shape needs: six faces of 16
    // bytes for the cube, 2 * 2 * 2 pixels of 4 bytes, so 32, for the volume, and three slices of
    // 16 for the array.
    const std::vector<uint8_t> faces = ResourceTestBytes(6 * 16, 8);
    device.UploadTextureCube(20, faces.data(), faces.size(), 16, 2, 4, 1, 0, 0, 1);
    device.UploadTexture3D(21, faces.data(), 32, 2, 2, 2, 4, 1, 0);
    device.UploadTexture2DArray(22, faces.data(), 48, 16, 2, 2, 3, 4, 1, 0, 1);
    device.UploadTextureCubeArray(23, faces.data(), faces.size(), 16, 2, 2, 1, 4, 1, 0, 1);
    int tileWidth = 0;
    int tileHeight = 0;
    device.CreateSparseTexture(24, 512, 512, 4, 1, 0, &tileWidth, &tileHeight);
    device.UploadSparseTextureTile(24, 1, 2, 0, faces.data(), 64, 16);
    // A tile with null data and size 0. It has to arrive just as it would in a direct call, next
    // to the tile with 64 bytes before it.
    device.UploadSparseTextureTile(24, 1, 3, 0, nullptr, 0, 16);

    device.DeleteBuffer(vertexBuffer);
    device.DeleteBuffer(indexBuffer);
    device.DeleteBuffer(largeBuffer);
    device.DeleteBuffer(keptBuffer);
    // Waits until the worker has played everything, deletions included. Without it the log could
    // be compared while the last calls were still missing.
    device.Finish();
}
} // namespace

TEST(GfxDeviceClientResources, ResourcesDrawsAndComputeReachTheDeviceAsWhenCalledDirectly)
{
    ExpectClientReplaysAsDirect<ResourceTestDevice>(&DriveResourceTestScene, 40, kResourceTestRingSize);
}

// The two commands' payloads as they lie in the ring, read before any worker. The skinning pass: the description's
// buffer and word, the three proxies, three ints and the flag byte, 56 bytes. The compute resources: four counted
// lists, every field its own 4-aligned item, so a 64-bit handle may start off an 8-byte boundary.
TEST(GfxDeviceClientResources, SkinningAndComputeResourcesLieInTheRingAsTheWorkerReadsThem)
{
    // Copies the value out of the ring instead of reading through a cast pointer, since a field
    // may lie off its type's alignment: the handle at offset 28 is not on a multiple of 8. The
    // last argument only supplies the type.
    auto at = [](const char* ring, size_t offset, auto value)
    {
        decltype(value) read{};
        std::memcpy(&read, ring + offset, sizeof(read));
        return read;
    };
    {
        GfxDeviceClient client(true, kGfxCreateNoRealDevice, kResourceTestRingSize);
        // Made-up addresses, all different. The client has to write them into the ring as they are
        // and must not follow them, and a swapped pair would show in the checks below.
        auto* description = reinterpret_cast<GfxBuffer*>(uintptr_t{0x1000});
        auto* source = reinterpret_cast<GfxBuffer*>(uintptr_t{0x2000});
        auto* poses = reinterpret_cast<GPUSkinPoseBuffer*>(uintptr_t{0x3000});
        auto* destination = reinterpret_cast<GfxBuffer*>(uintptr_t{0x4000});
        client.SkinOnGPU(VertexSkinSource{description, 0x0102030405060708u}, source, poses, destination,
                         SkinMeshInfo{-5, 6, 0xABCDu, true});
        const char* ring = client.GetCommandStream()->GetBuffer();
        // The id and its padding take 8 bytes. The payload is five 8-byte fields, three 4-byte
        // ones and the padded flag: 40 + 12 + 4 = 56. If the total is off, the offsets below mean
        // nothing, so the test stops.
        ASSERT_EQ(8u + 56u, client.GetCommandStream()->GetWriteOffset());
        constexpr size_t p = 8; // after the command id, at the pointer's alignment
        EXPECT_EQ(description, at(ring, p + 0, static_cast<GfxBuffer*>(nullptr)));
        EXPECT_EQ(0x0102030405060708u, at(ring, p + 8, uint64_t{}));
        EXPECT_EQ(source, at(ring, p + 16, static_cast<GfxBuffer*>(nullptr)));
        EXPECT_EQ(poses, at(ring, p + 24, static_cast<GPUSkinPoseBuffer*>(nullptr)));
        EXPECT_EQ(destination, at(ring, p + 32, static_cast<GfxBuffer*>(nullptr)));
        EXPECT_EQ(-5, at(ring, p + 40, int32_t{}));
        EXPECT_EQ(6, at(ring, p + 44, int32_t{}));
        EXPECT_EQ(0xABCDu, at(ring, p + 48, uint32_t{}));
        EXPECT_EQ(1u, at(ring, p + 52, uint32_t{})); // the flag byte, padded with zeros
    }
    {
        GfxDeviceClient client(true, kGfxCreateNoRealDevice, kResourceTestRingSize);
        ComputeResourceBindings resources;
        resources.samplerCount = 1;
        resources.samplers[0] = 2;
        resources.bufferCount = 1;
        resources.bufferBindPoints[0] = 5;
        resources.bufferCounterBindPoints[0] = -1;
        resources.buffers[0] = 0x1122334455667788u;
        resources.randomWriteCount = 1;
        resources.randomWriteTextures[0] = 9;
        resources.randomWriteDimensions[0] = 2;
        resources.randomWriteBindPoints[0] = -0x7FFFFFFD;
        resources.randomWriteCounterBindPoints[0] = 4;
        resources.randomWriteHandles[0] = 0x99AABBCCDDEEFF00u;
        client.UpdateComputeResources(resources);
        const char* ring = client.GetCommandStream()->GetBuffer();
        // 4 bytes of id, 24 for the six words, 8 for the handle, 4 for the next count, 16 for four
        // ints and 8 for the last handle make 64. There is no padding between them.
        ASSERT_EQ(64u, client.GetCommandStream()->GetWriteOffset());
        // In order: no textures, one sampler with the value 2, one buffer with bind point 5 and
        // counter bind point -1. The empty texture list takes up nothing but its count.
        const std::vector<uint32_t> words = {0, 1, 2, 1, 5, static_cast<uint32_t>(-1)};
        for (size_t i = 0; i < words.size(); ++i)
            EXPECT_EQ(words[i], at(ring, 4 + 4 * i, uint32_t{})) << "word " << i;
        EXPECT_EQ(0x1122334455667788u, at(ring, 28, uint64_t{}));
        EXPECT_EQ(1u, at(ring, 36, uint32_t{}));
        EXPECT_EQ(9, at(ring, 40, int32_t{}));
        EXPECT_EQ(2, at(ring, 44, int32_t{}));
        EXPECT_EQ(-0x7FFFFFFD, at(ring, 48, int32_t{}));
        EXPECT_EQ(4, at(ring, 52, int32_t{}));
        EXPECT_EQ(0x99AABBCCDDEEFF00u, at(ring, 56, uint64_t{}));
    }
}

namespace
{
// The compute blocks that always stream (compute data, program code, constant values), each larger than the ring.
void DriveStreamedComputeBlocks(GfxDevice& device)
{
    // 20003 is more than either ring of the test below can hold, and it is no multiple of 4, so
    // the last piece ends on an odd size.
    const std::vector<uint8_t> bytes = ResourceTestBytes(20003, 11);
    device.SetComputeBufferData(2, bytes.data(), bytes.size());
    ComputeProgramHandle program = device.CreateComputeProgram(bytes.data(), bytes.size());
    const unsigned sizes[1] = {20000};
    ComputeConstantBufferID ids[1] = {};
    device.CreateComputeConstantBuffers(1, sizes, ids);
    const unsigned offsets[1] = {0};
    const int bindPoints[1] = {2};
    // Sends the first 20000 bytes only, because the size has to agree with the one constant buffer
    // made above.
    device.UpdateComputeConstantBuffers(1, ids, 1, 20000, bytes.data(), offsets, sizes, bindPoints);
    device.DestroyComputeConstantBuffers(1, ids);
    device.DestroyComputeProgram(program);
    device.Finish();
}
} // namespace

// A ring below twice the 4096-byte piece: the pieces shrink to fit, on both sides (4096-byte pieces did not fit, and
// the device was handed other bytes).
TEST(GfxDeviceClientResources, ComputeBlocksStreamWholeThroughARingBelowTwiceThePiece)
{
    // Both sizes lie below 2 * 4096 = 8192. The first is exactly one full piece and the second is
    // no power of two, so neither leaves room for two whole pieces.
    for (uint32_t ringSize : {4096u, 6000u})
        ExpectClientReplaysAsDirect<ResourceTestDevice>(&DriveStreamedComputeBlocks, 5, ringSize);
}

TEST(GfxDeviceClientResources, ABufferWriteOutsideTheRealBufferIsRefusedAndReportedOnce)
{
    struct Case
    {
        size_t offset;
        size_t size;
        bool written;
    };
    // The buffer has 64 bytes, so the first two cases end exactly at its end. In the last one the
    // start is 8 below the wrap, and adding 16 gives 8; a check of the sum alone would take that
    // for a range inside the buffer.
    const Case cases[] = {
        {0, 64, true},
        {32, 32, true},
        {1, 64, false},            // one byte over
        {0, 65, false},            // one byte over from the start
        {SIZE_MAX - 7, 16, false}, // the sum wraps
    };
    ResourceTestRig rig(true);
    GfxBuffer* buffer = rig.client.CreateVertexBuffer();
    rig.client.UpdateBuffer(buffer, 1, 0, 64, nullptr, false);
    // The buffer's update leaves a line in values. Waiting here makes sure the worker has written
    // it before the loop clears the list, and that nobody else touches the list meanwhile.
    rig.client.Finish();
    for (const Case& c : cases)
    {
        LogCapture log;
        rig.real.values.clear();
        // Even a range that will be refused gets a staging block of the full size, so the caller
        // can fill it without asking first.
        auto* staging = static_cast<uint8_t*>(rig.client.BeginBufferWrite(buffer, c.offset, c.size));
        ASSERT_NE(nullptr, staging);
        std::memset(staging, 0x77, c.size);
        rig.client.EndBufferWrite(buffer, c.size);
        rig.client.Finish();
        // The capture lives for one case, so the count is that case's own. A refused write gives
        // one message and no line in values; an accepted one gives no message and exactly one
        // line.
        EXPECT_EQ(c.written ? 0u : 1u, log.CountOf("Illegal offset/size in BeginBufferWrite()")) << c.offset;
        EXPECT_EQ(c.written ? 1u : 0u, rig.real.values.size()) << c.offset;
    }
    // The stream is still in step after the refusals.
    rig.client.SetViewport(RectInt{0, 0, 3, 3});
    rig.client.Finish();
    EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotSetViewport}).size());
    rig.client.DeleteBuffer(buffer);
    rig.client.Finish();
}

TEST(GfxDeviceClientResources, AWholeBufferWriteHandsOutTheBufferSizeAndAnEmptyOneRecordsNothing)
{
    ResourceTestRig rig(true);
    GfxBuffer* buffer = rig.client.CreateIndexBuffer();
    rig.client.UpdateBuffer(buffer, 1, 0, 4096, nullptr, false);
    rig.client.Finish();
    // Taken after the creation and the update are in the stream, so any growth from here on comes
    // from the write itself.
    const uint32_t before = rig.client.GetCommandStream()->GetWriteOffset();
    auto* proxy = static_cast<ThreadedBuffer*>(buffer);
    // A size of 0 asks for the whole buffer. The proxy knows that size from the last update, here
    // 4096, and does not have to ask the worker.
    void* staging = rig.client.BeginBufferWrite(buffer, 0, 0);
    EXPECT_NE(nullptr, staging);
    EXPECT_EQ(4096u, proxy->stagingSize);
    // With no bytes written there is nothing to send, but the staging block is still given up: the
    // proxy's pointer and size are back to null and 0 afterwards.
    rig.client.EndBufferWrite(buffer, 0);
    EXPECT_EQ(before, rig.client.GetCommandStream()->GetWriteOffset());
    EXPECT_EQ(nullptr, proxy->stagingData);
    EXPECT_EQ(0u, proxy->stagingSize);

    // Claiming more than the staging block held sends only the block.
    auto* bytes = static_cast<uint8_t*>(rig.client.BeginBufferWrite(buffer, 0, 16));
    std::memset(bytes, 0x3C, 16);
    rig.client.EndBufferWrite(buffer, 4000);
    rig.client.Finish();
    ASSERT_FALSE(rig.real.values.empty());
    // The replacement covers all 32 filler characters, so the text compared is "3c" sixteen times.
    // That is the 16 bytes handed out and not the 4000 claimed.
    EXPECT_EQ("wrote buffer 0 at 0 " + std::string(32, 'c').replace(0, 32, "3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c"),
              rig.real.values.back());
    rig.client.DeleteBuffer(buffer);
    rig.client.Finish();
}

TEST(GfxDeviceClientResources, ADeclarationIsAskedOfTheRealDeviceOnceAtItsFirstDraw)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        GfxBuffer* buffer = rig.client.CreateVertexBuffer();
        rig.client.UpdateBuffer(buffer, 1, 0, 64, nullptr, false);
        // The client answers from its own cache: the same layout gives the same pointer again,
        // another layout a different one, and the real device hears of none of this until
        // something is drawn.
        VertexDeclaration* declaration = rig.client.GetVertexDeclaration(ResourceTestLayout(0));
        EXPECT_EQ(declaration, rig.client.GetVertexDeclaration(ResourceTestLayout(0)));
        EXPECT_NE(declaration, rig.client.GetVertexDeclaration(ResourceTestLayout(1)));
        rig.client.Finish();
        EXPECT_EQ(0, rig.real.declarationRequests) << threaded;
        const VertexStreamSource stream{buffer, 16};
        DrawBuffersRange range;
        range.vertexCount = 3;
        // Both draws use one declaration. The first has to fetch the real one and keep it in the
        // client's object, so the second finds it there.
        rig.client.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr);
        rig.client.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr);
        rig.client.Finish();
        EXPECT_EQ(1, rig.real.declarationRequests) << threaded;
        // This line asks the real device itself and so raises its count. It has to stay behind the
        // check that the count is 1.
        EXPECT_EQ(rig.real.GetVertexDeclaration(ResourceTestLayout(0)),
                  static_cast<ThreadedVertexDeclaration*>(declaration)->real);
        rig.client.DeleteBuffer(buffer);
    }
}

TEST(GfxDeviceClientResources, ClientsShareOneDeclarationCacheThatEndsWithTheLast)
{
    ResourceTestDevice real;
    // Held by pointer so that the test can end this client by hand and still look at the cache
    // afterwards. The device is declared first and outlives it.
    auto first = std::make_unique<GfxDeviceClient>(false, 0, kResourceTestRingSize);
    first->AttachRealDevice(&real, false);
    ThreadedVertexDeclarationCache* shared = ThreadedVertexDeclarationCache::GetShared();
    ASSERT_NE(nullptr, shared);
    {
        // The second client lives for this block only. Its end must leave the cache alone, as the
        // first client still uses it; the check after the block shows that.
        GfxDeviceClient second(false, kGfxCreateNoRealDevice, kResourceTestRingSize);
        EXPECT_EQ(shared, ThreadedVertexDeclarationCache::GetShared());
        EXPECT_EQ(first->GetVertexDeclaration(ResourceTestLayout(4)),
                  second.GetVertexDeclaration(ResourceTestLayout(4)));
    }
    EXPECT_EQ(shared, ThreadedVertexDeclarationCache::GetShared());
    // The frame's end makes the new declarations findable without the lock.
    const size_t published = shared->PublishedCount();
    // A layout not asked for before, so it has to add exactly one entry. The count is read just
    // before it and compared after a whole frame, begun and ended.
    first->GetVertexDeclaration(ResourceTestLayout(5));
    first->BeginFrame();
    first->EndFrame();
    EXPECT_EQ(published + 1, shared->PublishedCount());
    EXPECT_EQ(0u, shared->PendingCount());
    first.reset();
    EXPECT_EQ(nullptr, ThreadedVertexDeclarationCache::GetShared());
}

TEST(GfxDeviceClientResources, ProxiesWithoutRealObjectsAreFreedAlone)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        // Has to be set before the request, since the device decides at that moment whether to
        // make an object.
        rig.real.makePoseBuffers = false;
        GPUSkinPoseBuffer* poses = rig.client.CreateGPUSkinPoseBuffer();
        ASSERT_NE(nullptr, poses);
        // The caller holds a proxy although the device made nothing. Deleting it frees the proxy
        // alone; passing its null on would show as a delete call in the count below.
        rig.client.DeleteGPUSkinPoseBuffer(poses);
        rig.client.Finish();
        EXPECT_EQ(0u, rig.real.CallTexts({kGfxSlotDeleteGPUSkinPoseBuffer}).size()) << threaded;

        ComputeProgramHandle none = nullptr;
        // Destroying a null handle is allowed and leaves it null. The count at the end is 1, for
        // the one real program, so this call did not reach the device.
        rig.client.DestroyComputeProgram(none);
        EXPECT_EQ(nullptr, none);
        const uint8_t code[4] = {1, 2, 3, 4};
        ComputeProgramHandle program = rig.client.CreateComputeProgram(code, sizeof(code));
        ASSERT_NE(nullptr, program);
        // The handle is taken by reference and is null as soon as the call returns, before any
        // Finish, even if the worker has yet to destroy the real program.
        rig.client.DestroyComputeProgram(program);
        EXPECT_EQ(nullptr, program) << threaded;
        rig.client.Finish();
        EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotDestroyComputeProgram}).size()) << threaded;
    }
}

TEST(GfxDeviceClientResources, ConstantBufferIdsNameTheRealBuffersAndAreClearedOnDestruction)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        const unsigned sizes[3] = {16, 32, 48};
        ComputeConstantBufferID ids[3] = {};
        rig.client.CreateComputeConstantBuffers(3, sizes, ids);
        EXPECT_NE(ids[0], ids[1]);
        rig.client.Finish();
        // In a threaded client the worker fills in the proxies' real ids. Owning the device is
        // what lets this thread read them; without a worker thread no window is needed.
        if (threaded)
            rig.client.AcquireThreadOwnership();
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE(nullptr, rig.client.GetConstantBufferProxy(ids[i]));
            // The device gave out 100, 101 and 102 in order, and the proxy behind each of the
            // client's ids has to name the matching one.
            EXPECT_EQ(100u + static_cast<unsigned>(i), rig.client.GetConstantBufferProxy(ids[i])->real);
            EXPECT_EQ(static_cast<int>(sizes[i]), rig.client.GetConstantBufferProxy(ids[i])->size);
        }
        if (threaded)
            rig.client.ReleaseThreadOwnership();
        rig.client.DestroyComputeConstantBuffers(3, ids);
        rig.client.Finish();
        // The combination is 0 only if all three ids are. They are cleared in the caller's array,
        // yet the device still gets the real ids, so those have to be taken before the clearing.
        EXPECT_EQ(0u, ids[0] | ids[1] | ids[2]);
        EXPECT_EQ("destroy constants 100 101 102", rig.real.values.back()) << threaded;
    }
}

TEST(GfxDeviceClientDisplayLists, AListOfStatesAndDrawsIsKeptPlayedOnceAndReplayedOnEachCall)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        GfxBuffer* buffer = rig.client.CreateVertexBuffer();
        rig.client.UpdateBuffer(buffer, 1, 0, 64, nullptr, false);
        VertexDeclaration* declaration = rig.client.GetVertexDeclaration(ResourceTestLayout(0));
        const VertexStreamSource stream{buffer, 16};
        DrawBuffersRange range;
        range.vertexCount = 3;
        // Completes the buffer's setup before the recording starts, so the list holds states and a
        // draw but no creation, which would keep it from being kept.
        rig.client.Finish();

        ASSERT_TRUE(rig.client.BeginRecording());
        EXPECT_TRUE(rig.client.IsSerializing());
        rig.client.SetViewport(RectInt{1, 2, 3, 4});
        rig.client.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr);
        rig.client.SetGlobalStencilRefBits(6);
        // While a list records this is one more recorded command and waits for nothing, so the
        // viewport has still not reached the device.
        rig.client.Finish();
        EXPECT_EQ(0u, rig.real.CallTexts({kGfxSlotSetViewport}).size()) << threaded;
        // Draws follow the threaded flag: a client without a worker thread draws at once.
        EXPECT_EQ(threaded ? 0u : 1u, rig.real.CallTexts({kGfxSlotDrawBuffers}).size()) << threaded;

        GfxDisplayList* list = nullptr;
        EXPECT_TRUE(rig.client.EndRecording(&list, nullptr));
        ASSERT_NE(nullptr, list);
        // A threaded client goes back to writing its stream and so still serializes. Without a
        // worker the list was the only target, and with it gone the client calls the device
        // directly.
        EXPECT_EQ(threaded, rig.client.IsSerializing());
        EXPECT_EQ(0, rig.client.GetRecordingDepth());
        rig.client.Finish();
        // The list has been played without a Call: ending the recording plays it once.
        EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotSetViewport}).size()) << threaded;

        // Puts the client's own record back to 0, so the 6 seen after the next call can only have
        // come from the list.
        rig.client.SetGlobalStencilRefBits(0);
        list->Call(nullptr);
        EXPECT_EQ(6, rig.client.GetGlobalStencilRefBits()) << "the mirror takes the list's state";
        list->Call(nullptr);
        rig.client.Finish();
        // One play at the end of the recording and two calls make 3. The draw is in the list only
        // when threaded; otherwise it was made once during the recording, and no play repeats it.
        EXPECT_EQ(3u, rig.real.CallTexts({kGfxSlotSetViewport}).size()) << threaded;
        EXPECT_EQ(threaded ? 3u : 1u, rig.real.CallTexts({kGfxSlotDrawBuffers}).size()) << threaded;
        EXPECT_EQ(1, list->GetRefCount()) << "every play gave its reference back";
        list->Release();
        rig.client.DeleteBuffer(buffer);
        rig.client.Finish();
    }
}

TEST(GfxDeviceClientDisplayLists, AListThatUploadsIsPlayedOnceAndDropped)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        const std::vector<uint8_t> pixels = ResourceTestBytes(64, 9);
        rig.client.BeginRecording();
        rig.client.SetViewport(RectInt{0, 0, 8, 8});
        // The bytes of an upload keep the list from being kept. The block is 2 * 2 * 4 pixels of 4
        // bytes, which is the 64 bytes of the vector.
        rig.client.UploadTexture3D(5, pixels.data(), pixels.size(), 2, 2, 4, 4, 1, 0);
        // A marker that is never followed. It is not null, so the null found afterwards shows that
        // EndRecording wrote to it even without a list to return.
        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t{1});
        // False says that there is no list to call again, not that the commands were lost: the
        // upload is found on the device right after.
        EXPECT_FALSE(rig.client.EndRecording(&list, nullptr));
        EXPECT_EQ(nullptr, list);
        rig.client.Finish();
        ASSERT_EQ(1u, rig.real.uploads.size()) << threaded;
        EXPECT_EQ(pixels, rig.real.uploads[0]);

        // The flag went with the list: the next recording may be kept.
        rig.client.BeginRecording();
        rig.client.SetViewport(RectInt{0, 0, 8, 8});
        EXPECT_TRUE(rig.client.EndRecording(&list, nullptr));
        ASSERT_NE(nullptr, list);
        list->Release();
        rig.client.Finish();
    }
}

// The worker's answer to a readback or a sparse texture lands in the caller's memory, which lives only for the call:
// while a list records, the call runs at once (threaded: through the worker's live stream, waited for; else on the
// real device) and the list, which does not hold it, is played once and dropped. The locals here are gone when the
// list plays, so a deferred call writes through dead pointers (the address sanitizer reports it).
TEST(GfxDeviceClientDisplayLists, AReadbackWhileAListRecordsAnswersAtOnceAndTheListIsDropped)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        ASSERT_TRUE(rig.client.BeginRecording());
        rig.client.SetViewport(RectInt{0, 0, 8, 8});
        [&]
        {
            uint8_t pixels[16] = {};
            ImageReference image(2, 2, 8, kTexFormatRGBA32, pixels);
            EXPECT_TRUE(rig.client.ReadbackImage(image, 3, 5, 2, 2, 0, 0)) << threaded;
            std::vector<uint8_t> expected(16);
            // The same rule by which the device fills a view, here with left 3 and bottom 5.
            // Finding these bytes before the block ends shows that the answer came during the
            // call.
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<uint8_t>(i + 3 * 16 + 5);
            EXPECT_EQ(expected, std::vector<uint8_t>(pixels, pixels + 16)) << threaded;
        }();
        [&]
        {
            int tileWidth = 0;
            int tileHeight = 0;
            EXPECT_TRUE(rig.client.CreateSparseTexture(13, 256, 256, 4, 1, 0, &tileWidth, &tileHeight)) << threaded;
            EXPECT_EQ(128, tileWidth) << threaded;
            EXPECT_EQ(64, tileHeight) << threaded;
        }();
        EXPECT_EQ(0u, rig.real.CallTexts({kGfxSlotSetViewport}).size()) << "the list's own command waits for its play";

        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t{1});
        EXPECT_FALSE(rig.client.EndRecording(&list, nullptr));
        EXPECT_EQ(nullptr, list);
        rig.client.Finish();
        EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotSetViewport}).size()) << threaded;
        EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotReadbackImage}).size()) << "the play repeats nothing";
        EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotCreateSparseTexture}).size()) << threaded;
    }
}

TEST(GfxDeviceClientDisplayLists, BlocksInAListTravelWholeAndRepliesInsideItWaitForNobody)
{
    ResourceTestRig rig(true);
    GfxBuffer* buffer = rig.client.CreateVertexBuffer();
    // Three times the ring, 49152 bytes, so the block cannot lie in the ring in one piece at any
    // of its plays.
    const std::vector<uint8_t> large = ResourceTestBytes(kResourceTestRingSize * 3, 11);
    rig.client.BeginRecording();
    rig.client.UpdateBuffer(buffer, 1, 0, large.size(), large.data(), false);
    rig.client.Finish(); // recorded: its reply at each play must not be taken for a later wait's
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(rig.client.EndRecording(&list, nullptr));
    for (int i = 0; i < 3; ++i)
        list->Call(nullptr);
    // The caller's reference goes while plays may still be waiting in the stream. Each play holds
    // one of its own, so the list lives until the last is done.
    list->Release();
    rig.client.SetViewport(RectInt{0, 0, 5, 5});
    // If a play had left a reply behind, this wait could take it for its own and return early, and
    // the viewport would not be on the device yet.
    rig.client.Finish();
    EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotSetViewport}).size());
    const std::vector<std::string> updates = rig.real.CallTexts({kGfxSlotUpdateBuffer});
    // One play when the recording ended and three calls. The first and the last line in values are
    // then two plays of the same block and have to be equal.
    EXPECT_EQ(4u, updates.size());
    ASSERT_FALSE(rig.real.values.empty());
    EXPECT_EQ(rig.real.values.front(), rig.real.values.back());
    EXPECT_NE(std::string::npos, rig.real.values.back().find("0b182532")) << "the block's first bytes";
    rig.client.DeleteBuffer(buffer);
    rig.client.Finish();
}

// An operation that makes or frees a device object, recorded into a list: a kept list would make the object again
// at every call, or free it twice. Each is played once and the list dropped, in both client modes; the objects it
// names exist before or after the recording as a caller would hold them. (The pose buffers follow test T: a client
// without a worker makes and frees them at once, and its list holds nothing of them.)
TEST(GfxDeviceClientDisplayLists, AListThatMakesOrFreesAnObjectIsPlayedOnceAndDropped)
{
    // What one case's three steps hand on to each other. A new one is made for each run, so no
    // pointer from an earlier case can be freed again.
    struct Objects
    {
        GfxBuffer* buffer = nullptr;
        RenderSurfaceBase* surface = nullptr;
        GPUSkinPoseBuffer* poses = nullptr;
        ComputeProgramHandle program = nullptr;
        ComputeConstantBufferID constants[1] = {};
    };
    struct LifetimeCase
    {
        const char* name;
        int slot;
        // before runs ahead of the recording, recorded inside it and after once the list has been
        // played. before or after may be null; the empty function then tests false and is skipped.
        std::function<void(GfxDevice&, Objects&)> before, recorded, after;
    };
    using D = GfxDevice&;
    using O = Objects&;
    // Static, because the functions in the table capture nothing and may still name it.
    static const unsigned kSize = 64;
    static const uint8_t kCode[4] = {1, 2, 3, 4};
    // A case that makes an object frees it in its last step, and a case that frees one makes it in
    // its first. Each object is thus made once and freed once.
    const std::vector<LifetimeCase> cases = {
        {"CreateVertexBuffer", kGfxSlotCreateVertexBuffer, nullptr, [](D d, O o) { o.buffer = d.CreateVertexBuffer(); },
         [](D d, O o) { d.DeleteBuffer(o.buffer); }},
        {"CreateIndexBuffer", kGfxSlotCreateIndexBuffer, nullptr, [](D d, O o) { o.buffer = d.CreateIndexBuffer(); },
         [](D d, O o) { d.DeleteBuffer(o.buffer); }},
        {"DeleteBuffer", kGfxSlotDeleteBuffer, [](D d, O o) { o.buffer = d.CreateVertexBuffer(); },
         [](D d, O o) { d.DeleteBuffer(o.buffer); }, nullptr},
        {"AllocRenderSurface", kGfxSlotAllocRenderSurface, nullptr,
         [](D d, O o) { o.surface = d.AllocRenderSurface(true); }, [](D d, O o) { d.DeallocRenderSurface(o.surface); }},
        {"DeallocRenderSurface", kGfxSlotDeallocRenderSurface,
         [](D d, O o) { o.surface = d.AllocRenderSurface(false); }, [](D d, O o) { d.DeallocRenderSurface(o.surface); },
         nullptr},
        {"CreateGPUSkinPoseBuffer", kGfxSlotCreateGPUSkinPoseBuffer, nullptr,
         [](D d, O o) { o.poses = d.CreateGPUSkinPoseBuffer(); }, [](D d, O o) { d.DeleteGPUSkinPoseBuffer(o.poses); }},
        {"DeleteGPUSkinPoseBuffer", kGfxSlotDeleteGPUSkinPoseBuffer,
         [](D d, O o) { o.poses = d.CreateGPUSkinPoseBuffer(); }, [](D d, O o) { d.DeleteGPUSkinPoseBuffer(o.poses); },
         nullptr},
        {"DestroyComputeProgram", kGfxSlotDestroyComputeProgram,
         [](D d, O o) { o.program = d.CreateComputeProgram(kCode, sizeof(kCode)); },
         [](D d, O o) { d.DestroyComputeProgram(o.program); }, nullptr},
        {"CreateComputeConstantBuffers", kGfxSlotCreateComputeConstantBuffers, nullptr,
         [](D d, O o) { d.CreateComputeConstantBuffers(1, &kSize, o.constants); },
         [](D d, O o) { d.DestroyComputeConstantBuffers(1, o.constants); }},
        {"DestroyComputeConstantBuffers", kGfxSlotDestroyComputeConstantBuffers,
         [](D d, O o) { d.CreateComputeConstantBuffers(1, &kSize, o.constants); },
         [](D d, O o) { d.DestroyComputeConstantBuffers(1, o.constants); }, nullptr},
    };
    for (bool threaded : {false, true})
    {
        for (const LifetimeCase& c : cases)
        {
            ResourceTestRig rig(threaded);
            Objects objects;
            if (c.before)
                c.before(rig.client, objects);
            rig.client.Finish();
            // Read after the wait, so calls made by the first step are already in the count.
            const size_t callsBefore = rig.real.CallTexts({c.slot}).size();
            ASSERT_TRUE(rig.client.BeginRecording());
            c.recorded(rig.client, objects);
            // The two pose-buffer operations of a client without a worker are made at once and
            // leave nothing in the list. That list may be kept, so these are the runs that get one
            // back and have to release it.
            const bool direct =
                !threaded && (c.slot == kGfxSlotCreateGPUSkinPoseBuffer || c.slot == kGfxSlotDeleteGPUSkinPoseBuffer);
            GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t{1});
            EXPECT_EQ(direct, rig.client.EndRecording(&list, nullptr)) << c.name << " threaded " << threaded;
            EXPECT_EQ(direct, list != nullptr) << c.name;
            if (direct && list != nullptr)
                list->Release();
            rig.client.Finish();
            // Exactly one more call in both modes, from the list's single play or from the direct
            // call. A second would mean an object made or freed twice.
            EXPECT_EQ(callsBefore + 1, rig.real.CallTexts({c.slot}).size()) << c.name << " threaded " << threaded;
            if (c.after)
                c.after(rig.client, objects);
            rig.client.Finish();
        }
    }
}

TEST(GfxDeviceClientDisplayLists, AListCalledInsideAnotherPlaysAtEveryPlayOfTheOuter)
{
    for (bool threaded : {false, true})
    {
        ResourceTestRig rig(threaded);
        rig.client.BeginRecording();
        rig.client.SetViewport(RectInt{0, 0, 1, 1});
        GfxDisplayList* inner = nullptr;
        ASSERT_TRUE(rig.client.EndRecording(&inner, nullptr));
        rig.client.BeginRecording();
        // Called while another list records, the inner list becomes a command of the outer one and
        // is not played now.
        inner->Call(nullptr);
        rig.client.SetScissorRect(RectInt{0, 0, 2, 2});
        GfxDisplayList* outer = nullptr;
        ASSERT_TRUE(rig.client.EndRecording(&outer, nullptr));
        outer->Call(nullptr);
        rig.client.Finish();
        EXPECT_EQ(2, inner->GetRefCount()) << "the caller's and the outer list's, " << threaded;
        // The viewport arrives when the inner recording ends, when the outer one ends and at the
        // outer's call: 3. The scissor is in the outer list only and misses the first of these: 2.
        EXPECT_EQ(3u, rig.real.CallTexts({kGfxSlotSetViewport}).size()) << threaded;
        EXPECT_EQ(2u, rig.real.CallTexts({kGfxSlotSetScissorRect}).size()) << threaded;
        EXPECT_EQ(RectInt({0, 0, 2, 2}), rig.client.GetScissorRect());
        outer->Release();
        // The outer list may still be held by a play waiting in the stream, and it lets go of the
        // inner one only when it is destroyed itself. So the count is read after a wait.
        rig.client.Finish();
        EXPECT_EQ(1, inner->GetRefCount()) << "the outer list let its reference go, " << threaded;
        inner->Release();
    }
}

TEST(GfxDeviceClientDisplayLists, AClientDestroyedMidRecordingGivesBackTheReferencesOfTheListsItCalled)
{
    for (bool threaded : {false, true})
    {
        // Declared outside the rig's block, because the list has to outlive the client for its
        // count to be read afterwards.
        GfxDisplayList* inner = nullptr;
        {
            ResourceTestRig rig(threaded);
            rig.client.BeginRecording();
            rig.client.SetViewport(RectInt{0, 0, 1, 1});
            ASSERT_TRUE(rig.client.EndRecording(&inner, nullptr));
            // Lets the play from the end of the recording finish and give its reference back.
            // Otherwise the count below could come out as 4 instead of 3.
            rig.client.Finish();
            ASSERT_TRUE(rig.client.BeginRecording());
            // Each call recorded takes a reference, so two calls on top of the caller's own make
            // 3. The recording is left open on purpose: the client's end has to clear it up.
            inner->Call(nullptr);
            inner->Call(nullptr);
            EXPECT_EQ(3, inner->GetRefCount()) << threaded;
        }
        EXPECT_EQ(1, inner->GetRefCount()) << "only the caller's is left, " << threaded;
        inner->Release();
    }
}

TEST(GfxDeviceClientDisplayLists, AnEmptyListPlaysAndLeavesItsReferenceCountAsItWas)
{
    ResourceTestRig rig(false);
    rig.client.BeginRecording();
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(rig.client.EndRecording(&list, nullptr));
    EXPECT_EQ(1, list->GetRefCount());
    // A client without a worker thread still has a worker object that plays its lists. The depth
    // is back at 0 once the play that ended the recording is over.
    EXPECT_EQ(0, rig.client.GetWorker()->GetDisplayListDepth());
    list->Call(nullptr);
    EXPECT_EQ(1, list->GetRefCount());
    list->Release();
}

// Recording does not nest, and an end with nothing begun makes no list: both are refused, and the recording that
// was open still makes its list.
TEST(GfxDeviceClientDisplayLists, ANestedBeginAndAnUnmatchedEndAreRefused)
{
    ResourceTestRig rig(false);
    GfxDisplayList* list = nullptr;
    EXPECT_FALSE(rig.client.EndRecording(&list, nullptr));
    EXPECT_EQ(nullptr, list);
    ASSERT_TRUE(rig.client.BeginRecording());
    // The refused begin must not count as a level. The single end below would otherwise leave the
    // depth at 1 and the first recording still open.
    EXPECT_FALSE(rig.client.BeginRecording());
    ASSERT_TRUE(rig.client.EndRecording(&list, nullptr));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, rig.client.GetRecordingDepth());
    list->Release();
}
