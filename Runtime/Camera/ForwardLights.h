#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class ActiveLights;
class GfxDevice;
class SharedLightData;
class Texture;
struct ActiveLight;
struct LightProbeSample;
struct ShaderPassContext;

// One candidate light of an object: its index among the camera's active lights and its importance.
struct ForwardLightCandidate
{
    int32_t activeLightIndex;
    float importance;
};

enum ForwardLightFlags : uint8_t
{
    kForwardLightLightmapped = 1,    // the object's static lightmap index is below 0xFFFE
    kForwardLightVertexLit = 2,      // drawn with the vertex-lit pass
    kForwardLightUsesProbes = 4,     // ambient from light probes
    kForwardLightNoAdditivePass = 8, // the shader has no pass for additional pixel lights
    kForwardLightShaderTakesNoLights = 16,
};

// What the assignment reads of the object's render node; the render loop fills it from the node.
struct ForwardLightObject
{
    uint32_t layer = 0;
    Vector3f boundsCenter;
    Vector3f boundsExtents;
    int32_t lightProbeUsage = 0;                   // 1: the object samples the probes at its probe position
    const LightProbeSample* probeSample = nullptr; // the corners and weights its node found, when it samples
    bool fixedProbe = false; // the sample names one probe, taken whole, in place of weighted corners
};

// The render loop's light-probe context: the ambient the object starts from and, when probes are
// sampled, the function that adds their lighting and gives the main light's occlusion by them.
struct ForwardLightProbeContext
{
    SphericalHarmonicsL2 ambient;
    // (user data, object, main light or null, probe lighting out, main-light occlusion out); may be null.
    void (*sampleProbes)(const void* userData, const ForwardLightObject& object, const ActiveLight* mainLight,
                         SphericalHarmonicsL2& lighting, float& mainLightOcclusion) = nullptr;
    const void* userData = nullptr;
};

struct ForwardLightSettings
{
    uint8_t flags = 0;
    int32_t pixelLightLimit = 0;
    const ForwardLightProbeContext* probeContext = nullptr;
};

// One object's lights; the pixel lights and then the vertex lights follow it in the block buffer.
struct ForwardLightBlock
{
    SphericalHarmonicsL2 ambient;
    const ActiveLight* mainLight = nullptr;
    int32_t pixelCount = 0;
    int32_t vertexCount = 0;
    float pixelFade = 1.0f;
    float vertexFade = 1.0f;
    float mainLightOcclusion = 1.0f;

    const ActiveLight* const* GetLights() const
    {
        return reinterpret_cast<const ActiveLight* const*>(reinterpret_cast<const uint8_t*>(this) + sizeof(*this));
    }
    const ActiveLight* GetPixelLight(int i) const { return GetLights()[i]; }
    const ActiveLight* GetVertexLight(int i) const { return GetLights()[pixelCount + i]; }
};

// Appends the object's block to the buffer and answers its offset there. Candidates run from the most
// important down; with `skipOffScreen` the off-screen lights are left out for all but vertex-lit objects.
size_t AssignForwardLights(dynamic_array<uint8_t>& blocks, const ForwardLightCandidate* candidates, int candidateCount,
                           const ActiveLights& activeLights, const ForwardLightObject& object, bool skipOffScreen,
                           const ForwardLightSettings& settings);
inline const ForwardLightBlock& GetForwardLightBlock(const dynamic_array<uint8_t>& blocks, size_t offset)
{
    return *reinterpret_cast<const ForwardLightBlock*>(blocks.data() + offset);
}

// Folds a light into the spherical harmonics of an object with the given bounds, at `weight`.
void AddLightToSH(const Vector3f& boundsCenter, const Vector3f& boundsExtents, const SharedLightData& light,
                  SphericalHarmonicsL2& ambient, float weight);

// The base pass: four vertex lights and the main light, on the device and the pass context.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightBlock& block, ShaderPassContext& pass,
                            const Texture* defaultSpotCookie, const Texture* defaultPointCookie);
// One additional pixel light at `fade`.
void SetupForwardAddLight(GfxDevice& device, const ActiveLight& light, ShaderPassContext& pass,
                          const Texture* defaultSpotCookie, const Texture* defaultPointCookie, float fade);
// The vertex-lit pass: up to eight lights in view space.
void SetupVertexLitLights(GfxDevice& device, int count, const ActiveLight* const* lights, ShaderPassContext& pass);

// The light's screen rectangle of the eye in pixels of the viewport, as the device's scissor.
void SetLightScissorRect(GfxDevice& device, const ActiveLight& light, bool stereo, const Rectf& viewport,
                         bool noOffset);
void ClearLightScissor(GfxDevice& device);
// The light-type keyword of a light's passes ("SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE";
// none for area lights), the others cleared.
void SetLightTypeKeyword(ShaderPassContext& pass, const SharedLightData& light);

// Render mode 0 → 0, 1 → +1000, 2 → −1000.
float GetLightImportanceBias(int32_t renderMode);
// 1 / (1 + 25 × squared distance / squared range) for four lights at once.
Vector4f ComputeLightAttenuation4(const Vector4f& squaredDistances, const Vector4f& squaredRanges);
