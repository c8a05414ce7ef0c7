/*
 * Describes the ambient environment to the light solver in two ways: as a hash that tells when it
 * has changed, and as six cube faces of linear floats. Both choose their path from the ambient
 * mode: a skybox that resolves to a material, the three-colour gradient, or a flat sky colour,
 * which also serves when the skybox is missing. A skybox is really drawn on the device and read
 * back face by face, while the other modes are filled in on the CPU. What changes the faces should
 * also reach the hash, so the two paths need to be kept in step.
 */
#include "Runtime/GI/Enlighten/GIEnvironmentUpdates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GI/Enlighten/GILightUpdates.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr uint32_t kEnvironmentHashTag = 0x0C02D526u;

// Alpha passes through unconverted, since only the colour channels are gamma encoded.
ColorRGBAf Linear(const ColorRGBAf& colour)
{
    return ColorRGBAf(GammaToLinearSpace(colour.r), GammaToLinearSpace(colour.g), GammaToLinearSpace(colour.b),
                      colour.a);
}

// The running pair serves as seed and receives the result, so each call depends on those before
// it. Changing the order of the calls changes the final hash.
void Chain(const void* data, size_t length, uint64_t& first, uint64_t& second)
{
    SpookyHash::Hash128(data, length, &first, &second);
}

// A 16-byte piece: the colours hashed on their own, from seeds 0, 0.
void ChainColours(const ColorRGBAf* colours, int count, uint64_t& first, uint64_t& second)
{
    uint64_t a = 0;
    uint64_t b = 0;
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBAf linear = Linear(colours[i]);
        Chain(&linear, sizeof(linear), a, b);
    }
    // The colours' own hash is folded in as one 16-byte block, which is not the same as chaining
    // the colours straight into the caller's pair.
    const uint64_t piece[2] = {a, b};
    Chain(piece, sizeof(piece), first, second);
}

Hash128 ToHash(uint64_t first, uint64_t second)
{
    Hash128 hash;
    std::memcpy(hash.bytes, &first, 8);
    std::memcpy(hash.bytes + 8, &second, 8);
    return hash;
}

// Two 64-bit words without padding, so an array of records can be hashed as plain bytes.
struct PropertyRecord
{
    uint64_t first = 0;
    uint64_t second = 0;
};

// The property's name text, then its value, hashed from seeds 0, 0.
template <typename Value> PropertyRecord HashProperty(FastPropertyName name, const Value* value, size_t length)
{
    PropertyRecord record;
    const char* text = name.GetName();
    // A name without text adds zero bytes instead of being measured with strlen.
    Chain(text, text != nullptr ? std::strlen(text) : 0, record.first, record.second);
    Chain(value, length, record.first, record.second);
    return record;
}

const Material* ResolveSkybox(const RenderSettings& settings)
{
    return settings.m_SkyboxMaterial != 0 ? PPtr<Material>(settings.m_SkyboxMaterial).Resolve() : nullptr;
}

void FillFace(float* texels, int32_t resolution, const float value[4])
{
    for (int32_t i = 0; i < resolution * resolution; ++i)
        std::memcpy(texels + static_cast<size_t>(i) * 4, value, 4 * sizeof(float));
}

// A colour as an 8-bit image would hold it, converted to linear with the gamma flag set; alpha 1.
void FaceValueFrom8Bit(const ColorRGBAf& colour, float value[4])
{
    const float channels[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
    {
        // Values outside 0 to 1 are clamped first, as an 8-bit channel cannot hold them.
        const float clamped = channels[i] < 0.0f ? 0.0f : (channels[i] > 1.0f ? 1.0f : channels[i]);
        // 0.5 becomes 127.5, rounds to 128 and is read as 128 / 255, about 0.502, before it is
        // made linear.
        value[i] = GammaToLinearSpace(std::round(clamped * 255.0f) / 255.0f);
    }
    value[3] = 1.0f;
}
// The skybox faces in the order of the sky cube's passes (+Z, -Z, +X, -X, +Y, -Y) for the cube faces +X … -Z.
constexpr int kSkyPassOfCubeFace[6] = {2, 3, 4, 5, 0, 1};

// The intensity is applied to the gamma-encoded value, so it does not scale light linearly: a
// linear 1.0 at intensity 0.5 becomes 0.5 in gamma space and about 0.21 in linear space. At
// intensity 1 a linear input comes back unchanged.
float FaceChannel(float value, float intensity, bool gamma)
{
    return GammaToLinearSpace(gamma ? intensity * value : intensity * LinearToGammaSpace(value));
}

// A read-back face (8-bit or float ARGB) into four linear floats per texel, alpha 1.
void ConvertFace(const uint8_t* image, bool floats, int32_t resolution, float intensity, bool gamma, float* texels)
{
    for (int32_t i = 0; i < resolution * resolution; ++i)
    {
        float rgb[3];
        // Texels are in A, R, G, B order. A float texel takes 16 bytes, and skipping one float
        // passes over alpha; in the 8-bit case the + 1 does the same.
        if (floats)
            std::memcpy(rgb, image + static_cast<size_t>(i) * 16 + sizeof(float), sizeof(rgb));
        else
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<float>(image[static_cast<size_t>(i) * 4 + static_cast<size_t>(c) + 1]) / 255.0f;
        float* out = texels + static_cast<size_t>(i) * 4;
        for (int c = 0; c < 3; ++c)
            out[c] = FaceChannel(rgb[c], intensity, gamma);
        out[3] = 1.0f;
    }
}

// The skybox drawn into each cube face from the origin and read back; false when the device cannot draw.
bool RenderSkyboxCube(const RenderSettings& settings, Material& skybox, int32_t resolution, float* texels)
{
    if (!IsGfxDeviceCreated() || resolution <= 0)
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        // If the device did not enter the frame there is nothing to end, so this path returns
        // without EndFrame.
        if (!device.IsInsideFrame())
            return false;
    }
    // Half floats keep sky values above 1, which an 8-bit target would cut off. The 8-bit format
    // is the fallback.
    const bool half = GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf];
    RenderTexture* target = GetRenderTexturePool().GetTemporary(resolution, resolution, 16,
                                                                half ? kRTFormatARGBHalf : kRTFormatARGB32, 0, 0, 0, 1);
    if (target == nullptr)
    {
        // Only a frame opened here is closed, on this early return as at the end.
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    // Follows the format asked for at readback and not that of the target: a half target is read
    // as four full floats, hence 16 bytes and not 8.
    const size_t texelBytes = half ? 16 : 4;
    dynamic_array<uint8_t> image(kMemTempAlloc);
    image.resize_initialized(static_cast<size_t>(resolution) * static_cast<size_t>(resolution) * texelBytes, 0);
    // Tells ConvertFace whether the values read back are already gamma encoded. Either an sRGB
    // target or colour space 0 is enough.
    const bool gamma = target->GetSRGBReadWrite() || GetActiveColorSpace() == 0;
    const Shader* shader = skybox.GetShader();
    // Faces are drawn singly only when the shader has one pass for each side and none of them is
    // lit; any other sky is drawn as a sphere.
    const bool sixSided = skybox.GetPassCount() == kSkyboxFaceCount && shader != nullptr && !shader->HasLitPasses();
    const size_t faceFloats = static_cast<size_t>(resolution) * static_cast<size_t>(resolution) * 4;
    {
        const DeviceMatricesState matrices(device);
        RenderTexture* previous = RenderTexture::GetActive();
        RenderTexture::SetActive(target);
        device.SetUserBackfaceMode(true);
        Matrix4x4f projection;
        // A 90 degree field of view with aspect 1 covers exactly one cube face, so the six views
        // meet without gaps or overlap.
        projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
        device.SetProjectionMatrix(projection);
        device.SetWorldMatrix(Matrix4x4f::identity);
        const Vector3f sun = GetSkyboxSunDirection(settings);
        int lightPosition = -1;
        int lightColor = -1;
        // A parameter is set only if the device layer knows its name; otherwise the index stays -1
        // and must not be used. The w of 0 marks a directional light.
        if (FindBuiltinVectorParam("_WorldSpaceLightPos0", &lightPosition))
            device.SetBuiltinVector(lightPosition, Vector4f(sun.x, sun.y, sun.z, 0.0f));
        // The light's colour is set to black, so a sky shader that multiplies by it adds no
        // sunlight of its own.
        if (FindBuiltinVectorParam("_LightColor0", &lightColor))
            device.SetBuiltinVector(lightColor, Vector4f(0, 0, 0, 0));
        const ColorRGBAf black(0, 0, 0, 0);
        for (int face = 0; face < 6; ++face)
        {
            const float* basis = kCubemapFaceBases[face];
            Matrix4x4f view;
            view.SetBasisTransposed(Vector3f(basis[0], basis[1], basis[2]), Vector3f(basis[3], basis[4], basis[5]),
                                    Vector3f(basis[6], basis[7], basis[8]));
            device.SetViewMatrix(view);
            // All six faces share one target, so colour and depth of the face before must be
            // cleared.
            device.Clear(7, &black, 1.0f, 0);
            if (sixSided)
                DrawSkyboxCubeFace(skybox, kSkyPassOfCubeFace[face]);
            else
                DrawSkyboxSphere(skybox);
            ImageReference view32(resolution, resolution, resolution * static_cast<int>(texelBytes),
                                  half ? kTexFormatARGBFloat : kTexFormatARGB32, image.data());
            device.ReadbackImage(view32, 0, 0, resolution, resolution, 0, 0);
            // The devices read back the bottom row first; the kit's faces start at the top.
            FlipImageY(view32);
            ConvertFace(image.data(), half, resolution, settings.m_AmbientIntensity, gamma,
                        texels + faceFloats * static_cast<size_t>(face));
        }
        device.SetUserBackfaceMode(false);
        RenderTexture::SetActive(previous);
    }
    GetRenderTexturePool().ReleaseTemporary(target);
    if (beganFrame)
        device.EndFrame();
    return true;
}
} // namespace

Hash128 GetEnvironmentHash()
{
    LightmapSettings* lightmaps = GetLightmapSettings();
    const RenderSettings* render = GetRenderSettingsPtr();
    // An all-zero hash stands for no real-time environment: settings are missing or the lighting
    // is not real-time.
    if (lightmaps == nullptr || render == nullptr || !lightmaps->GetGISettings().IsEnvironmentLightingRealtime())
        return Hash128();
    return HashEnvironment(*render);
}

Vector3f GetSkyboxSunDirection(const RenderSettings& settings)
{
    const Light* sun = settings.m_Sun != 0 ? PPtr<Light>(settings.m_Sun).Resolve() : nullptr;
    if (sun == nullptr)
        return Vector3f(0.0f, 0.0f, -1.0f);
    // The world matrix's third column is the light's forward axis.
    const float* m = sun->GetLightData().m_LightToWorld.m_Data;
    // Negated, because the forward axis points the way the light shines and the result must point
    // towards the light. A light shining along (0, -1, 0) gives (0, 1, 0).
    return Vector3f(-m[8], -m[9], -m[10]);
}

Hash128 HashMaterialProperties(const Material* material)
{
    if (material == nullptr)
        return Hash128();
    const VantoPropertySheet& sheet = material->GetSavedProperties();
    dynamic_array<PropertyRecord> records(kMemTempAlloc);
    for (const auto& [name, texture] : sheet.m_TexEnvs)
    {
        // The first 16 bytes of the entry, its scale and offset, as two 8-byte pieces.
        PropertyRecord record;
        // Only the name, scale and offset enter the record. The name's text is used because
        // property ids differ between runs.
        const char* text = name.GetName();
        Chain(text, text != nullptr ? std::strlen(text) : 0, record.first, record.second);
        Chain(&texture.m_Scale, 8, record.first, record.second);
        Chain(&texture.m_Offset, 8, record.first, record.second);
        records.push_back(record);
    }
    for (const auto& [name, value] : sheet.m_Floats)
        records.push_back(HashProperty(name, &value, sizeof(value)));
    for (const auto& [name, colour] : sheet.m_Colors)
        records.push_back(HashProperty(name, &colour, sizeof(colour)));
    // In hash order, so that the maps' order of property ids (which differs between runs) does not count.
    std::sort(records.begin(), records.end(),
              [](const PropertyRecord& a, const PropertyRecord& b)
              { return a.first != b.first ? a.first < b.first : a.second < b.second; });
    uint64_t first = 0;
    uint64_t second = 0;
    Chain(records.data(), records.size() * sizeof(PropertyRecord), first, second);
    // Flags and keywords follow the sorted properties, so a change of either alters the hash even
    // when no property value has changed.
    const uint32_t flags = material->GetLightmapFlags();
    Chain(&flags, sizeof(flags), first, second);
    const EngineString& keywords = material->GetShaderKeywordsString();
    Chain(keywords.c_str(), keywords.size(), first, second);
    return ToHash(first, second);
}

void HashSkybox(const RenderSettings& settings, const Material& skybox, uint64_t& first, uint64_t& second)
{
    const Vector3f sun = GetSkyboxSunDirection(settings);
    const float direction[3] = {sun.x, sun.y, sun.z};
    const Hash128 quantised = HashDirectionQuantized(direction);
    const Hash128 material = HashMaterialProperties(&skybox);
    PropertyRecord piece;
    std::memcpy(&piece.first, material.bytes, 8);
    std::memcpy(&piece.second, material.bytes + 8, 8);
    // The material's hash is the seed for the sun direction, which ties the two into one 16-byte
    // piece before it joins the running hash.
    Chain(quantised.bytes, sizeof(quantised.bytes), piece.first, piece.second);
    Chain(&piece, sizeof(piece), first, second);
    // The intensity is hashed only for a skybox, matching RenderEnvironmentCube, where it scales
    // only the rendered sky.
    Chain(&settings.m_AmbientIntensity, sizeof(settings.m_AmbientIntensity), first, second);
}

Hash128 HashEnvironment(const RenderSettings& settings)
{
    uint64_t first = 0;
    uint64_t second = 0;
    // A skybox mode whose material does not resolve gives null here and falls through to the flat
    // colour, just as the rendering does.
    const Material* skybox = settings.m_AmbientMode == kAmbientSkybox ? ResolveSkybox(settings) : nullptr;
    if (skybox != nullptr)
        HashSkybox(settings, *skybox, first, second);
    else if (settings.m_AmbientMode == kAmbientTrilight)
    {
        const ColorRGBAf colours[3] = {settings.m_AmbientSkyColor, settings.m_AmbientEquatorColor,
                                       settings.m_AmbientGroundColor};
        ChainColours(colours, 3, first, second);
    }
    else
    {
        const ColorRGBAf& sky = settings.m_AmbientSkyColor;
        // A black sky adds no colour piece, whatever its alpha; the mode and the tag below still
        // make the hash depend on the settings.
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
            ChainColours(&sky, 1, first, second);
    }
    // Mixing in the mode keeps two modes with the same colours apart.
    Chain(&settings.m_AmbientMode, sizeof(settings.m_AmbientMode), first, second);
    Chain(&kEnvironmentHashTag, sizeof(kEnvironmentHashTag), first, second);
    return ToHash(first, second);
}

bool RenderEnvironmentCube(const RenderSettings& settings, int32_t resolution, float* texels)
{
    // Floats in one face, which is the step between faces. The caller provides six times this
    // many.
    const size_t face = static_cast<size_t>(resolution) * static_cast<size_t>(resolution) * 4;
    if (settings.m_AmbientMode == kAmbientSkybox)
    {
        // Once a material is found, the result of the drawing is final: a device that cannot draw
        // gives false and not the flat colour.
        if (const Material* skybox = ResolveSkybox(settings))
            return RenderSkyboxCube(settings, const_cast<Material&>(*skybox), resolution, texels);
    }
    if (settings.m_AmbientMode == kAmbientTrilight)
    {
        float equator[4];
        float sky[4];
        float ground[4];
        FaceValueFrom8Bit(settings.m_AmbientEquatorColor, equator);
        FaceValueFrom8Bit(settings.m_AmbientSkyColor, sky);
        FaceValueFrom8Bit(settings.m_AmbientGroundColor, ground);
        // In the order +X, -X, +Y, -Y, +Z, -Z: the four sides take the equator colour, the top the
        // sky and the bottom the ground.
        const float* faces[6] = {equator, equator, sky, ground, equator, equator};
        for (int i = 0; i < 6; ++i)
            FillFace(texels + face * static_cast<size_t>(i), resolution, faces[i]);
        return true;
    }
    // Unlike the gradient, the flat colour is neither clamped nor rounded to 8 bits, so channels
    // above 1 survive, and alpha is the colour's own instead of 1.
    const ColorRGBAf linear = Linear(settings.m_AmbientSkyColor);
    const float value[4] = {linear.r, linear.g, linear.b, linear.a};
    for (int i = 0; i < 6; ++i)
        FillFace(texels + face * static_cast<size_t>(i), resolution, value);
    return true;
}
