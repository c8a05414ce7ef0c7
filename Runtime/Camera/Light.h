#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ListNode.h"

class Texture;
class Transform;

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightRenderMode : int32_t
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

struct ShadowSettings
{
    int32_t m_Type = 0; // 0 none, 1 hard, 2 soft
    int32_t m_Resolution = -1;
    int32_t m_CustomResolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_CustomResolution, "m_CustomResolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
        transfer.Transfer(m_NearPlane, "m_NearPlane");
    }
};

// What the render loops set as one light's shader constants; recomputed on every refresh.
struct LightRenderConstants
{
    Vector4f position{0.0f, 0.0f, 0.0f, 1.0f}; // directional: the forward axis with w 0
    Vector4f spotDirection{1.0f, 0.0f, 0.0f, 0.0f};
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f}; // times intensity; linear in a linear colour space
    float range = 10.0f;
    float attenuationFactor = 0.25f; // 25 / range²; 0 for directional lights
    float spotAngle = -1.0f;         // degrees; -1 for all but spot lights
    int32_t type = kLightPoint;
    float intensity = 1.0f;
};

// A light's settings, shared by reference count with the culling and the render jobs that read them.
// The light writes only a record nobody else holds (copy on write), so a reader keeps the values it
// started with for as long as it holds its reference.
class SharedLightData : public ThreadSharedObject
{
public:
    explicit SharedLightData(MemLabelIdentifier label);
    // A private copy of every setting and derived value, with one reference.
    SharedLightData(MemLabelIdentifier label, const SharedLightData& source);

    // The defaults of a new light; the baked index and the cookie are left as they are.
    void Reset();
    // Drops a cookie of the wrong kind (a non-square spot cookie with an error naming the light) and clamps
    // every value into its range.
    void Validate();
    // Recomputes the derived values (cookie flag, linear colour, spot terms, render constants, area range).
    void Precalc();
    void ComputeRenderConstants();
    // Light-to-world and world-to-light without scale.
    void SetTransform(const Matrix4x4f& lightToWorld, const Matrix4x4f& worldToLight);
    // The same, taken from the light's transform.
    void UpdateTransform(const Transform& transform);
    // Releases every command buffer attached to any of the light's events.
    void ReleaseCommandBuffers();

    Vector3f GetWorldPosition() const { return m_LightToWorld.GetPosition(); }
    Vector3f GetForwardAxis() const { return m_LightToWorld.GetAxisZ(); }
    Texture* GetCookie() const;
    bool IsBaked() const { return m_BakedIndex >= 0; }

    int32_t m_Owner = 0; // the owning light's instance identifier
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_Type = kLightPoint;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    Vector2f m_AreaSize{1.0f, 1.0f};
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 3.7320507f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int32_t m_RenderMode = kLightRenderModeAuto;
    int32_t m_Lightmapping = 4;
    bool m_HasCookie = false;
    bool m_DrawHalo = false;
    int32_t m_BakedIndex = -1;
    int32_t m_Cookie = 0; // instance ID of the texture
    ShadowSettings m_Shadows;
    LightRenderConstants m_RenderConstants;
    ColorRGBAf m_LinearColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_AreaRange = 7.0533681f;
    // Events 0 and 1 before and after its shadow map is drawn, 2 and 3 around the screen-space shadow steps.
    CommandBufferEventLists m_CommandBuffers{CommandBufferEventLists::kLightEventCount};
    Matrix4x4f m_LightToWorld = Matrix4x4f::identity;
    Matrix4x4f m_WorldToLight = Matrix4x4f::identity;
};

// Area range of an area light: sqrt(intensity / 0.005 − 1) × half its larger side.
float ComputeAreaLightRange(float intensity, const Vector2f& areaSize);

// The light's own shadow-map resolution, or the current quality level's when it asks for that (-1).
int32_t GetEffectiveShadowResolution(const SharedLightData& data);

// The shader property ids the lighting code sets, made once with the other statics.
struct LightShaderPropertyIds
{
    int32_t lightTextureB0 = -1;     // "_LightTextureB0"
    int32_t lightTexture0 = -1;      // "_LightTexture0"
    int32_t shadowMapTexture = -1;   // "_ShadowMapTexture"
    int32_t haloFalloff = -1;        // "_HaloFalloff"
    int32_t lightPos = -1;           // "_LightPos"
    int32_t lightDir = -1;           // "_LightDir"
    int32_t lightColor = -1;         // "_LightColor"
    int32_t lightAsQuad = -1;        // "_LightAsQuad"
    int32_t lightmapHDR = -1;        // "vanto_Lightmap_HDR"
    int32_t dynamicLightmapHDR = -1; // "vanto_DynamicLightmap_HDR"
};
const LightShaderPropertyIds& GetLightShaderPropertyIds();

// The component that lights the scene. While enabled on an active game object it is listed by the light
// manager and owns its halo entry and flare slot. Main thread only; its settings record is what other
// threads see.
class Light final : public Behaviour
{
public:
    static const char* GetClassStringStatic() { return "Light"; }

    explicit Light(MemLabelIdentifier label);
    ~Light() override;

    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // Recomputes the record's derived values and the shader values the forward lighting uploads.
    static void Precalc(SharedLightData& data);
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();
    static void CleanupClass();

    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_LightData->m_Color; }
    // Clamped to 0..8.
    void SetIntensity(float intensity);
    float GetIntensity() const { return m_LightData->m_Intensity; }
    // Only the shadow type changes: nothing derived depends on it.
    void SetShadows(int32_t type);
    int32_t GetShadows() const { return m_LightData->m_Shadows.m_Type; }

    void SetType(int32_t type);
    void SetRange(float range);
    void SetSpotAngle(float degrees);
    void SetCookieSize(float size);
    void SetAreaSize(const Vector2f& size);
    void SetRenderMode(int32_t mode);
    void SetCullingMask(uint32_t mask);
    void SetLightmapping(int32_t mode);
    void SetBakedIndex(int32_t index);
    void SetCookie(int32_t textureInstanceID);
    void SetDrawHalo(bool drawHalo);
    void SetFlare(int32_t flareInstanceID);
    int32_t GetFlare() const { return m_Flare; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float value) { m_BounceIntensity = value; }

    // Unshare, precalculate, then bring the halo and flare up to date.
    void Refresh();
    // Gives the light a private settings record when anyone else holds the current one.
    void UnshareLightData();
    // The current record; the culling takes its own reference on it.
    SharedLightData& GetLightData() const { return *m_LightData; }

    void UpdateHalo();
    void UpdateFlare();
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareSlot() const { return m_FlareSlot; }

    // Follows the transform while the light is listed.
    void TransformChanged();

    ListNode<Light>& GetListNode() { return m_ListNode; }

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void RecomputeTransform();
    // Lets the light's reference on its record go (once).
    void ReleaseLightData();
    bool IsEnabledOnActiveObject() const;

    ListNode<Light> m_ListNode{this};
    SharedLightData* m_LightData = nullptr;
    int32_t m_Flare = 0; // instance ID of the flare asset
    float m_BounceIntensity = 1.0f;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareSlot = -1;
};
