#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class ApiGLES;
class GfxDevice;
struct VertexStreamSource;

// On OpenGL ES a declaration only describes the layout: attribute locations depend on the program,
// so the pointers are set per draw.
struct VertexDeclarationGLES : VertexDeclaration
{
    explicit VertexDeclarationGLES(const ChannelInfoArray& key) : channels(key) {}
    ChannelInfoArray channels{};
};

class VertexDeclarationCacheGLES final : public VertexDeclarationCache
{
protected:
    VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& key) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// Points the attributes of the current program (its input mask: bit per channel, locations
// consecutive in channel order) at the streams; a stream index equal to streamCount names the device's
// default stream. Unused locations above 0 are disabled.
void SetupVertexInputGLES(ApiGLES& api, GfxDevice& device, uint32_t inputMask, const ChannelInfoArray& channels,
                          const VertexStreamSource* streams, int firstVertex, int streamCount, int vertexCount);
