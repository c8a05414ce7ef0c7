#pragma once

// Test support: a device that keeps what meshes upload, and a fixture that makes meshes against it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Objects/ObjectRegistry.h"

// Keeps the bytes of every buffer update and the buffers alive, so a test can read what a mesh uploaded.
class MeshRecordingDevice : public NullGfxDevice
{
public:
    ~MeshRecordingDevice() override
    {
        for (auto& [buffer, bytes] : contents)
            delete buffer;
    }
    GfxBuffer* CreateVertexBuffer() override { return Track(new GfxBuffer(kGfxBufferVertex)); }
    GfxBuffer* CreateIndexBuffer() override { return Track(new GfxBuffer(kGfxBufferIndex)); }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int, size_t size, const void* data, bool) override
    {
        buffer->usage = usage;
        buffer->size = size;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        contents[buffer].assign(bytes, bytes + size);
        ++updates;
    }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        contents.erase(buffer);
        delete buffer;
        ++deletes;
    }
    // Each distinct layout gets its own stand-in declaration; every request is recorded.
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& layout) override
    {
        declarationRequests.push_back(layout);
        auto [at, inserted] = declarations.try_emplace(layout, nullptr);
        if (inserted)
            at->second = reinterpret_cast<VertexDeclaration*>(uintptr_t(declarations.size()) * 16);
        return at->second;
    }
    std::vector<uint16_t> Indices(GfxBuffer* buffer) const
    {
        const std::vector<uint8_t>& bytes = contents.at(buffer);
        std::vector<uint16_t> indices(bytes.size() / 2);
        std::memcpy(indices.data(), bytes.data(), indices.size() * 2);
        return indices;
    }

    std::map<GfxBuffer*, std::vector<uint8_t>> contents;
    std::vector<ChannelInfoArray> declarationRequests;
    std::map<ChannelInfoArray, VertexDeclaration*, ChannelInfoArrayLess> declarations;
    int updates = 0;
    int deletes = 0;

private:
    GfxBuffer* Track(GfxBuffer* buffer)
    {
        contents[buffer];
        return buffer;
    }
};

class MeshDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedDevice = GetUncheckedGfxDevice();
        m_SavedDefaultChannels = GetGraphicsCaps().defaultVertexChannelMask;
        // Normal, colour and tangent, as both back-ends report.
        GetGraphicsCaps().defaultVertexChannelMask = 0x86;
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroyAndFreeObject(mesh);
        SetGfxDevice(m_SavedDevice);
        // The recording device's declarations die with it.
        GetVertexFormatCache().ForgetDeclarations();
        GetGraphicsCaps().defaultVertexChannelMask = m_SavedDefaultChannels;
    }
    Mesh& MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        m_Meshes.push_back(mesh);
        return *mesh;
    }

    MeshRecordingDevice m_Device;
    GfxDevice* m_SavedDevice = nullptr;
    int32_t m_SavedDefaultChannels = 0;
    std::vector<Mesh*> m_Meshes;
};
