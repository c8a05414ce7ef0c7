#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/BitField.h"

class Material;
class RenderNodeQueue;
struct StaticBatchInfo;

// What a projector hands its draw for one camera's frame.
struct ProjectorRenderData
{
    Matrix4x4f textureMatrix;        // world -> projective texture coordinates, 0..1 inside after the divide
    Matrix4x4f distanceMatrix;       // world -> (d / far, y / far, d / far, 1), d along the forward axis
    Matrix4x4f clipMatrix;           // world -> (d - near) / (far - near) in x
    Matrix4x4f viewProjectionMatrix; // world -> clip space, for the frustum planes
    Material* material = nullptr;
    int32_t subShader = 0; // always the first
    int32_t passCount = 0;
};

// The record of a projector's extra node, in the queue's node memory with the receivers' node indices before it.
// The material is kept by identifier and resolved when drawn, so one destroyed in between draws nothing.
struct ProjectorNodeData
{
    ProjectorRenderData data;
    int32_t materialID = 0;
    const RenderNodeQueue* queue = nullptr;
    int32_t receiverCount = 0;
    const int32_t* receivers = nullptr;
};

// The sub-mesh a receiver's material slot is drawn with: a statically batched receiver's slots past its batch
// count repeat the last batched sub-mesh.
int ProjectorReceiverSubMesh(const StaticBatchInfo& batch, int slot);

// Casts its material onto the renderers inside its frustum. While enabled it stands in the render
// manager's projector list under the render queue its material had when it was enabled.
class Projector final : public Behaviour
{
public:
    static const char* GetClassStringStatic() { return "Projector"; }
    // A material in the geometry queue, or none, projects just after it.
    static constexpr int kDefaultRenderQueue = 2501;

    explicit Projector(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void Reset() override;
    // Keeps the frustum from collapsing: the projection divides by its depth range.
    void CheckConsistency() override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float distance) { m_NearClipPlane = distance; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float distance) { m_FarClipPlane = distance; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float aspect) { m_AspectRatio = aspect; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    // Null for none or when the identifier names something that is not a material.
    Material* GetMaterial() const;
    // Takes effect in the render manager's order at the next enable.
    void SetMaterial(Material* material);

    Matrix4x4f CalculateProjectionMatrix() const;
    ProjectorRenderData CalculateRenderData(Material& material) const;
    // Appends to the current camera's prepared nodes the extra node that draws the receivers once more with the
    // material, at `queue`: 1 when one was appended. No material, a camera that does not see the projector's
    // layer or renders with a replacement shader, or no receiver in the frustum append nothing.
    int PrepareRenderNode(int queue, RenderNodeQueue& nodes) const;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers;
    int32_t m_Material = 0;
};
