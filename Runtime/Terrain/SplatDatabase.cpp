/*
 * Stores a terrain's texture layers, turns its alphamaps into per-layer weights, and bakes both
 * into a base map and a smaller specular map. AwakeFromLoad creates absent alphamaps first,
 * because the bake reads its weights from them. RegenerateBaseMap can run off the main thread; it
 * then leaves the generated textures with instance ID 0, and a later AwakeFromLoad or
 * RegisterBaseMaps on the main thread registers them. GetAlphamapWeights may change
 * m_AlphamapResolution, so the bake reads that field for indexing only after the call.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Terrain/TerrainData.h"

// Writer and reader run this same sequence, so the order of the calls fixes the order of the
// fields for both. Moving, adding or renaming a field here changes the stored layout.
template <typename TransferFunction> void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize");
    transfer.Transfer(tileOffset, "tileOffset");
    transfer.Transfer(specularMetallic, "specularMetallic");
    transfer.Transfer(smoothness, "smoothness");
}

template <typename TransferFunction> void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(m_Splats, "m_Splats");
    transfer.TransferSTLStyleArray(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_MaterialRequiresMetallic, "m_MaterialRequiresMetallic");
    transfer.Transfer(m_MaterialRequiresSmoothness, "m_MaterialRequiresSmoothness");
    // The two bools before it need not end on an aligned position, so alignment is asked for once,
    // after the last field.
    transfer.Align();
}

// The template body lives in this source file, so other files can link only against the
// instantiations listed here. A new transfer type needs its own line.
template void SplatDatabase::Transfer(StreamWriter&);
template void SplatDatabase::Transfer(StreamReader&);
template void SplatDatabase::Transfer(ReferenceRemapper&);
template void SplatDatabase::Transfer(SwappedStreamReader&);
template void SplatDatabase::Transfer(TypeTreeSafeReader&);
template void SplatDatabase::Transfer(TypeTreeGenerator&);

// ---- Runtime: alphamaps, weights and the generated base maps ----

namespace
{
constexpr int kFormatRGBA32 = 4; // bytes R, G, B, A
constexpr int kFormatARGB32 = 5; // bytes A, R, G, B
// Clamping stops filtered samples at one edge from picking up colour from the opposite edge;
// alphamaps and both generated maps use it.
constexpr int kWrapClamp = 1;
// Hidden, not saved and not editable: generated for the terrain, never part of a scene.
constexpr uint32_t kGeneratedHideFlags = 61;

// A 16.16 fixed-point value of a real number, held in the range the masks can cover.
uint32_t ToFixed(double value)
{
    // Multiplying by 65536 puts the whole part in the upper 16 bits: 0.75 becomes 49152 and 2.5
    // becomes 163840.
    value = std::floor(value * 65536.0);
    // The negated comparison also catches NaN, which a plain "value <= 0" would let through to the
    // cast.
    if (!(value > 0.0))
        return 0;
    // A double beyond the target range, infinity included, has no defined conversion to uint32_t,
    // so it is capped first.
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// One layer read from a mip level near one texel per base-map pixel, stepped in 16.16 fixed point.
struct LayerSampler
{
    dynamic_array<ColorRGBA32> pixels{kMemTempAlloc};
    int width = 1;
    // A mask is the level size times 65536, minus one. With a width of 4 it is 0x3FFFF, so
    // position 0x40000 wraps to 0. ANDing can never give more than the mask, which keeps the
    // column or row inside the level. The zero defaults pin a sampler to texel 0.
    uint32_t xStep = 0, zStep = 0, xMask = 0, zMask = 0, xStart = 0, xPosition = 0, zPosition = 0;

    const ColorRGBA32& Texel() const
    {
        // Only the whole parts pick the texel, so sampling is nearest-texel without filtering: x
        // position 0x28000, which is 2.5, reads column 2.
        return pixels[static_cast<size_t>(zPosition >> 16) * width + (xPosition >> 16)];
    }
};

// An existing texture of the right size, format and mip maps is kept; any other is made so.
bool PrepareGenerated(Texture2D*& texture, int size)
{
    if (texture != nullptr)
    {
        if (texture->GetDataWidth() == size && texture->GetDataHeight() == size &&
            texture->GetTextureFormat() == kFormatRGBA32 && texture->HasMipMap())
            return true;
        return texture->Resize(size, size, kFormatRGBA32, true);
    }
    // No instance ID is assigned here. AwakeFromLoad and RegisterBaseMaps take ID 0 to mean
    // generated but not yet registered.
    auto* created = VANTO_NEW(Texture2D, kMemTexture)(kMemTexture);
    created->CacheTypeIndex();
    created->Reset();
    if (!created->InitTexture(size, size, kFormatRGBA32, Texture2D::kMipMaps, 1))
    {
        // The caller's pointer has not been set yet, so after a failure it stays null and the next
        // bake tries again.
        VantoDelete(created, kMemTexture);
        return false;
    }
    texture = created;
    return true;
}

// A registered texture has to leave through the object system, while one still at ID 0 is freed
// directly with the label it was allocated under. The pointer is nulled afterwards, so repeated
// clean-up, such as DestroyBaseMaps followed by the destructor, does nothing the second time.
void DestroyGenerated(Texture2D*& texture)
{
    if (texture == nullptr)
        return;
    if (texture->GetInstanceID() != 0)
        DestroyAndFreeObject(texture);
    else
        VantoDelete(texture, kMemTexture);
    texture = nullptr;
}

// Weighted sum in integers, each product shifted by 8 and truncated. Full weight therefore loses
// one step: 255 * 255 >> 8 is 254. A 128/127 split of two 255 channels gives 127 + 126 = 253.
// Weights that add up to more than 255 can push a sum past a byte, hence the cap at 255.
ColorRGBA32 ByteBlend(const ColorRGBA32* colors, const uint8_t* weights, size_t layers)
{
    uint32_t sum[4] = {};
    for (size_t k = 0; k < layers; ++k)
    {
        const uint32_t w = weights[k];
        sum[0] += (colors[k].r * w) >> 8;
        sum[1] += (colors[k].g * w) >> 8;
        sum[2] += (colors[k].b * w) >> 8;
        sum[3] += (colors[k].a * w) >> 8;
    }
    return ColorRGBA32(static_cast<uint8_t>(std::min(sum[0], 255u)), static_cast<uint8_t>(std::min(sum[1], 255u)),
                       static_cast<uint8_t>(std::min(sum[2], 255u)), static_cast<uint8_t>(std::min(sum[3], 255u)));
}

void Report(const char* message, int mode, int32_t instanceID)
{
    ReportLogMessage(message, 0, "", 0, mode, instanceID, 0, 0);
}

void Report(const EngineString& message, int mode, int32_t instanceID)
{
    Report(message.c_str(), mode, instanceID);
}

// Takes a weighted sum of squared channels back to a byte. The root is capped at 1 before scaling
// so the cast stays in range, and a sum of 0.5 gives 0.7071 * 255, truncated to 180.
uint8_t SquaredChannel(float sum)
{
    return sum > 0.0f ? static_cast<uint8_t>(std::min(std::sqrt(sum), 1.0f) * 255.0f) : 0;
}
} // namespace

// The two generated textures are held by raw pointers that this object owns, so they must be
// released here.
SplatDatabase::~SplatDatabase()
{
    DestroyBaseMaps();
}

void SplatDatabase::ResetStoredFields()
{
    m_Splats.clear();
    m_AlphaTextures.clear();
    m_AlphamapResolution = 512;
    m_BaseMapResolution = 512;
    // This differs from the active colour space, so the next GetBaseMap call bakes again.
    m_ColorSpace = -1;
    m_MaterialRequiresMetallic = true;
    m_MaterialRequiresSmoothness = true;
    m_BaseMapDirty = false;
}

Texture2D* SplatDatabase::ResolveTexture(const PPtr<Texture2D>& texture, bool offMainThread) const
{
    if (!offMainThread)
        return texture.Resolve();
    Object* object = InstanceIDToObjectThreadSafe(texture.GetInstanceID(), true);
    // The lookup returns a plain Object, so the type is checked before the downcast; an ID that
    // belongs to another kind of object counts as missing.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Texture2D) ? static_cast<Texture2D*>(object) : nullptr;
}

void SplatDatabase::AwakeFromLoad()
{
    CreateMissingAlphamaps();
    // A base map with ID 0 was already baked off the main thread and needs only registering. A
    // null one means no bake has succeeded yet, for instance because a reference did not resolve
    // there, and a registered one may be stale after a reload; both are baked in full.
    if (m_BaseMap == nullptr || m_BaseMap->GetInstanceID() != 0)
        RegenerateBaseMap(false);
    else
        RegisterBaseMaps();
}

void SplatDatabase::CreateMissingAlphamaps()
{
    // Four layers share one alphamap, rounded up: five layers need (5 + 3) / 4 = 2. Alphamaps
    // beyond this number are left alone.
    const size_t needed = static_cast<size_t>(GetAlphamapCount());
    // A list shorter than the layers need gets its missing slots first; they are filled below.
    while (m_AlphaTextures.size() < needed)
        m_AlphaTextures.push_back(PPtr<Texture2D>());
    for (size_t i = 0; i < needed; ++i)
    {
        if (m_AlphaTextures[i].Resolve() != nullptr)
            continue;
        // Red of alphamap 0 is layer 0, so a new terrain shows its first layer everywhere instead
        // of having no weight at all.
        const ColorRGBAf fill = i == 0 ? ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f) : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        Texture2D* alphamap = CreateAlphamap(fill);
        m_AlphaTextures[i] = PPtr<Texture2D>(alphamap != nullptr ? alphamap->GetInstanceID() : 0);
        // The weights changed, but nothing is baked here; the flag leaves that to a later pass.
        m_BaseMapDirty = true;
    }
}

Texture2D* SplatDatabase::CreateAlphamap(const ColorRGBAf& color)
{
    auto* texture =
        static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTexture)(kMemTexture)));
    texture->Reset();
    // FillTextureWithColor writes four bytes per pixel with alpha first, so the ARGB format has to
    // be set before it is called.
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kFormatARGB32, true);
    texture->SetWrapMode(kWrapClamp);
    FillTextureWithColor(*texture, color);
    // The number is the list's length, not the slot. CreateMissingAlphamaps grows the list before
    // filling it, so the two maps made for five layers are both named "SplatAlpha 2".
    texture->SetName(Format("SplatAlpha %u", static_cast<unsigned>(m_AlphaTextures.size())).c_str());
    return texture;
}

void FillTextureWithColor(Texture2D& texture, const ColorRGBAf& color)
{
    ImageReference image;
    if (!texture.GetWritableImageReference(image, 0, 0))
    {
        Report("Unable to retrieve image reference", kLogModeError, 0);
        return;
    }
    const ColorRGBA32 c(color);
    // The bytes are laid out as A, R, G, B, so the texture must use that four-byte format. Rows
    // are fetched through GetRowPtr instead of being assumed contiguous.
    const uint8_t argb[4] = {c.a, c.r, c.g, c.b};
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = 0; x < image.GetWidth(); ++x)
            std::memcpy(row + 4 * x, argb, 4);
    }
    texture.RebuildMipMapsAndUpload();
}

// Checks just the slots in the list, so an empty list counts as available.
bool SplatDatabase::AllAlphamapsAvailable(bool offMainThread) const
{
    for (const PPtr<Texture2D>& alphamap : m_AlphaTextures)
        if (ResolveTexture(alphamap, offMainThread) == nullptr)
            return false;
    return true;
}

// Lets the off-thread bake decide up front whether it can finish. Normal maps are not checked
// because the bake does not read them.
bool SplatDatabase::AllTexturesAvailable() const
{
    for (const SplatPrototype& splat : m_Splats)
        if (ResolveTexture(splat.texture, true) == nullptr)
            return false;
    return AllAlphamapsAvailable(true);
}

// Works in two passes: the first compares sizes and may correct m_AlphamapResolution, the second
// copies channels into the interleaved array. The array's size depends on the corrected value, so
// the passes cannot be merged.
void SplatDatabase::GetAlphamapWeights(dynamic_array<uint8_t>& weights, bool offMainThread)
{
    const int32_t owner = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        const Texture2D* alphamap = ResolveTexture(m_AlphaTextures[i], offMainThread);
        if (alphamap == nullptr)
        {
            Report(Format("splatdatabase alphamap %d is null", static_cast<int>(i)), kLogModeError, owner);
            continue;
        }
        if (alphamap->GetDataWidth() == m_AlphamapResolution)
            continue;
        if (i == 0)
        {
            Report(Format("splatdatabase alphamap %d texture size doesn't match alphamap resolution "
                          "setting: please resave the terrain asset.",
                          0),
                   kLogModeWarning, owner);
            // Alphamap 0 decides the resolution and later maps are compared with it. With a stored
            // value of 8 and a first map of 4, an 8-wide second map becomes the one that does not
            // match.
            m_AlphamapResolution = alphamap->GetDataWidth();
        }
        else
            Report(Format("splatdatabase alphamap %d texture size doesn't match to other alphamap textures.",
                          static_cast<int>(i)),
                   kLogModeError, owner);
    }
    const size_t layers = m_Splats.size();
    const size_t resolution = static_cast<size_t>(std::max(m_AlphamapResolution, 0));
    const size_t texels = resolution * resolution;
    // Zero filling matters: layers whose alphamap cannot be read are skipped below and must weigh
    // nothing.
    weights.resize_initialized(texels * layers, 0);
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    for (size_t i = 0; i * 4 < layers; ++i)
    {
        // The last alphamap may be partly used: with nine layers, alphamap 2 supplies one channel.
        const size_t channels = std::min<size_t>(layers - 4 * i, 4);
        const Texture2D* alphamap =
            i < m_AlphaTextures.size() ? ResolveTexture(m_AlphaTextures[i], offMainThread) : nullptr;
        // Both sides must equal the resolution, since the pixel buffer holds exactly that many
        // texels. An alphamap already reported as null fails here too and is reported a second
        // time as invalid.
        bool read = alphamap != nullptr && static_cast<size_t>(alphamap->GetDataWidth()) == resolution &&
                    static_cast<size_t>(alphamap->GetDataHeight()) == resolution;
        if (read)
        {
            pixels.resize_uninitialized(texels);
            read = alphamap->GetPixels32(0, pixels.data(), static_cast<int>(texels));
        }
        if (!read)
        {
            Report(Format("splatdatabase alphamap %d is invalid", static_cast<int>(i)), kLogModeError, owner);
            continue;
        }
        for (size_t t = 0; t < texels; ++t)
        {
            const uint8_t rgba[4] = {pixels[t].r, pixels[t].g, pixels[t].b, pixels[t].a};
            // Layer 5 comes from alphamap 1, channel G, and lands at weights[t * layers + 5].
            for (size_t c = 0; c < channels; ++c)
                weights[t * layers + 4 * i + c] = rgba[c];
        }
    }
}

void SplatDatabase::RegenerateBaseMap(bool offMainThread)
{
    // Off the main thread an unresolved reference ends the bake silently, before any texture is
    // created. AwakeFromLoad then finds no base map and bakes on the main thread, where missing
    // layers are reported.
    if (offMainThread && !AllTexturesAvailable())
        return;
    const int32_t owner = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    const int baseSize = std::max(m_BaseMapResolution, 1);
    const int specularSize = std::max(std::min(m_AlphamapResolution, baseSize / 4), 1);
    // Returning here leaves m_ColorSpace and m_BaseMapDirty as they were, so the bake still counts
    // as due.
    if (!PrepareGenerated(m_BaseMap, baseSize) || !PrepareGenerated(m_BaseSpecularMap, specularSize))
    {
        Report("Unable to create base map", kLogModeError, owner);
        return;
    }

    const size_t layers = m_Splats.size();
    Vector3f terrainSize(1.0f, 1.0f, 1.0f);
    if (m_Owner != nullptr)
    {
        const Heightmap& heightmap = m_Owner->GetHeightmap();
        // N height samples span N - 1 cells: 33 samples at scale 2 cover 64 units. Without an
        // owner the terrain counts as 1 x 1.
        terrainSize = Vector3f(heightmap.m_Scale.x * static_cast<float>(heightmap.m_Width - 1), 0.0f,
                               heightmap.m_Scale.z * static_cast<float>(heightmap.m_Height - 1));
    }
    std::vector<LayerSampler> samplers(layers);
    bool anySRGB = false;
    for (size_t k = 0; k < layers; ++k)
    {
        const SplatPrototype& splat = m_Splats[k];
        LayerSampler& sampler = samplers[k];
        const Texture2D* texture = ResolveTexture(splat.texture, offMainThread);
        if (texture == nullptr)
        {
            Report(Format("TerrainData is missing splat texture %d.", static_cast<int>(k)), kLogModeError, owner);
            // One white texel with steps and masks left at zero makes the layer sample white at
            // every pixel, so the bake goes on without a special case.
            sampler.pixels.push_back(ColorRGBA32(255, 255, 255, 255));
            continue;
        }
        anySRGB = anySRGB || texture->GetStoredColorSpace() != 0;
        const double tilesX = terrainSize.x / splat.tileSize.x;
        const double tilesZ = terrainSize.z / splat.tileSize.y;
        const int width = texture->GetDataWidth();
        const int height = texture->GetDataHeight();
        const int mip = SelectSplatMipLevel(width, height, baseSize, tilesX, tilesZ, texture->CountMipmaps());
        const int sizeClass = GetTextureFormatSizeClass(texture->GetTextureFormat());
        // The level is held to at least the format's size class and at least 1: width 16 at mip 3
        // with size class 4 gives max(2, 4) = 4.
        const int levelWidth = std::max(width >> mip, std::max(sizeClass, 1));
        const int levelHeight = std::max(height >> mip, std::max(sizeClass, 1));
        sampler.width = levelWidth;
        sampler.pixels.resize_initialized(static_cast<size_t>(levelWidth) * levelHeight, ColorRGBA32());
        if (!texture->GetPixels32(mip, sampler.pixels.data(), static_cast<int>(sampler.pixels.size())))
        {
            // Whatever a failed read left behind is overwritten, so the layer blends as the
            // default colour.
            std::fill(sampler.pixels.begin(), sampler.pixels.end(), ColorRGBA32());
            Report("Failed to get pixels of splat texture", kLogModeError, owner);
        }
        // Base-map alpha carries smoothness. A texture with its own alpha keeps it; otherwise the
        // layer's value fills the channel, 0.5 becoming 127.
        if (m_MaterialRequiresSmoothness && !TextureFormatHasAlpha(texture->GetTextureFormat()))
        {
            const auto alpha = static_cast<uint8_t>(std::clamp(splat.smoothness, 0.0f, 1.0f) * 255.0f);
            for (ColorRGBA32& pixel : sampler.pixels)
                pixel.a = alpha;
        }
        // Texels advanced per base-map pixel: 4 tiles of a 128-texel level over 512 pixels step
        // exactly 1.0, or 65536.
        sampler.xStep = ToFixed(tilesX * levelWidth / baseSize);
        sampler.zStep = ToFixed(tilesZ * levelHeight / baseSize);
        sampler.xMask = static_cast<uint32_t>(levelWidth) * 65536u - 1u;
        sampler.zMask = static_cast<uint32_t>(levelHeight) * 65536u - 1u;
        sampler.xStart = ToFixed(static_cast<double>(splat.tileOffset.x) / splat.tileSize.x * levelWidth);
        // The half step moves sampling to pixel centres. It is added once here because z runs on
        // through the whole image, whereas x gets its half step at the start of each row.
        sampler.zPosition =
            (ToFixed(static_cast<double>(splat.tileOffset.y) / splat.tileSize.y * levelHeight) + sampler.zStep / 2) &
            sampler.zMask;
    }
    const bool squared = anySRGB && GetActiveColorSpace() == 1;
    m_BaseMap->SetStoredColorSpaceNoDirty(anySRGB ? 1 : 0);

    dynamic_array<uint8_t> weights(kMemTempAlloc);
    GetAlphamapWeights(weights, offMainThread);
    // Read only now, because GetAlphamapWeights may have changed the resolution; an earlier copy
    // would give weightsAt the wrong row stride.
    const uint64_t alphamapResolution = static_cast<uint64_t>(std::max(m_AlphamapResolution, 1));
    // With 8 alphamap texels over 16 pixels the step is 32768, half a texel, so pixel 12 reads
    // column 6. The division rounds down, which keeps the last pixel inside the alphamap.
    const uint64_t alphamapStep = (alphamapResolution << 16) / static_cast<uint64_t>(baseSize);
    const auto weightsAt = [&](uint64_t column, uint64_t row)
    { return weights.data() + (row * alphamapResolution + column) * layers; };

    dynamic_array<ColorRGBA32> base(kMemTempAlloc);
    // White is the result when there are no layers, as the blend below is then skipped.
    base.resize_initialized(static_cast<size_t>(baseSize) * baseSize, ColorRGBA32(255, 255, 255, 255));
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    colors.resize_initialized(layers, ColorRGBA32());
    if (layers != 0)
    {
        for (int y = 0; y < baseSize; ++y)
        {
            const uint64_t row = (static_cast<uint64_t>(y) * alphamapStep) >> 16;
            // Each row starts again at the left edge, while zPosition carries over from row to
            // row.
            for (LayerSampler& sampler : samplers)
                sampler.xPosition = (sampler.xStart + sampler.xStep / 2) & sampler.xMask;
            for (int x = 0; x < baseSize; ++x)
            {
                const uint8_t* w = weightsAt((static_cast<uint64_t>(x) * alphamapStep) >> 16, row);
                for (size_t k = 0; k < layers; ++k)
                {
                    LayerSampler& sampler = samplers[k];
                    colors[k] = sampler.Texel();
                    sampler.xPosition = (sampler.xPosition + sampler.xStep) & sampler.xMask;
                }
                ColorRGBA32& pixel = base[static_cast<size_t>(y) * baseSize + x];
                // Squaring roughly undoes sRGB encoding, so the blend happens close to linear
                // light. Red at 255 with weight 128 gives the root of 0.502, or 180, where
                // ByteBlend gives 127.
                if (squared)
                {
                    float sum[4] = {};
                    for (size_t k = 0; k < layers; ++k)
                    {
                        const float weight = w[k] / 255.0f;
                        const float c[4] = {colors[k].r / 255.0f, colors[k].g / 255.0f, colors[k].b / 255.0f,
                                            colors[k].a / 255.0f};
                        for (int ch = 0; ch < 4; ++ch)
                            sum[ch] += c[ch] * c[ch] * weight;
                    }
                    pixel = ColorRGBA32(SquaredChannel(sum[0]), SquaredChannel(sum[1]), SquaredChannel(sum[2]),
                                        SquaredChannel(sum[3]));
                }
                else
                    pixel = ByteBlend(colors.data(), w, layers);
            }
            for (LayerSampler& sampler : samplers)
                sampler.zPosition = (sampler.zPosition + sampler.zStep) & sampler.zMask;
        }
    }
    m_BaseMap->SetPixels32(0, base.data(), static_cast<int>(base.size()));

    for (size_t k = 0; k < layers; ++k)
    {
        const Vector4f& value = m_Splats[k].specularMetallic;
        // Metallic is spread as grey over R, G and B; otherwise the specular colour is used. Alpha
        // is then forced to 255, so w never reaches the blend as alpha. The colors array is
        // reused, as the base map no longer needs it.
        ColorRGBA32 c = m_MaterialRequiresMetallic ? ColorRGBA32(ColorRGBAf(value.w, value.w, value.w, 1.0f))
                                                   : ColorRGBA32(ColorRGBAf(value.x, value.y, value.z, value.w));
        c.a = 255;
        colors[k] = c;
    }
    dynamic_array<ColorRGBA32> specular(kMemTempAlloc);
    specular.resize_initialized(static_cast<size_t>(specularSize) * specularSize, ColorRGBA32(0, 0, 0, 0));
    if (layers != 0)
    {
        // The smaller map needs its own step: 8 texels over 4 pixels advance 2 texels per pixel.
        // This blend uses bytes whatever the colour space.
        const uint64_t step = (alphamapResolution << 16) / static_cast<uint64_t>(specularSize);
        for (int y = 0; y < specularSize; ++y)
            for (int x = 0; x < specularSize; ++x)
                specular[static_cast<size_t>(y) * specularSize + x] = ByteBlend(
                    colors.data(),
                    weightsAt((static_cast<uint64_t>(x) * step) >> 16, (static_cast<uint64_t>(y) * step) >> 16),
                    layers);
    }
    m_BaseSpecularMap->SetPixels32(0, specular.data(), static_cast<int>(specular.size()));

    // The lower levels derive from level 0, so both rebuilds come after the pixels are set.
    m_BaseMap->RebuildMipMap();
    m_BaseSpecularMap->RebuildMipMap();
    if (!offMainThread)
        RegisterBaseMaps();
    // Recorded only once a bake has finished; GetBaseMap compares this value to decide whether to
    // bake again.
    m_ColorSpace = GetActiveColorSpace();
    m_BaseMapDirty = false;
}

// Divides the texture's texels by the base-map pixels one tile covers. Each mip level quarters the
// texel count, hence half of log2. A 1024 x 1024 texture tiled twice over 512 pixels covers 256 x
// 256 of them: 1048576 / 65536 = 16, so level 2, which is 256 wide.
int SelectSplatMipLevel(int width, int height, int baseSize, double tilesX, double tilesZ, int mipCount)
{
    const int64_t perX = std::max<int64_t>(1, static_cast<int64_t>(std::floor(baseSize / tilesX)));
    const int64_t perZ = std::max<int64_t>(1, static_cast<int64_t>(std::floor(baseSize / tilesZ)));
    const int64_t texels = static_cast<int64_t>(width) * height / (perX * perZ);
    const int mip = texels >= 1 ? static_cast<int>(0.5 * std::log2(static_cast<double>(texels))) : 0;
    // The inner max keeps the upper bound from dropping below 0 when mipCount is 0, because
    // std::clamp requires ordered bounds.
    return std::clamp(mip, 0, std::max(mipCount - 1, 0));
}

void SplatDatabase::RegisterBaseMaps()
{
    if (m_BaseMap == nullptr || m_BaseSpecularMap == nullptr)
        return;
    // IDs, hide flags and wrap mode are set on first registration only; later bakes reuse the same
    // objects and just run AwakeFromLoad again. The specular map's ID is tested separately, so one
    // it already has is kept.
    if (m_BaseMap->GetInstanceID() == 0)
    {
        for (Texture2D* texture : {m_BaseMap, m_BaseSpecularMap})
        {
            if (texture->GetInstanceID() == 0)
                Object::AssignNewInstanceID(texture);
            texture->SetHideFlags(kGeneratedHideFlags);
            texture->SetWrapMode(kWrapClamp);
        }
    }
    m_BaseMap->AwakeFromLoad(kDefaultAwakeFromLoad);
    m_BaseSpecularMap->AwakeFromLoad(kDefaultAwakeFromLoad);
}

Texture2D* SplatDatabase::GetBaseMap()
{
    if (m_ColorSpace != GetActiveColorSpace())
        RegenerateBaseMap(false);
    // A base map that is still unregistered is withheld from callers. m_BaseMapDirty is not
    // consulted here; only a colour space change triggers a bake.
    return m_BaseMap != nullptr && m_BaseMap->GetInstanceID() != 0 ? m_BaseMap : nullptr;
}

void SplatDatabase::DestroyBaseMaps()
{
    DestroyGenerated(m_BaseMap);
    DestroyGenerated(m_BaseSpecularMap);
}
