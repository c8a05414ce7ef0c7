/*
 * Backs the device interface with ordinary vectors so a test can read back what a draw consumed.
 * UpdateBuffer sizes and fills a MemoryBuffer, BeginBufferWrite hands out a pointer into its
 * bytes, and DrawBuffers later copies the vertices it resolves from those bytes into the draws
 * list. The public counters and lists only grow while the device runs, so a test compares them
 * before and after a step or uses a fresh device.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

// A device whose buffers are plain memory and whose draws are written down as the vertices they read, so that
// what reached the "GPU" can be compared with what was asked for.
class GeometryMemoryDevice : public LoggingGfxDevice
{
public:
    struct MemoryBuffer : GfxBuffer
    {
        using GfxBuffer::GfxBuffer;
        // Resized only by UpdateBuffer, which invalidates any pointer BeginBufferWrite gave out
        // earlier.
        std::vector<uint8_t> bytes;
        bool mapped = false;
    };
    struct Draw
    {
        int topology = 0;
        uint32_t stride = 0;
        // The vertices in the order the primitive assembly reads them, indices resolved.
        std::vector<std::vector<uint8_t>> vertices;
    };

    ~GeometryMemoryDevice() override
    {
        // Virtual calls still reach this class's overrides here, but not from a base destructor,
        // so the dynamic VBO built on *this is released now.
        EndGeometryJobFrame();
        ReleaseDynamicVBO();
    }

    GfxBuffer* CreateVertexBuffer() override { return new MemoryBuffer(kGfxBufferVertex); }
    GfxBuffer* CreateIndexBuffer() override { return new MemoryBuffer(kGfxBufferIndex); }
    void DeleteBuffer(GfxBuffer* buffer) override { delete static_cast<MemoryBuffer*>(buffer); }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool) override
    {
        auto* memory = static_cast<MemoryBuffer*>(buffer);
        memory->usage = usage;
        memory->mode = mode;
        memory->size = size;
        // A null data pointer leaves the buffer at the requested size, filled with zeros.
        memory->bytes.assign(size, 0);
        if (data != nullptr)
            std::memcpy(memory->bytes.data(), data, size);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        // Counts refused attempts too, so it can exceed the number of successful writes.
        ++beginWrites;
        auto* memory = static_cast<MemoryBuffer*>(buffer);
        // With 64 bytes in the buffer, offset 48 and size 32 end at 80 and are refused.
        if (failWrites || offset + size > memory->bytes.size())
            return nullptr;
        memory->mapped = true;
        return memory->bytes.data() + offset;
    }
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override
    {
        static_cast<MemoryBuffer*>(buffer)->mapped = false;
        endWrites.push_back(bytesWritten);
    }
    DynamicVBO* CreateDynamicVBO() override { return new GenericDynamicVBO(*this, 2, 1 << 20, 1 << 16); }
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& layout) override
    {
        declarations.push_back(layout);
        // The handle is the new entry's position plus one, so it is never null; it must not be
        // dereferenced.
        return reinterpret_cast<VertexDeclaration*>(declarations.size());
    }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int, const DrawBuffersRange* ranges,
                     int rangeCount, VertexDeclaration*, const DrawBuffersExtra*) override
    {
        ++m_Stats.draws.calls;
        const auto* vertices = static_cast<const MemoryBuffer*>(streams[0].buffer);
        const uint32_t stride = streams[0].stride;
        for (int r = 0; r < rangeCount; ++r)
        {
            const DrawBuffersRange& range = ranges[r];
            Draw draw;
            draw.topology = range.topology;
            draw.stride = stride;
            const auto vertexAt = [&](size_t index)
            {
                const uint8_t* start = vertices->bytes.data() + index * stride;
                // Copies the bytes, so later buffer updates leave the recorded draw unchanged.
                draw.vertices.emplace_back(start, start + stride);
            };
            if (indexBuffer != nullptr)
            {
                const auto* indices = static_cast<const MemoryBuffer*>(indexBuffer);
                for (uint32_t i = 0; i < range.indexCount; ++i)
                {
                    uint16_t index = 0;
                    // firstIndex counts bytes here: with firstIndex 12, the fourth 16-bit index is
                    // read from bytes 18 and 19.
                    std::memcpy(&index, indices->bytes.data() + range.firstIndex + 2 * i, 2);
                    vertexAt(size_t(range.baseVertex) + index);
                }
            }
            else
                for (uint32_t i = 0; i < range.vertexCount; ++i)
                    vertexAt(range.firstVertex + i);
            draws.push_back(std::move(draw));
        }
    }

    std::vector<Draw> draws;
    std::vector<ChannelInfoArray> declarations;
    std::vector<size_t> endWrites;
    int beginWrites = 0;
    bool failWrites = false;
};
