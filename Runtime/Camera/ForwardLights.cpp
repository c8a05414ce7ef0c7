/*
 * Sorts an object's candidate lights into a main light, per-pixel lights, vertex lights and
 * spherical harmonics, then loads them as device constants, textures and keywords for the passes
 * that draw it. AssignForwardLights appends one variable-length block per object to a byte buffer,
 * and the setup functions take that block, or lights picked from it. Assignment has to come first,
 * because the base-pass setup depends on the order of the lights and on the fades stored in the
 * block. The setup functions share one table of constant slots, looked up by name on first use.
 * The scissor, importance and attenuation helpers at the end stand apart from this path.
 */
#include "Runtime/Camera/ForwardLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Four, because the base pass packs one coordinate of each vertex light into the four components
// of a vector.
constexpr int kForwardMaxVertexLights = 4;
// Must not exceed the eight entries of the slot arrays in ForwardLightParams, which are indexed up
// to this limit.
constexpr int kVertexLitMaxLights = 8;
constexpr float kForwardDegreesToRadians = 0.017453292f;

// The values are handed to the pass's keyword set as they are. The five light-type keywords must
// stay contiguous from kKeywordSpot to kKeywordPointCookie, since two loops clear them as a range.
enum ForwardLightKeyword : int
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
    kKeywordVertexLightOn = 19,
};

// The device's built-in slots of the light constants, found by name once.
struct ForwardLightParams
{
    int lightColor[8];
    int lightPosition[8];
    int spotDirection[8];
    int lightAtten[8];
    int vertexLightParams;
    int worldSpaceLightPos0;
    int lightColor0;
    int fourLightPosX;
    int fourLightPosY;
    int fourLightPosZ;
    int fourLightAtten;
    int worldToLight;
};

// Linear search by name, fit for the one-time lookup but not for each draw. A name the device
// lacks gives -1, which SetVectorSlot later skips.
int FindVectorSlot(const char* name)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
            return i;
    return -1;
}

int FindMatrixSlot(const char* name)
{
    for (int i = 0; i < kBuiltinMatrixCount; ++i)
        if (std::strcmp(GetBuiltinMatrixParamName(i), name) == 0)
            return i;
    return -1;
}

// The function-local static runs the lookup on the first call, and the language makes that
// initialisation happen once even with several threads. Slots found then are kept for the life of
// the program.
const ForwardLightParams& GetForwardLightParams()
{
    static const ForwardLightParams s_Params = []
    {
        ForwardLightParams params{};
        char name[64];
        for (int i = 0; i < 8; ++i)
        {
            std::snprintf(name, sizeof name, "vanto_LightColor%d", i);
            params.lightColor[i] = FindVectorSlot(name);
            std::snprintf(name, sizeof name, "vanto_LightPosition%d", i);
            params.lightPosition[i] = FindVectorSlot(name);
            std::snprintf(name, sizeof name, "vanto_SpotDirection%d", i);
            params.spotDirection[i] = FindVectorSlot(name);
            std::snprintf(name, sizeof name, "vanto_LightAtten%d", i);
            params.lightAtten[i] = FindVectorSlot(name);
        }
        params.vertexLightParams = FindVectorSlot("vanto_VertexLightParams");
        params.worldSpaceLightPos0 = FindVectorSlot("_WorldSpaceLightPos0");
        params.lightColor0 = FindVectorSlot("_LightColor0");
        params.fourLightPosX = FindVectorSlot("vanto_4LightPosX0");
        params.fourLightPosY = FindVectorSlot("vanto_4LightPosY0");
        params.fourLightPosZ = FindVectorSlot("vanto_4LightPosZ0");
        params.fourLightAtten = FindVectorSlot("vanto_4LightAtten0");
        params.worldToLight = FindMatrixSlot("vanto_WorldToLight");
        return params;
    }();
    return s_Params;
}

// A constant that was not found has slot -1 and is dropped here, so callers need no check of their
// own.
void SetVectorSlot(GfxDevice& device, int slot, const Vector4f& value)
{
    if (slot >= 0)
        device.SetBuiltinVector(slot, value);
}

Vector4f ColorToVector(const ColorRGBAf& color)
{
    return Vector4f(color.r, color.g, color.b, color.a);
}

bool IsOffScreen(const ActiveLights& lights, const ForwardLightCandidate& candidate)
{
    return lights.lights[static_cast<size_t>(candidate.activeLightIndex)].offScreen;
}

// Tells how far the light at `index` stands above its successor, relative to the span between its
// two neighbours. Importances 10, 6, 2 give (6 - 2) / (10 - 2 + 0.001), about 0.5; a light equal
// to its successor gets 0, so it has faded out by the time the two swap places. The 0.001 avoids
// dividing by zero when all three are equal. Both neighbours must exist, which the caller checks.
float FadeBetween(const float* importance, int index)
{
    return std::clamp((importance[index] - importance[index + 1]) /
                          (importance[index - 1] - importance[index + 1] + 0.001f),
                      0.0f, 1.0f);
}

void SetWorldToLightMatrix(GfxDevice& device, const SharedLightData& light)
{
    const int slot = GetForwardLightParams().worldToLight;
    if (slot < 0)
        return;
    // A zero range turns into a zero scale in place of a division by zero.
    const float invRange = light.m_Range != 0.0f ? 1.0f / light.m_Range : 0.0f;
    Matrix4x4f scale;
    Matrix4x4f result;
    switch (light.m_Type)
    {
    case kLightPoint:
        // Light space is scaled so that the range becomes length 1: with range 10, a point 5 units
        // away lands at length 0.5.
        scale.SetScale(Vector3f(invRange, invRange, invRange));
        result = scale;
        result *= light.m_WorldToLight;
        break;
    case kLightSpot:
    {
        Matrix4x4f projection = Matrix4x4f::identity;
        // Makes w equal to z × 2 / cotangent, so that dividing x and y by w spans -0.5 to 0.5
        // across the cone. With a cotangent of 1, an edge point at x = 4, z = 4 gets w = 8 and x /
        // w = 0.5. The range scale that follows shrinks x and w alike and leaves this ratio
        // unchanged.
        projection.Get(3, 2) = 2.0f / light.m_CotanHalfSpotAngle;
        // Clears the identity's 1, so w depends on depth alone.
        projection.Get(3, 3) = 0.0f;
        scale.SetScale(Vector3f(invRange, invRange, invRange));
        result = projection;
        result *= scale;
        result *= light.m_WorldToLight;
        break;
    }
    case kLightDirectional:
    {
        // Without a cookie there is nothing to project, and the matrix slot keeps whatever it held
        // before.
        if (!light.m_HasCookie)
            return;
        const float invSize = light.m_CookieSize != 0.0f ? 1.0f / light.m_CookieSize : 0.0f;
        // Centres the cookie on the light's axis. With cookie size 10, light-space x = -5 maps to
        // 0 and x = 5 maps to 1; the zero z scale below discards depth.
        result.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        scale.SetScale(Vector3f(invSize, invSize, 0.0f));
        result *= scale;
        result *= light.m_WorldToLight;
        break;
    }
    default:
        return;
    }
    device.SetBuiltinMatrix(slot, result);
}

void SetLightColorAndCookie(GfxDevice& device, const ActiveLight& active, ShaderPassContext& pass,
                            const Texture* defaultSpotCookie, const Texture* defaultPointCookie, float factor)
{
    const SharedLightData& light = *active.lightData;
    // The factor dims the colour itself, so the shader needs no separate constant for fade or
    // occlusion.
    SetVectorSlot(device, GetForwardLightParams().lightColor0, ColorToVector(light.m_RenderConstants.color * factor));
    static const FastPropertyName s_LightTexture0("_LightTexture0");
    // Both the flag and a nonzero texture ID are required; otherwise the light is treated as
    // having no cookie.
    const bool cookie = active.hasCookie && active.cookieTexture.textureID != 0;
    switch (light.m_Type)
    {
    // Spot lights share one keyword with or without a cookie, so a plain spot light still gets a
    // texture, the default one, if the caller supplies it.
    case kLightSpot:
        if (cookie)
            pass.properties.SetTextureFromID(s_LightTexture0, &active.cookieTexture);
        else if (defaultSpotCookie != nullptr)
            pass.properties.SetTexture(s_LightTexture0, defaultSpotCookie);
        break;
    // Directional lights have no default cookie; without one of their own, the texture property is
    // left untouched.
    case kLightDirectional:
        if (cookie)
            pass.properties.SetTextureFromID(s_LightTexture0, &active.cookieTexture);
        break;
    case kLightPoint:
        if (cookie)
            pass.properties.SetTextureFromID(s_LightTexture0, &active.cookieTexture);
        else if (defaultPointCookie != nullptr)
            pass.properties.SetTexture(s_LightTexture0, defaultPointCookie);
        break;
    default:
        break;
    }
}

// Common tail of the main light and the additional lights. The caller sets the light position
// first, and passes probe occlusion as the factor for the main light or the fade for an additional
// one.
void SetupLight(GfxDevice& device, const ActiveLight& active, ShaderPassContext& pass, const Texture* defaultSpotCookie,
                const Texture* defaultPointCookie, float factor)
{
    SetWorldToLightMatrix(device, *active.lightData);
    SetLightTypeKeyword(pass, *active.lightData);
    SetLightColorAndCookie(device, active, pass, defaultSpotCookie, defaultPointCookie, factor);
}
} // namespace

void SetLightTypeKeyword(ShaderPassContext& pass, const SharedLightData& light)
{
    // Clears the whole range first, because the same pass context may still carry the keyword of
    // the previous light. At most one light-type keyword is on afterwards.
    for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
        pass.keywords.Disable(keyword);
    switch (light.m_Type)
    {
    case kLightSpot:
        pass.keywords.Enable(kKeywordSpot);
        break;
    case kLightDirectional:
        pass.keywords.Enable(light.m_HasCookie ? kKeywordDirectionalCookie : kKeywordDirectional);
        break;
    case kLightPoint:
        pass.keywords.Enable(light.m_HasCookie ? kKeywordPointCookie : kKeywordPoint);
        break;
    default:
        break;
    }
}

// Treats the light as a directional one seen from the centre of the bounds. A directional light
// keeps its full colour times `weight`; others are also attenuated by distance.
void AddLightToSH(const Vector3f& boundsCenter, const Vector3f& boundsExtents, const SharedLightData& light,
                  SphericalHarmonicsL2& ambient, float weight)
{
    Vector3f direction;
    ColorRGBAf color;
    if (light.m_Type == kLightDirectional)
    {
        direction = -light.GetForwardAxis();
        color = light.m_LinearColor * weight;
    }
    else
    {
        const Vector3f position = light.GetWorldPosition();
        const Vector3f toLight = position - boundsCenter;
        const float length2 = SqrMagnitude(toLight);
        // A light practically at the centre has no usable direction, so a zero vector stands in
        // and the division by a near-zero length is avoided.
        direction = length2 > 1e-5f ? toLight / std::sqrt(length2) : Vector3f(0.0f, 0.0f, 0.0f);
        const float t = light.m_Range * light.m_Range;
        const float q = SqrMagnitude(boundsExtents);
        const float d = length2;
        // The distance is never taken as shorter than the length of the extents, so a light inside
        // the bounds does not flare up as it nears the centre.
        const float attenuation = 1.0f / (1.0f + 25.0f / t * std::max(d, q));
        // A light whose range is smaller than the object is dimmed further by the ratio of the
        // squares. Range 5 and extents of length 10 give t = 25 and q = 100: at the centre the
        // attenuation is 1 / 101, and a quarter of that is used.
        color = light.m_LinearColor * (attenuation * (t < q ? t / q : 1.0f) * weight);
    }
    ambient.AddDirectionalLight(direction, color);
}

// Works in order: filter the candidates, hand out roles, compute the cross-fades, add probe
// lighting, then write the block. The block stores pointers into `activeLights.lights`, so those
// entries must stay in place for as long as the block is read.
size_t AssignForwardLights(dynamic_array<uint8_t>& blocks, const ForwardLightCandidate* candidates, int candidateCount,
                           const ActiveLights& activeLights, const ForwardLightObject& object, bool skipOffScreen,
                           const ForwardLightSettings& settings)
{
    const uint8_t flags = settings.flags;
    const bool vertexLit = (flags & kForwardLightVertexLit) != 0;
    const bool lightmapped = (flags & kForwardLightLightmapped) != 0;

    dynamic_array<ForwardLightCandidate> kept(kMemTempAlloc);
    // From here on the candidate pointer and count refer to the filtered copy, so later indices,
    // including those used for the fades, count on-screen lights alone.
    if (skipOffScreen && !vertexLit)
    {
        kept.reserve(static_cast<size_t>(candidateCount));
        for (int i = 0; i < candidateCount; ++i)
            if (!IsOffScreen(activeLights, candidates[i]))
                kept.push_back(candidates[i]);
        candidates = kept.data();
        candidateCount = static_cast<int>(kept.size());
    }
    auto lightOf = [&activeLights](const ForwardLightCandidate& candidate) -> const ActiveLight&
    { return activeLights.lights[static_cast<size_t>(candidate.activeLightIndex)]; };

    ForwardLightBlock block;
    dynamic_array<const ActiveLight*> pixelLights(kMemTempAlloc);
    const ActiveLight* vertexLights[kVertexLitMaxLights] = {};
    int vertexCount = 0;

    // Vertex-lit objects take the first eight candidates whatever their type. They get no main
    // light and no ambient, and both fades stay at 1.
    if (vertexLit)
    {
        block.ambient.SetZero();
        vertexCount = std::min(candidateCount, kVertexLitMaxLights);
        for (int i = 0; i < vertexCount; ++i)
            vertexLights[i] = &lightOf(candidates[i]);
    }
    else
    {
        if (activeLights.hasMainLight && !activeLights.lights.empty())
        {
            const ActiveLight& main = activeLights.lights[0];
            // The layer is masked to 0..31 to keep the shift valid. A main light with a cookie is
            // refused here and has to compete as an ordinary candidate.
            if ((main.cullingMask & (1u << (object.layer & 31u))) != 0 && !main.hasCookie)
                block.mainLight = &main;
        }
        // Objects that use probes start from zero because the sampled lighting is added further
        // down; starting from the context's ambient would count both.
        if ((flags & kForwardLightUsesProbes) != 0 || settings.probeContext == nullptr)
            block.ambient.SetZero();
        else
            block.ambient = settings.probeContext->ambient;

        int boundary = -1;
        int vertexPlaced = 0;
        if ((flags & kForwardLightShaderTakesNoLights) == 0)
        {
            for (int i = 0; i < candidateCount; ++i)
            {
                const ActiveLight& light = lightOf(candidates[i]);
                const bool realtimeOnLightmapped = light.bakeType == 0 && lightmapped;
                // The main light was already placed above, so its candidate is passed over rather
                // than assigned a second time.
                if (candidates[i].activeLightIndex == 0 && block.mainLight != nullptr && !realtimeOnLightmapped)
                    continue;
                // With no main light so far, the first suitable directional candidate takes the
                // role. Candidates run from the most important down, so this is the most important
                // one that qualifies.
                if (block.mainLight == nullptr && light.type == kLightDirectional &&
                    light.renderMode != kLightRenderModeNotImportant && !light.hasCookie && !realtimeOnLightmapped)
                {
                    block.mainLight = &light;
                    continue;
                }
                const int pixelCount = static_cast<int>(pixelLights.size());
                // Important lights ignore the limit, lights marked not important never become
                // pixel lights, and the rest fill what room is left. With limit 2 and the order
                // important, automatic, automatic, the first two are pixel lights and the third
                // moves on to the vertex lights.
                if ((light.renderMode == kLightRenderModeImportant ||
                     (light.renderMode != kLightRenderModeNotImportant && pixelCount < settings.pixelLightLimit)) &&
                    (flags & kForwardLightNoAdditivePass) == 0)
                {
                    pixelLights.push_back(&light);
                    // Remembers the candidate that used up the limit, since it is the one to
                    // cross-fade. An important light in that place sets no boundary and so keeps
                    // its full strength.
                    if (static_cast<int>(pixelLights.size()) == settings.pixelLightLimit &&
                        light.renderMode != kLightRenderModeImportant)
                        boundary = i;
                    continue;
                }
                // A lightmapped object takes neither vertex lights nor harmonics from the
                // remaining candidates.
                if (lightmapped)
                    continue;
                // The base pass hands vertex lights over as positions, which a directional light
                // lacks, so it goes into the harmonics along with the lights beyond the fourth.
                if (light.type == kLightDirectional || vertexCount == kForwardMaxVertexLights)
                    AddLightToSH(object.boundsCenter, object.boundsExtents, *light.lightData, block.ambient, 1.0f);
                else
                {
                    vertexLights[vertexCount++] = &light;
                    ++vertexPlaced;
                }
            }

            const float* importance = nullptr;
            dynamic_array<float> importances(kMemTempAlloc);
            importances.reserve(static_cast<size_t>(candidateCount));
            for (int i = 0; i < candidateCount; ++i)
                importances.push_back(candidates[i].importance);
            importance = importances.data();
            const int n = candidateCount;

            bool pushedOff = false;
            // FadeBetween reads both neighbours, so the first and last candidates do not fade. A
            // gap of 1000 is as large as one step of GetLightImportanceBias; across it no fade is
            // wanted.
            if (boundary > 0 && boundary < n - 1 && importance[boundary - 1] - importance[boundary + 1] < 1000.0f)
            {
                block.pixelFade = FadeBetween(importance, boundary);
                if (!lightmapped)
                {
                    const ActiveLight& light = lightOf(candidates[boundary]);
                    // What the pixel light loses by fading is given back in cheaper form, here
                    // through the harmonics at the complementary weight.
                    if (light.type == kLightDirectional)
                        AddLightToSH(object.boundsCenter, object.boundsExtents, *light.lightData, block.ambient,
                                     1.0f - block.pixelFade);
                    else
                    {
                        // Shifts the vertex lights up one place to free slot 0. With four present,
                        // the last one drops out and `pushedOff` records it; with two, they move
                        // to slots 1 and 2.
                        pushedOff = vertexCount == kForwardMaxVertexLights;
                        const int keep = std::min(vertexCount, kForwardMaxVertexLights - 1);
                        for (int v = keep; v > 0; --v)
                            vertexLights[v] = vertexLights[v - 1];
                        // Slot 0 matters: SetupForwardBaseLights weights that slot by 1 -
                        // pixelFade, so the light's pixel and vertex shares add up to one.
                        vertexLights[0] = &light;
                        vertexCount = std::min(vertexCount + 1, kForwardMaxVertexLights);
                    }
                }
            }
            if (vertexCount > 0)
            {
                // Index of the last vertex light that is still held, counted over the lights
                // placed. Two pixel lights and three vertex lights give 4; with four vertex lights
                // and one pushed off, 2 + 4 - 1 - 1 is again 4.
                const int g = static_cast<int>(pixelLights.size()) + vertexPlaced - 1 - (pushedOff ? 1 : 0);
                if (g > 0 && g < n - 1 && importance[g - 1] - importance[g + 1] < 1000.0f)
                    block.vertexFade = FadeBetween(importance, g);
            }
        }

        if ((flags & kForwardLightUsesProbes) != 0 && object.lightProbeUsage == 1 && settings.probeContext != nullptr &&
            settings.probeContext->sampleProbes != nullptr)
        {
            SphericalHarmonicsL2 lighting;
            float occlusion = 1.0f;
            // The main light is passed along so the callback can report its occlusion, which later
            // scales that light's colour in the base pass.
            settings.probeContext->sampleProbes(settings.probeContext->userData, object, block.mainLight, lighting,
                                                occlusion);
            block.mainLightOcclusion = occlusion;
            block.ambient += lighting;
        }
    }

    block.pixelCount = static_cast<int32_t>(pixelLights.size());
    block.vertexCount = vertexCount;
    const size_t lightCount = pixelLights.size() + static_cast<size_t>(vertexCount);
    const size_t offset = blocks.size();
    // The header is followed by its light pointers, pixel lights first: two pixel and three vertex
    // lights add five pointers. The data address is read after the resize, since growing may move
    // the buffer. For the same reason callers get an offset, and a reference from
    // GetForwardLightBlock should not be held across another assignment.
    blocks.resize_uninitialized(offset + sizeof(ForwardLightBlock) + lightCount * sizeof(const ActiveLight*));
    std::memcpy(blocks.data() + offset, &block, sizeof block);
    const ActiveLight** lights = reinterpret_cast<const ActiveLight**>(blocks.data() + offset + sizeof block);
    for (size_t i = 0; i < pixelLights.size(); ++i)
        lights[i] = pixelLights[i];
    for (int i = 0; i < vertexCount; ++i)
        lights[pixelLights.size() + static_cast<size_t>(i)] = vertexLights[i];
    return offset;
}

void SetupForwardBaseLights(GfxDevice& device, const ForwardLightBlock& block, ShaderPassContext& pass,
                            const Texture* defaultSpotCookie, const Texture* defaultPointCookie)
{
    const ForwardLightParams& params = GetForwardLightParams();
    // A vertex-lit block can hold eight vertex lights, while the arrays below have room for four.
    const int vertexCount = std::min(block.vertexCount, kForwardMaxVertexLights);
    if (vertexCount > 0)
    {
        float posX[4] = {}, posY[4] = {}, posZ[4] = {};
        float atten[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int i = 0; i < kForwardMaxVertexLights; ++i)
        {
            // Unused slots are set to black so that colours from an earlier object do not leak in;
            // their positions stay 0 and their attenuation 1.
            if (i >= vertexCount)
            {
                SetVectorSlot(device, params.lightColor[i], Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
                continue;
            }
            const SharedLightData& light = *block.GetVertexLight(i)->lightData;
            float weight = 1.0f;
            // The test for slot 0 comes first, so a lone vertex light under a pixel fade takes 1 -
            // pixelFade and not vertexFade.
            if (i == 0 && block.pixelFade != 1.0f)
                weight = 1.0f - block.pixelFade;
            else if (i == vertexCount - 1)
                weight = block.vertexFade;
            const Vector3f position = light.GetWorldPosition();
            posX[i] = position.x;
            posY[i] = position.y;
            posZ[i] = position.z;
            // The shader receives the squared-distance factor ready-made: range 10 gives 25 / 100
            // = 0.25.
            atten[i] = 25.0f / (light.m_Range * light.m_Range);
            SetVectorSlot(device, params.lightColor[i], ColorToVector(light.m_RenderConstants.color * weight));
        }
        SetVectorSlot(device, params.fourLightPosX, Vector4f(posX));
        SetVectorSlot(device, params.fourLightPosY, Vector4f(posY));
        SetVectorSlot(device, params.fourLightPosZ, Vector4f(posZ));
        SetVectorSlot(device, params.fourLightAtten, Vector4f(atten));
        pass.keywords.Enable(kKeywordVertexLightOn);
    }
    else
        pass.keywords.Disable(kKeywordVertexLightOn);

    // Black colour and a zero vector switch the main light off. The return leaves the light
    // matrix, light-type keywords and cookie as they were.
    if (block.mainLight == nullptr)
    {
        SetVectorSlot(device, params.worldSpaceLightPos0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        SetVectorSlot(device, params.lightColor0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const SharedLightData& main = *block.mainLight->lightData;
    SetVectorSlot(device, params.worldSpaceLightPos0, Vector4f(-main.GetForwardAxis(), 0.0f));
    SetupLight(device, *block.mainLight, pass, defaultSpotCookie, defaultPointCookie, block.mainLightOcclusion);
}

void SetupForwardAddLight(GfxDevice& device, const ActiveLight& light, ShaderPassContext& pass,
                          const Texture* defaultSpotCookie, const Texture* defaultPointCookie, float fade)
{
    const SharedLightData& data = *light.lightData;
    // The w component tells the two cases apart: 0 for a direction towards the light, 1 for a
    // world position.
    const Vector4f position = data.m_Type == kLightDirectional ? Vector4f(-data.GetForwardAxis(), 0.0f)
                                                               : Vector4f(data.GetWorldPosition(), 1.0f);
    SetVectorSlot(device, GetForwardLightParams().worldSpaceLightPos0, position);
    SetupLight(device, light, pass, defaultSpotCookie, defaultPointCookie, fade);
}

// Unlike the base pass, positions and directions are moved into view space here, so the device's
// view matrix must be set before the call.
void SetupVertexLitLights(GfxDevice& device, int count, const ActiveLight* const* lights, ShaderPassContext& pass)
{
    const ForwardLightParams& params = GetForwardLightParams();
    const int n = std::clamp(count, 0, kVertexLitMaxLights);
    const Matrix4x4f& view = device.GetViewMatrix();
    bool anySpot = false;
    bool anyLocal = false;
    for (int i = 0; i < n; ++i)
    {
        const ActiveLight& active = *lights[i];
        const SharedLightData& light = *active.lightData;
        const LightRenderConstants& constants = light.m_RenderConstants;
        const ColorRGBAf& color = constants.color;
        SetVectorSlot(device, params.lightColor[i],
                      Vector4f(color.r * active.fade, color.g * active.fade, color.b * active.fade, 1.0f));
        if (light.m_Type == kLightDirectional)
        {
            // For a directional light the position constant is used as an axis, hence the rotation
            // without translation, the negation and w = 0.
            const Vector3f axis(constants.position.x, constants.position.y, constants.position.z);
            SetVectorSlot(device, params.lightPosition[i], Vector4f(-view.MultiplyVector3(axis), 0.0f));
        }
        else
        {
            SetVectorSlot(device, params.lightPosition[i],
                          Vector4f(view.MultiplyPoint3(light.GetWorldPosition()), 1.0f));
            anyLocal = true;
        }
        // Defaults for a light without a cone: no cosine lies below -1, so no direction falls
        // outside.
        float x = -1.0f;
        float y = 1.0f;
        if (constants.spotAngle > 0.0f)
        {
            anySpot = true;
            const Vector3f direction(constants.spotDirection.x, constants.spotDirection.y, constants.spotDirection.z);
            SetVectorSlot(device, params.spotDirection[i], Vector4f(-view.MultiplyVector3(direction), 0.0f));
            const float angle = constants.spotAngle * kForwardDegreesToRadians;
            const float cosHalf = std::cos(angle * 0.5f);
            const float cosQuarter = std::cos(angle * 0.25f);
            x = cosHalf;
            // Inverse of the span between the cosines of the half and quarter angles, so (cosine -
            // x) × y runs from 0 at the cone's edge to 1 at the quarter angle. A 60 degree spot
            // gives 0.866 and 0.966, hence about 10. The test guards against very small angles
            // whose cosines round to the same value.
            y = cosQuarter != cosHalf ? 1.0f / (cosQuarter - cosHalf) : 1.0f;
        }
        else
            SetVectorSlot(device, params.spotDirection[i], Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        SetVectorSlot(device, params.lightAtten[i],
                      Vector4f(x, y, constants.attenuationFactor, light.m_Range * light.m_Range));
    }
    // Blackens the slots past `n`, so that lights of an earlier draw do not stay visible.
    for (int i = n; i < kVertexLitMaxLights; ++i)
    {
        SetVectorSlot(device, params.lightColor[i], Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        SetVectorSlot(device, params.lightPosition[i], Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
    SetVectorSlot(device, params.vertexLightParams, Vector4f(static_cast<float>(n), 0.0f, 1.0f, 0.0f));
    for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
        pass.keywords.Disable(keyword);
    // One keyword has to serve the whole set, so the most demanding light decides: a single spot
    // light selects the spot variant for all, and directional lights alone select none.
    if (anySpot)
        pass.keywords.Enable(kKeywordSpot);
    else if (anyLocal)
        pass.keywords.Enable(kKeywordPoint);
}

void SetLightScissorRect(GfxDevice& device, const ActiveLight& light, bool stereo, const Rectf& viewport, bool noOffset)
{
    const int eye = stereo ? std::clamp(device.GetStereoEyeIndex(), 0, 1) : 0;
    const float* rect = light.screenRects[eye];
    // The stored rectangle is a fraction of the viewport: 0.25, 0.5, 0.5, 0.25 in an 800 × 600
    // viewport becomes x 200, y 300, width 400, height 150. The viewport's origin is added
    // afterwards unless `noOffset` is set.
    Rectf pixels(rect[0] * viewport.width, rect[1] * viewport.height, rect[2] * viewport.width,
                 rect[3] * viewport.height);
    if (!noOffset)
    {
        pixels.x += viewport.x;
        pixels.y += viewport.y;
    }
    // Rounds before the integer casts, which would otherwise cut fractions off towards zero.
    const Rectf rounded = RoundPixelRect(pixels);
    RectInt scissor;
    scissor.x = static_cast<int32_t>(rounded.x);
    scissor.y = static_cast<int32_t>(rounded.y);
    scissor.width = static_cast<int32_t>(rounded.width);
    scissor.height = static_cast<int32_t>(rounded.height);
    device.SetScissorRect(scissor);
}

// Counterpart of SetLightScissorRect, to be called before drawing that should not be confined to
// the light's rectangle.
void ClearLightScissor(GfxDevice& device)
{
    device.DisableScissor();
}

// The step of 1000 matches the threshold in AssignForwardLights, where neighbours that far apart
// are not cross-faded.
float GetLightImportanceBias(int32_t renderMode)
{
    switch (renderMode)
    {
    case kLightRenderModeImportant:
        return 1000.0f;
    case kLightRenderModeNotImportant:
        return -1000.0f;
    default:
        return 0.0f;
    }
}

// Same falloff as in AddLightToSH. Squared distance 25 and squared range 100 give 1 / 7.25, about
// 0.14; at the full range 1 / 26 remains, so the curve does not reach zero there. Squared ranges
// must be nonzero.
Vector4f ComputeLightAttenuation4(const Vector4f& squaredDistances, const Vector4f& squaredRanges)
{
    return Vector4f(1.0f / (1.0f + 25.0f * squaredDistances.x / squaredRanges.x),
                    1.0f / (1.0f + 25.0f * squaredDistances.y / squaredRanges.y),
                    1.0f / (1.0f + 25.0f * squaredDistances.z / squaredRanges.z),
                    1.0f / (1.0f + 25.0f * squaredDistances.w / squaredRanges.w));
}
