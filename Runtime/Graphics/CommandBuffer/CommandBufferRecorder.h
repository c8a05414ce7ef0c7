#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferStream.h"

class RenderingCommandBuffer;

// Appends commands to a buffer's stream exactly as the readers expect them: codes at 4-byte boundaries, pointer
// payloads at 8, the fields Prepare and Execute fill left null or -1, one draw slot per node-backed draw. Recording
// a global-state command sets the buffer's global-state flag.
class CommandBufferRecorder
{
public:
    using TargetRef = CommandBufferStream::RenderTargetRef;

    explicit CommandBufferRecorder(RenderingCommandBuffer& buffer) : m_Buffer(buffer) {}

    // A built-in target, a temporary of a property name, or an explicit texture.
    static TargetRef Builtin(int type) { return {0, type, -1}; }
    static TargetRef Temporary(int32_t nameID) { return {0, 0, nameID}; }
    static TargetRef Explicit(int32_t instanceID) { return {instanceID, 0, -1}; }

    void DrawRenderer(int32_t rendererID, int32_t materialID, int subMesh, uint32_t pass);
    void DrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID, int subMesh, int pass,
                  int propertyBlock);
    void DrawMeshInstanced(int32_t meshID, int32_t materialID, int subMesh, int pass, int propertyBlock);
    void DrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int pass, int topology, int vertexCount,
                        int instanceCount, int propertyBlock);
    void DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int pass, int topology,
                                int32_t argumentBuffer, int argumentOffset, int propertyBlock);
    void SetRenderTarget(const TargetRef& target, int mipLevel = 0, int cubeFace = -1, int depthSlice = 0);
    void SetMultipleRenderTargets(int count, const TargetRef* colors, const TargetRef& depth, int mipLevel = 0,
                                  int cubeFace = -1, int depthSlice = 0);
    void Blit(const TargetRef& source, const TargetRef& destination, int32_t materialID, int pass);
    void ClearTarget(uint32_t flags, const ColorRGBAf& color, float depth, int stencil);
    void GetTemporaryTarget(int32_t nameID, int width, int height, int format, int depthBits, int filterMode,
                            int readWrite, int antiAliasing);
    void ReleaseTemporaryTarget(int32_t nameID);
    void SetGlobalFloat(int32_t nameID, float value);
    void SetGlobalVector(int32_t nameID, const Vector4f& value);
    void SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value);
    // Type -1 in `texture` sets an explicit texture.
    void SetGlobalTexture(int32_t nameID, const TargetRef& texture);
    void SetGlobalBuffer(int32_t nameID, int32_t buffer);
    void SetGlobalFloatArray(int32_t nameID, const float* values, int count);
    void SetGlobalVectorArray(int32_t nameID, const Vector4f* values, int count);
    void SetGlobalMatrixArray(int32_t nameID, const Matrix4x4f* values, int count);
    void SetShadowSampling(const TargetRef& shadowMap, int mode);
    // The callback is registered as one streams may call.
    void PluginCallback(CommandBufferStream::PluginCallbackFunction callback, int eventID);

private:
    void Append(int32_t code, const void* payload, size_t bytes, const void* extra = nullptr, size_t extraBytes = 0);
    template <typename T> void Append(int32_t code, const T& payload) { Append(code, &payload, sizeof(T)); }

    RenderingCommandBuffer& m_Buffer;
};
