#pragma once

// A device for canvas benchmarks that keeps buffer contents as CPU bytes: the canvas's geometry jobs
// write into them as they would into mapped buffers, and nothing is drawn.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

class CanvasBenchDevice : public NullGfxDevice
{
public:
    GfxBuffer* CreateVertexBuffer() override { return new GfxBuffer(kGfxBufferVertex); }
    GfxBuffer* CreateIndexBuffer() override { return new GfxBuffer(kGfxBufferIndex); }
    void UpdateBuffer(GfxBuffer* buffer, int, int, size_t size, const void*, bool) override
    {
        buffer->size = size;
        m_Bytes[buffer].assign(size, 0);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        std::vector<uint8_t>& bytes = m_Bytes[buffer];
        return offset + size <= bytes.size() && size != 0 ? bytes.data() + offset : nullptr;
    }
    void EndBufferWrite(GfxBuffer*, size_t) override {}
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        m_Bytes.erase(buffer);
        delete buffer;
    }
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray&) override
    {
        return reinterpret_cast<VertexDeclaration*>(uintptr_t(64));
    }

private:
    std::map<GfxBuffer*, std::vector<uint8_t>> m_Bytes;
};
