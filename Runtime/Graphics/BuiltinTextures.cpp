/*
 * Generates a fixed collection of small textures in code and publishes their ids, so shaders have
 * defined values to sample when nothing else is bound. Create drives the path: it allocates hidden
 * engine objects, runs a fill function over their pixels, uploads them, then collects the default
 * id per dimension and registers the shader texture names. Texture members are plain pointers for
 * quick access, while a separate list of instance ids decides what the destructor destroys and
 * what a search by name can find. The order inside Create matters, because the id table and the
 * name registration read members that earlier steps set. One lazily allocated set serves the
 * engine until it is explicitly released.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/CubemapArray.h"
#include "Runtime/Graphics/LightAttenuation.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// The two flag values differ by 64. NewTexture2D applies this one; cubes, arrays, volumes and both
// dither masks are made with the other.
constexpr uint32_t kBuiltinHideFlagsAll = 125;
constexpr uint32_t kBuiltinHideFlagsShared = 61;
constexpr int kBuiltinWrapClamp = 1;
constexpr int kBuiltinFilterPoint = 0;
constexpr float kBuiltinTwoPi = 6.2831855f;

uint8_t StoreUnit8(float value)
{
    return ColorRGBA32::UnitFloatToByte(value);
}

uint16_t StoreUnit16(float value)
{
    return static_cast<uint16_t>(static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f));
}

// Copies through memcpy, so the pixel pointer needs no 4-byte alignment. Four bytes are always
// written, which makes this fit for 4-byte formats only.
void WriteBuiltinWord(uint8_t* pixel, uint32_t bytes)
{
    std::memcpy(pixel, &bytes, 4);
}

// Byte values in memory order (R, G, B, A for RGBA32).
constexpr uint32_t BuiltinBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

constexpr uint32_t kBuiltinNeutral = BuiltinBytes(128, 128, 128, 128);

// The colour is a template argument because FillFunction is a plain function pointer and has no
// room for captured state; each colour gets its own instantiation.
template <uint32_t Bytes> void FillBuiltinConstant(BuiltinTextures&, uint8_t* pixel, int, int, int, int)
{
    WriteBuiltinWord(pixel, Bytes);
}

void FillBuiltinRandomRotation(BuiltinTextures& set, uint8_t* pixel, int, int, int, int)
{
    // Keeps 23 bits, which a float holds exactly; dividing by the largest 23-bit value, 8388607,
    // gives an angle from 0 up to and including a full turn.
    const float angle = static_cast<float>(set.NextRandom() & 0x7FFFFFu) / 8388607.0f * kBuiltinTwoPi;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    pixel[0] = StoreUnit8(0.5f * c + 0.5f);
    pixel[1] = StoreUnit8(0.5f - 0.5f * s);
    pixel[2] = StoreUnit8(0.5f * s + 0.5f);
    pixel[3] = StoreUnit8(0.5f * c + 0.5f);
}

// memset keeps only the low byte of x, so the ramp is right for widths up to 256; a wider texture
// would start again at 0 in column 256.
void FillBuiltinGrayscaleRamp(BuiltinTextures&, uint8_t* pixel, int x, int, int, int)
{
    std::memset(pixel, x, 4);
}

// Brightness falls linearly with the squared distance from the centre and is 0 from the inscribed
// circle outwards. Both sizes must be at least 2, since half of each is a divisor.
void FillBuiltinHalo(BuiltinTextures&, uint8_t* pixel, int x, int y, int width, int height)
{
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    // The half-pixel shift puts the centre between the two middle columns. With width 64, columns
    // 31 and 32 give -1/64 and +1/64, so the result is symmetric and both round to 255.
    const float dx = (static_cast<float>(x - halfWidth) + 0.5f) / static_cast<float>(halfWidth);
    const float dy = (static_cast<float>(y - halfHeight) + 0.5f) / static_cast<float>(halfHeight);
    *pixel = static_cast<uint8_t>(std::floor((1.0f - std::min(dx * dx + dy * dy, 1.0f)) * 255.0f + 0.5f));
}

// Divides by the width, not by width - 1, so the argument starts at 0 and stops just short of 1:
// the last of 1024 columns samples 1023/1024. The 8-bit and 16-bit fills share this so that they
// differ in rounding only.
float BuiltinAttenuationAt(int x, int width)
{
    return LightAttenuation(static_cast<float>(x) / static_cast<float>(width));
}

void FillBuiltinAttenuation(BuiltinTextures&, uint8_t* pixel, int x, int, int width, int)
{
    *pixel = StoreUnit8(BuiltinAttenuationAt(x, width));
}

void FillBuiltinAttenuation16(BuiltinTextures&, uint16_t* pixel, int x, int, int width, int)
{
    *pixel = StoreUnit16(BuiltinAttenuationAt(x, width));
}

float LinearToSRGB(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return 12.92f * value;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.4166667f) - 0.055f;
    return 1.0f;
}

// The specular highlight term by N·H (x) and roughness (y), encoded as sRGB.
float BuiltinNHxRoughnessAt(int x, int y, int width, int height)
{
    // The fourth root gives the columns near 1 finer steps: the right half of the table covers
    // only about 0.84 to 1. Dividing by width - 1 makes the last column exactly 1.
    const float t = std::pow(static_cast<float>(x) / static_cast<float>(width - 1), 0.25f);
    // Subtracting 0.5 from the height keeps r below 1: with 64 rows the last one is 63 / 63.5,
    // about 0.992.
    const float r = static_cast<float>(y) / (static_cast<float>(height) - 0.5f);
    // The logarithm's argument runs from 0.998 at r = 0 down towards 0.03, so it is never 0 or 1
    // and neither the logarithm nor the division blows up. The result is negative, and squaring it
    // below removes the sign.
    const float exponent = 10.0f / std::log2((1.0f - r) * 0.968f + 0.03f);
    const float n = exponent * exponent * 0.25f;
    // In column 0 the power is 0 and so is the entry. In the last column the power is 1, and in
    // the smoothest rows the remaining factor is far above 1, so the clamp limits it.
    float v = std::clamp(std::pow(t, n) * (n + 2.0f) / kBuiltinTwoPi / 445.72195f, 0.0f, 1.0f);
    v = LinearToSRGB(v);
    // In the smoothest rows the highlight is so narrow that almost only the last column is lit.
    // There it is scaled down towards 0: with 64 rows this affects rows 0 to 3, row 0 by 0 and row
    // 1 by about 0.31.
    if (x >= width - 1 && r <= 0.05f)
        v *= r / 0.05f;
    return v;
}

void FillBuiltinNHxRoughness(BuiltinTextures&, uint8_t* pixel, int x, int y, int width, int height)
{
    *pixel = StoreUnit8(BuiltinNHxRoughnessAt(x, y, width, height));
}

void FillBuiltinNHxRoughness16(BuiltinTextures&, uint16_t* pixel, int x, int y, int width, int height)
{
    *pixel = StoreUnit16(BuiltinNHxRoughnessAt(x, y, width, height));
}

// 16 tiles of 4 × 4 with 0-7 and 9-16 set pixels: tile k is bytes 16k .. 16k + 15.
void MakeBuiltinDitherTiles(uint8_t (&tiles)[256])
{
    // Gives the threshold at which each pixel turns on. Eight pixels carry 0 to 7 once each; the
    // other eight carry 9, which no i below 8 exceeds, so they are set in the upper tiles only.
    static constexpr uint8_t kOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j)
        {
            // Tile i sets the i pixels whose threshold is below i, and tile 15 - i is its exact
            // complement with 16 - i pixels. For i = 3, tile 3 sets pixels 0, 8 and 10 and tile 12
            // sets the other 13. The counts thus jump from 7 in tile 7 to 9 in tile 8.
            tiles[16 * i + j] = kOrder[j] < i ? 255 : 0;
            tiles[16 * (15 - i) + j] = kOrder[j] >= i ? 255 : 0;
        }
}

bool BuiltinSupportsR16()
{
    return GetGraphicsCaps().supportsTextureFormat[kTexFormatR16];
}

// Allocates the object and gives it an instance id, which Keep later records. Flags and name are
// set after Reset, so nothing Reset does can replace them. The caller still has to initialise the
// texture and pass it to Keep or destroy it.
template <typename T> T* NewBuiltinObject(const char* name, uint32_t hideFlags)
{
    auto* object = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemBaseObject)(kMemBaseObject)));
    object->Reset();
    object->SetHideFlags(hideFlags);
    object->SetName(name);
    return object;
}

// Maps a missing texture to id 0, so callers can pass members that stay null when the device lacks
// a capability.
TextureID BuiltinIDOf(const Texture* texture)
{
    return texture != nullptr ? texture->GetTextureID() : 0;
}

// Indices of the built-in shader texture names.
enum BuiltinTextureName : int
{
    // These values go to the device as indices and must agree with the positions
    // FindBuiltinTextureParam reports for the shader names. Inserting an entry in the middle
    // shifts all that follow.
    kBuiltinTexWhite,
    kBuiltinTexBlack,
    kBuiltinTexRed,
    kBuiltinTexGray,
    kBuiltinTexGrey,
    kBuiltinTexGrayscaleRamp,
    kBuiltinTexGreyscaleRamp,
    kBuiltinTexBump,
    kBuiltinTexBlackCube,
    kBuiltinTexLightmap,
    kBuiltinTexVantoLightmap,
    kBuiltinTexLightmapInd,
    kBuiltinTexDynamicLightmap,
    kBuiltinTexDynamicDirectionality,
    kBuiltinTexDynamicNormal,
    kBuiltinTexDitherMaskLOD,
    kBuiltinTexDitherMaskLOD2D,
    kBuiltinTexRandomRotation16,
    kBuiltinTexNHxRoughness,
    kBuiltinTexSpecCube0,
};
} // namespace

BuiltinTextures::BuiltinTextures() = default;

BuiltinTextures::~BuiltinTextures()
{
    // Looks each object up by id instead of using the member pointers, so textures already
    // destroyed elsewhere are skipped. The walk runs from the newest to the oldest.
    for (int i = m_Count - 1; i >= 0; --i)
        if (Object* texture = FindObjectInRegistry(m_All[i]))
            DestroyAndFreeObject(texture);
    // A set that was never created published nothing, so it must leave the shared default ids
    // alone; they may belong to another set.
    if (m_Created)
        for (int dimension = 0; dimension < kDimensionCount; ++dimension)
            SetDefaultTextureID(dimension, 0);
}

namespace
{
// Never destroyed by static destruction (see GetBuiltinTextures).
BuiltinTextures*& BuiltinTexturesHolder()
{
    static BuiltinTextures* s_BuiltinTextures = nullptr;
    if (s_BuiltinTextures == nullptr)
        s_BuiltinTextures = VANTO_NEW(BuiltinTextures, kMemTexture)();
    return s_BuiltinTextures;
}
} // namespace

BuiltinTextures& GetBuiltinTextures()
{
    return *BuiltinTexturesHolder();
}

void ReleaseBuiltinTextures()
{
    BuiltinTextures*& holder = BuiltinTexturesHolder();
    VantoDelete(holder, kMemTexture);
    // Without this the next GetBuiltinTextures would return the destroyed set. Once it is null,
    // the holder allocates a fresh one with the generator back at its starting state.
    holder = nullptr;
}

// Shifts the four state words down by one and mixes the outgoing first word into the new last one.
// The state must never be all zero, because it would then yield zeros for ever. From the initial
// state the first result is 0x714AC516.
uint32_t BuiltinTextures::NextRandom()
{
    uint32_t* state = m_Random;
    // Must be read before the shift below overwrites state[0].
    const uint32_t t = state[0] ^ (state[0] << 11);
    state[0] = state[1];
    state[1] = state[2];
    state[2] = state[3];
    state[3] = state[3] ^ (state[3] >> 19) ^ t ^ (t >> 8);
    return state[3];
}

// Records the instance id, which is what the destructor and FindTexture work from. Create makes up
// to 18 textures and can fill the list completely, so adding one means raising kMaxTextures; a
// texture beyond the limit is not recorded.
void BuiltinTextures::Keep(Texture* texture)
{
    if (texture != nullptr && m_Count < kMaxTextures)
        m_All[m_Count++] = texture->GetInstanceID();
}

// Compares the objects' current names in creation order and returns the first match. Ids whose
// object no longer exists are skipped.
Texture* BuiltinTextures::FindTexture(const char* name) const
{
    for (int i = 0; i < m_Count; ++i)
    {
        auto* texture = static_cast<Texture*>(FindObjectInRegistry(m_All[i]));
        if (texture != nullptr && std::strcmp(texture->GetName(), name) == 0)
            return texture;
    }
    return nullptr;
}

TextureID BuiltinTextures::GetBlackTextureID() const
{
    return BuiltinIDOf(m_Black);
}

TextureID BuiltinTextures::GetBlackCubeTextureID() const
{
    return BuiltinIDOf(m_BlackCube);
}

TextureID BuiltinTextures::GetDefaultTextureID(int dimension) const
{
    return dimension >= 0 && dimension < kDimensionCount ? m_DefaultIDs[dimension] : 0;
}

// Has to return a reference, so an index out of range is clamped rather than rejected: -1 yields
// entry 0 and 9 yields entry 6. GetDefaultTextureID answers 0 in such cases.
const ShaderTextureValue& BuiltinTextures::GetDefaultTexEnv(int dimension) const
{
    return m_DefaultTexEnvs[std::clamp(dimension, 0, kDimensionCount - 1)];
}

// Makes and records the texture but neither fills nor uploads it; both public creation methods do
// that next.
Texture2D* BuiltinTextures::NewTexture2D(const char* name, int width, int height, int format, int colorSpace,
                                         bool mipMaps)
{
    auto* texture = NewBuiltinObject<Texture2D>(name, kBuiltinHideFlagsAll);
    Keep(texture);
    texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipMaps : 0, 1, -1, nullptr);
    texture->SetStoredColorSpaceNoDirty(colorSpace);
    texture->GetSettings().m_Aniso = 0;
    return texture;
}

// The fill must write no more bytes per pixel than the format has: the RGBA32 fills write four,
// the Alpha8 fills one. Only the base level is filled, and it has to be complete before the
// smaller levels are derived from it.
Texture2D* BuiltinTextures::CreateBuiltinTexture2D(const char* name, int width, int height, int format,
                                                   FillFunction fill, int colorSpace, bool mipMaps)
{
    Texture2D* texture = NewTexture2D(name, width, height, format, colorSpace, mipMaps);
    FillTexturePixels(*texture, fill);
    if (mipMaps)
        texture->RebuildMipMapsAndUpload();
    else
        texture->UploadImageData();
    return texture;
}

Texture2D* BuiltinTextures::CreateBuiltinTexture2D16(const char* name, int width, int height, int format,
                                                     FillFunction16 fill, int colorSpace, bool mipMaps)
{
    Texture2D* texture = NewTexture2D(name, width, height, format, colorSpace, mipMaps);
    FillTexturePixels16(*texture, fill);
    if (mipMaps)
        texture->RebuildMipMapsAndUpload();
    else
        texture->UploadImageData();
    return texture;
}

// Walks rows from y = 0 with x running fastest and treats the rows as tightly packed, with no
// padding between them. The visiting order is part of the result for fills that draw random
// numbers. A texture without image data is left untouched.
void BuiltinTextures::FillTexturePixels(Texture2D& texture, FillFunction fill)
{
    SharedTextureData* image = texture.GetImage();
    if (image == nullptr)
        return;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    const int step = GetBytesPerPixelOfFormat(image->GetFormat());
    uint8_t* pixel = image->GetBytes();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += step)
            fill(*this, pixel, x, y, width, height);
}

void BuiltinTextures::FillTexturePixels16(Texture2D& texture, FillFunction16 fill)
{
    SharedTextureData* image = texture.GetImage();
    if (image == nullptr)
        return;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    // Rounds the step down to whole 16-bit units; R16 gives 2. Formats of one byte per pixel would
    // give 0 and do not belong here.
    const int step = GetBytesPerPixelOfFormat(image->GetFormat()) & ~1;
    uint8_t* pixel = image->GetBytes();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += step)
        {
            // The fill writes to a local that is then copied, so the byte buffer is never accessed
            // through a 16-bit pointer.
            uint16_t value = 0;
            fill(*this, &value, x, y, width, height);
            std::memcpy(pixel, &value, sizeof value);
        }
}

Cubemap* BuiltinTextures::NewCube(const char* name, uint32_t pixel)
{
    auto* cube = NewBuiltinObject<Cubemap>(name, kBuiltinHideFlagsShared);
    Keep(cube);
    cube->InitTexture(1, 1, kTexFormatRGBA32, 0, 6, -1, nullptr);
    cube->SetStoredColorSpaceNoDirty(1);
    // The six faces lie one after another, GetImageSize bytes apart, and each is a single pixel,
    // so one word per face fills the cube.
    if (SharedTextureData* image = cube->GetImage())
        for (int face = 0; face < 6; ++face)
            WriteBuiltinWord(image->GetBytes() + face * image->GetImageSize(), pixel);
    cube->UploadImageData();
    cube->SetWrapMode(kBuiltinWrapClamp);
    cube->ApplySettings();
    return cube;
}

// Members whose capability is missing stay null, which later turns into default id 0 for that
// dimension.
void BuiltinTextures::CreateDefaultArraysAnd3D()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A texture the device refused to make is not kept: its dimension then has no default.
    auto make = [this]<typename T>(T*& texture, const char* name, int depth, int elements)
    {
        auto* made = NewBuiltinObject<T>(name, kBuiltinHideFlagsShared);
        if (!made->InitTexture(1, 1, depth, kTexFormatRGBA32, false))
        {
            DestroyAndFreeObject(made);
            return;
        }
        made->SetStoredColorSpaceNoDirty(1);
        // Writes one 4-byte pixel per element. The cube array has depth 1 but passes 6 elements,
        // one per face, at offsets 0 to 20.
        for (int i = 0; i < elements; ++i)
            WriteBuiltinWord(made->GetData() + 4 * i, kBuiltinNeutral);
        made->Apply(false);
        Keep(made);
        // Assigned only after full success, so a non-null member means an initialised and recorded
        // texture.
        texture = made;
    };
    if (caps.supports3DTextures)
        make(m_Default3D, "VantoDefault3D", 1, 1);
    if (caps.supports2DArrayTextures)
        make(m_Default2DArray, "VantoDefault2DArray", 1, 1);
    if (caps.supportsCubeArrayTextures)
        make(m_DefaultCubeArray, "VantoDefaultCubeArray", 1, 6);
}

// Uses the same 256 bytes twice: as a 4 × 64 strip with the tiles stacked downwards, and as a 4 ×
// 4 × 16 volume with tile k in slice k. No conversion is needed, because both layouts store 16
// consecutive bytes per tile.
void BuiltinTextures::CreateDitherMaskTextures()
{
    uint8_t tiles[256];
    MakeBuiltinDitherTiles(tiles);

    m_DitherMask2D = NewBuiltinObject<Texture2D>("VantoDitherMask2D", kBuiltinHideFlagsShared);
    Keep(m_DitherMask2D);
    m_DitherMask2D->InitTexture(4, 64, kTexFormatAlpha8, 0, 1, -1, nullptr);
    // Point filtering returns exactly 0 or 255; interpolation would blend neighbouring pixels and,
    // in the strip, adjacent tiles.
    m_DitherMask2D->GetSettings().m_FilterMode = kBuiltinFilterPoint;
    m_DitherMask2D->GetSettings().m_Aniso = 0;
    m_DitherMask2D->ApplySettings();
    if (SharedTextureData* image = m_DitherMask2D->GetImage())
        std::memcpy(image->GetBytes(), tiles, sizeof tiles);

    if (GetGraphicsCaps().supports3DTextures)
    {
        m_DitherMask3D = NewBuiltinObject<Texture3D>("VantoDitherMask3D", kBuiltinHideFlagsShared);
        Keep(m_DitherMask3D);
        if (m_DitherMask3D->InitTexture(4, 4, 16, kTexFormatAlpha8, false))
        {
            m_DitherMask3D->GetSettings().m_FilterMode = kBuiltinFilterPoint;
            m_DitherMask3D->GetSettings().m_Aniso = 0;
            std::memcpy(m_DitherMask3D->GetData(), tiles, sizeof tiles);
            m_DitherMask3D->Apply(false);
        }
    }
    m_DitherMask2D->UploadImageData();
}

// Needs the texture members to be set already, since it copies their current ids and dimensions to
// the device. Without a device it does nothing. A null member is registered as id 0 with dimension
// 0, as happens to the 3D dither mask when volumes are unsupported.
void BuiltinTextures::SetBuiltinShaderTextures()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    auto set = [device](int name, const Texture* texture)
    { device->SetBuiltinTexture(name, BuiltinIDOf(texture), texture != nullptr ? texture->GetDimension() : 0); };
    set(kBuiltinTexWhite, m_White);
    // Seven names share the black texture, so a shader sampling a lightmap that was not supplied
    // reads zero in every channel.
    for (int name : {kBuiltinTexBlack, kBuiltinTexLightmap, kBuiltinTexVantoLightmap, kBuiltinTexLightmapInd,
                     kBuiltinTexDynamicLightmap, kBuiltinTexDynamicDirectionality, kBuiltinTexDynamicNormal})
        set(name, m_Black);
    set(kBuiltinTexRed, m_Red);
    set(kBuiltinTexGray, m_Grey);
    set(kBuiltinTexGrey, m_Grey);
    set(kBuiltinTexGrayscaleRamp, m_GrayscaleRamp);
    set(kBuiltinTexGreyscaleRamp, m_GrayscaleRamp);
    set(kBuiltinTexBump, m_NormalMap);
    set(kBuiltinTexBlackCube, m_BlackCube);
    set(kBuiltinTexSpecCube0, m_BlackCube);
    set(kBuiltinTexDitherMaskLOD, m_DitherMask3D);
    set(kBuiltinTexDitherMaskLOD2D, m_DitherMask2D);
    set(kBuiltinTexRandomRotation16, m_RandomRotation);
    set(kBuiltinTexNHxRoughness, m_NHxRoughness);
}

// Runs once per set. The colour-space argument is 1 for the plain colours and 0 for the normal
// map, the halo and the lookup tables.
void BuiltinTextures::Create()
{
    if (m_Created)
        return;
    m_Created = true;

    // With the usual v * 2 - 1 decoding, 127 is about -0.004 and 255 is 1, so this normal points
    // straight out of the surface.
    m_NormalMap = CreateBuiltinTexture2D("VantoNormalMap", 4, 4, kTexFormatRGBA32,
                                         &FillBuiltinConstant<BuiltinBytes(127, 127, 255, 127)>, 0, false);
    m_White = CreateBuiltinTexture2D("VantoWhite", 4, 4, kTexFormatRGBA32,
                                     &FillBuiltinConstant<BuiltinBytes(255, 255, 255, 255)>, 1, false);
    m_Black = CreateBuiltinTexture2D("VantoBlack", 4, 4, kTexFormatRGBA32,
                                     &FillBuiltinConstant<BuiltinBytes(0, 0, 0, 0)>, 1, false);
    // The only texture here that draws random numbers: 16 × 16 pixels take 256 draws.
    m_RandomRotation =
        CreateBuiltinTexture2D("VantoRandomRotation", 16, 16, kTexFormatRGBA32, &FillBuiltinRandomRotation, 0, false);
    // The only built-in with mipmaps; 4 × 4 gives three levels.
    m_Red = CreateBuiltinTexture2D("VantoRed", 4, 4, kTexFormatRGBA32, &FillBuiltinConstant<BuiltinBytes(255, 0, 0, 0)>,
                                   1, true);
    m_Grey = CreateBuiltinTexture2D("VantoGrey", 4, 4, kTexFormatRGBA32,
                                    &FillBuiltinConstant<BuiltinBytes(127, 127, 127, 127)>, 1, false);
    m_GrayscaleRamp =
        CreateBuiltinTexture2D("VantoGrayscaleRamp", 256, 2, kTexFormatRGBA32, &FillBuiltinGrayscaleRamp, 0, false);
    // Clamping keeps samples at one end of the table from mixing with the opposite end; the other
    // tables below need it for the same reason.
    m_GrayscaleRamp->SetWrapMode(kBuiltinWrapClamp);
    m_Halo = CreateBuiltinTexture2D("VantoHalo", 64, 64, kTexFormatAlpha8, &FillBuiltinHalo, 0, false);
    m_Halo->SetWrapMode(kBuiltinWrapClamp);
    // With 16 bits the faint tail survives: the last entry is 7 of 65535, which rounds to 0 in the
    // 8-bit version.
    m_Attenuation =
        BuiltinSupportsR16()
            ? CreateBuiltinTexture2D16("VantoAttenuation", 1024, 1, kTexFormatR16, &FillBuiltinAttenuation16, 0, false)
            : CreateBuiltinTexture2D("VantoAttenuation", 1024, 1, kTexFormatAlpha8, &FillBuiltinAttenuation, 0, false);
    m_Attenuation->SetWrapMode(kBuiltinWrapClamp);
    m_BlackCube = NewCube("VantoBlackCube", BuiltinBytes(0, 0, 0, 0));
    m_Default2D = CreateBuiltinTexture2D("VantoDefault2D", 16, 16, kTexFormatRGBA32,
                                         &FillBuiltinConstant<kBuiltinNeutral>, 1, false);
    CreateDefaultArraysAnd3D();
    m_DefaultCube = NewCube("VantoDefaultCube", kBuiltinNeutral);

    // Read only after all the defaults have been made; those that could not be made contribute 0.
    // Entry 0 is never assigned and stays 0.
    m_DefaultIDs[kTexDim2D] = BuiltinIDOf(m_Default2D);
    m_DefaultIDs[kTexDim3D] = BuiltinIDOf(m_Default3D);
    m_DefaultIDs[kTexDimCube] = BuiltinIDOf(m_DefaultCube);
    m_DefaultIDs[kTexDim2DArray] = BuiltinIDOf(m_Default2DArray);
    m_DefaultIDs[kTexDimCubeArray] = BuiltinIDOf(m_DefaultCubeArray);
    const FastPropertyName defaultName("default TexEnvs");
    for (int dimension = 0; dimension < kDimensionCount; ++dimension)
        ShaderTextureValue::Set(m_DefaultTexEnvs[dimension], static_cast<int32_t>(m_DefaultIDs[dimension]), dimension,
                                0, defaultName);

    CreateDitherMaskTextures();
    m_NHxRoughness = BuiltinSupportsR16() ? CreateBuiltinTexture2D16("VantoNHxRoughness", 256, 64, kTexFormatR16,
                                                                     &FillBuiltinNHxRoughness16, 0, false)
                                          : CreateBuiltinTexture2D("VantoNHxRoughness", 256, 64, kTexFormatAlpha8,
                                                                   &FillBuiltinNHxRoughness, 0, false);
    m_NHxRoughness->SetWrapMode(kBuiltinWrapClamp);
    // The default value of dimension 1 was set above and keeps id 0.
    m_DefaultIDs[kTexDimAny] = m_DefaultIDs[kTexDim2D];
    // Publishes the finished table, including the entry for any dimension, outside this set. The
    // destructor sets the same entries back to 0.
    for (int dimension = 0; dimension < kDimensionCount; ++dimension)
        SetDefaultTextureID(dimension, m_DefaultIDs[dimension]);
    SetBuiltinShaderTextures();
}
