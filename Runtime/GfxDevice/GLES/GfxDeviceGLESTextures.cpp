// The OpenGL ES device's texture slots: binding, parameters, uploads, deletion, mipmaps, copies, native
// handles and debug names.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/SparseTextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

namespace
{
// These kinds are indices understood by ApiGLES::ObjectLabel, not GL enums, so each value must
// stay in step with the wrapper's own numbering.
constexpr int kLabelBuffer = 0;
constexpr int kLabelProgram = 2;
constexpr int kLabelTexture = 7;
constexpr int kLabelRenderbuffer = 8;

// A use of `texture` through barrier kind `kind` after a shader wrote it needs that barrier first.
void MarkBarrierAfterWrite(DeviceStateGLES& state, const TextureGLES& texture, int kind)
{
    // No barrier is issued here. When the stamp is newer than the last barrier of this kind, the
    // kind's bit is added to state.pendingBarriers, so the call must come before the use it
    // protects.
    MarkBarrierPendingGLES(state, texture.writeStamp, kind);
}

// The GL texture of a copy's end, or null after the message naming which end is missing.
const TextureGLES* FindCopyTexture(TextureID texture, const char* end)
{
    const TextureGLES* record = QueryTextureGLES(texture);
    // A record whose name is 0 has no GL object behind it yet, so it counts as missing just like
    // an unknown ID.
    if (record != nullptr && record->name != 0)
        return record;
    ErrorString(Format("Graphics.CopyTexture could not find %s GL texture object. Maybe it is a RenderTexture that "
                       "is not created yet?",
                       end)
                    .c_str());
    return nullptr;
}

// The text's own length: a length of 0 labels "" through glObjectLabel, though the older extension reads
// it as terminated text.
GLsizei LabelLength(const char* text)
{
    // strlen needs real text, so callers test the name for null before they come here.
    return static_cast<GLsizei>(std::strlen(text));
}

// A side at a level; levels no side has (negative ones too, which scripts may pass) are 1 texel, and GL
// refuses the level itself.
int LevelSide(int size, int mip)
{
    // The range test comes before the shift because shifting an int by a negative count or by 32
    // and more is undefined. A side of 16 gives 2 at level 3, and 1 at level 5, where 16 >> 5 is 0
    // and the clamp lifts it.
    return mip < 0 || mip > 30 ? 1 : std::max(size >> mip, 1);
}

// Gives 0 both for a null buffer and for one that holds no data buffer, so callers need a single
// test. The cast requires that the buffer be a DrawBufferGLES.
GLuint DataBufferName(GfxBuffer* buffer)
{
    const DataBufferGLES* data = buffer != nullptr ? static_cast<DrawBufferGLES*>(buffer)->GetData() : nullptr;
    return data != nullptr ? data->GetName() : 0;
}
} // namespace

// Each entry is handled on its own: a bad unit is skipped and the rest are still bound. kNoSampler
// leaves sampling to the parameters stored in the texture by SetTextureParams.
void GfxDeviceGLES::SetTextures(int, int count, const GfxTextureBinding* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        // The unit indexes the cached unit array, so it has to be checked before the bind.
        if (binding.textureUnit < 0 || binding.textureUnit >= DeviceStateGLES::kTextureUnits)
            continue;
        const TextureGLES* texture = QueryTextureGLES(binding.texture);
        if (texture != nullptr)
            MarkBarrierAfterWrite(m_State, *texture, kBarrierTextureFetch);
        // An ID without a record binds name 0 as a 2D texture, which empties the unit's 2D binding
        // instead of leaving the previous texture there.
        BindTextureGLES(m_State, texture != nullptr ? texture->name : 0,
                        texture != nullptr ? texture->dimension : kTexDim2D, binding.textureUnit,
                        DeviceStateGLES::kNoSampler);
    }
}

// Creates the record and GL name when they are missing, then sets the sampling state on the GL
// object itself.
void GfxDeviceGLES::SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                     bool hasMipMaps, bool sRGB, float mipBias, int compareMode)
{
    // Dimensions outside the run from 2D to cube array leave before a record is made for them.
    if (dimension < kTexDim2D || dimension > kTexDimCubeArray)
        return;
    const TextureGLES* record = GetOrCreateTextureWithNameGLES(m_Api, texture, dimension);
    if (record == nullptr || record->name == 0)
        return;
    // Parameters are set by target, not by name, so the texture has to be bound first. This takes
    // over unit 0; going through BindTextureGLES keeps the cached state in step with GL.
    BindTextureGLES(m_State, record->name, record->dimension, 0, DeviceStateGLES::kNoSampler);
    // An sRGB texture decodes when sampled; one sampled as linear reads its stored values (decoding only ever
    // changes textures stored in an sRGB format).
    constexpr int kDecode = 0, kSkipDecode = 1;
    SetTextureParameters(m_Api, record->dimension, filterMode, wrapMode, anisoLevel, hasMipMaps, compareMode, mipBias,
                         sRGB ? kDecode : kSkipDecode);
}

// Adopts a GL texture made elsewhere by writing its name into the record. No GL call is made, and
// width, height, format and level count are not filled in here.
void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, void* nativeTexture, int nativeTarget)
{
    TextureGLES* record = GetOrCreateTextureGLES(texture, kTexDim2D);
    if (record == nullptr)
        return;
    // The handle is the GL name itself carried in a pointer, the reverse of
    // GetNativeTextureHandle, and not an address to follow.
    record->name = static_cast<GLuint>(reinterpret_cast<uintptr_t>(nativeTexture));
    // The target is read as one of the kTexDim values, not as a GL enum; anything outside that
    // range is taken as 2D.
    record->dimension = nativeTarget >= kTexDim2D && nativeTarget <= kTexDimCubeArray ? nativeTarget : kTexDim2D;
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    // Drops only the record. The GL object belongs to whoever registered it, which is why this
    // does not go through DeleteTexture.
    ForgetTextureGLES(texture);
}

// The common first half of the upload methods: finds or makes the record, settles its dimension,
// and does the waiting an upload may need. Null means there is nothing to upload into, and callers
// return without touching the data.
TextureGLES* GfxDeviceGLES::PrepareTextureUpload(TextureID texture, int dimension)
{
    TextureGLES* record = GetOrCreateTextureWithNameGLES(m_Api, texture, dimension);
    if (record == nullptr)
        return nullptr;
    // The record may already exist with another dimension, for example from an earlier
    // SetTextureParams; the dimension of the upload wins.
    record->dimension = dimension;
    // The flag is cleared by the first upload that finishes, so later ones skip glFinish until the
    // flag is set again, once per frame. With the capability off the flag is left as it is.
    if (m_FinishBeforeNextUpload && GetGraphicsCaps().glesFinishBeforeFirstUpload)
    {
        m_Api.gl.glFinish();
        m_FinishBeforeNextUpload = false;
    }
    // This has to be marked before the caller writes pixels, or the upload could overtake a
    // shader's earlier writes to the same texture.
    MarkBarrierAfterWrite(m_State, *record, kBarrierTextureUpdate);
    return record;
}

// A depth of 1 makes this a flat upload. Only a colorSpace of exactly 1 selects the sRGB form of
// the format.
void GfxDeviceGLES::UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width,
                                    int height, int format, int mipCount, unsigned, int, int colorSpace)
{
    TextureGLES* record = PrepareTextureUpload(texture, dimension);
    if (record == nullptr)
        return;
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data), dataSize, width, height, 1, mipCount,
                      colorSpace == 1);
}

// Replaces a rectangle of one level. The upload receives only the GL name, not the record, and the
// preparation step sets the record's dimension to 2D.
void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const void* data, size_t dataSize, int mipLevel, int x,
                                           int y, int width, int height, int format, unsigned, int, int colorSpace)
{
    const TextureGLES* record = PrepareTextureUpload(texture, kTexDim2D);
    if (record == nullptr)
        return;
    UploadTextureSubData2DGLES(m_Api, record->name, format, static_cast<const uint8_t*>(data), dataSize, mipLevel, x, y,
                               width, height, colorSpace == 1);
}

// The upload takes the bytes of one face, not of the whole cube. With a faceDataSize of 100 but
// only 540 bytes of data, 540 / 6 = 90 is passed on, so six faces never reach past the end.
void GfxDeviceGLES::UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize,
                                      int size, int format, int mipCount, unsigned, int, int colorSpace)
{
    TextureGLES* record = PrepareTextureUpload(texture, kTexDimCube);
    if (record == nullptr)
        return;
    // Six faces of faceDataSize bytes must be there.
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data), std::min(faceDataSize, dataSize / 6),
                      size, size, 1, mipCount, colorSpace == 1);
}

// Here the size covers the whole volume, where the cube and array uploads pass bytes per layer.
// There is no colour space argument, so the linear form of the format is used.
void GfxDeviceGLES::UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height,
                                    int depth, int format, int mipCount, unsigned)
{
    TextureGLES* record = PrepareTextureUpload(texture, kTexDim3D);
    if (record == nullptr)
        return;
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data), dataSize, width, height, depth,
                      mipCount, false);
}

// Serves both array kinds; layers counts 2D images, so a cube array passes six per cube. It is 64
// bits wide so that the product can be checked before it is narrowed.
void GfxDeviceGLES::UploadTextureLayers(TextureID texture, int dimension, const void* data, size_t dataSize,
                                        size_t elementSize, int width, int height, int64_t layers, int format,
                                        int mipCount, int colorSpace)
{
    // Rejecting zero protects the division below, and the upper bound protects the cast to int.
    // 400,000,000 cubes would be 2,400,000,000 layers, past the limit of 2,147,483,647, and are
    // refused here.
    if (layers <= 0 || layers > std::numeric_limits<int>::max())
        return;
    TextureGLES* record = PrepareTextureUpload(texture, dimension);
    if (record == nullptr)
        return;
    // Never more per layer than the data holds.
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data),
                      std::min(elementSize, dataSize / static_cast<size_t>(layers)), width, height,
                      static_cast<int>(layers), mipCount, colorSpace == 1);
}

void GfxDeviceGLES::UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                         int width, int height, int depth, int format, int mipCount, unsigned,
                                         int colorSpace)
{
    UploadTextureLayers(texture, kTexDim2DArray, data, dataSize, elementSize, width, height, depth, format, mipCount,
                        colorSpace);
}

void GfxDeviceGLES::UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                           int width, int height, int depth, int format, int mipCount, unsigned,
                                           int colorSpace)
{
    // Widening depth before the multiplication keeps the product from overflowing int, which would
    // happen ahead of the range check in UploadTextureLayers.
    UploadTextureLayers(texture, kTexDimCubeArray, data, dataSize, elementSize, width, height, int64_t{depth} * 6,
                        format, mipCount, colorSpace);
}

// Clears what refers to the texture first and deletes the GL object last, since the name needed
// for the unit search is read from the record.
void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const TextureGLES* record = QueryTextureGLES(texture);
    if (record == nullptr)
        return;
    // Sparse bookkeeping is kept per TextureID apart from the texture record, so it has to be
    // dropped separately.
    ForgetSparseTexture(texture);
    // A later texture may get the same GL name: no unit may look as if it held it already.
    const int units = std::min(GetGraphicsCaps().maxTextureUnits, DeviceStateGLES::kTextureUnits);
    for (int unit = 0; unit < units; ++unit)
        if (m_State.units[unit].texture == record->name)
        {
            // The invalid name is used rather than 0 because 0 is a binding that SetTextures
            // really asks for. With a value no bind requests, the next bind on this unit differs
            // from the cache and reaches GL.
            m_State.units[unit].texture = kGLESInvalidName;
            m_State.units[unit].sampler = DeviceStateGLES::kNoSampler;
        }
    DeleteTextureGLES(m_Api, texture);
}

bool GfxDeviceGLES::CreateSparseTexture(TextureID texture, int width, int height, int format, int mipCount,
                                        int colorSpace, int* tileWidth, int* tileHeight)
{
    // Its initial values are what the caller receives if the format is refused before creation
    // starts.
    SparseTextureTileSize tile;
    // The format range is tested first, and && stops there, so an invalid format is never
    // translated.
    const bool created =
        format >= 0 && format < kGLESTextureFormatCount &&
        CreateSparseTextureGLES(m_Api, *this, texture, width, height,
                                m_Api.translate.GetTextureFormatGLIndex(format, colorSpace == 1), mipCount, tile);
    // Tile sizes are reported on failure too, so callers must go by the return value and not by
    // the sizes.
    if (tileWidth != nullptr)
        *tileWidth = tile.width;
    if (tileHeight != nullptr)
        *tileHeight = tile.height;
    return created;
}

void GfxDeviceGLES::UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const void* data,
                                            size_t dataSize, int)
{
    // Tile coordinates count tiles, not texels: with 256 x 256 tiles, tile (2, 1) starts at texel
    // (512, 256). Null data releases the tile's page instead of filling it.
    UploadSparseTextureTileGLES(m_Api, *this, texture, tileX, tileY, mipLevel, data, dataSize);
}

void GfxDeviceGLES::GenerateMips(RenderSurfaceBase* surface)
{
    // A null surface, an unknown texture and a record without a GL object all end in no call.
    const TextureGLES* record = surface != nullptr ? QueryTextureGLES(surface->textureID) : nullptr;
    if (record != nullptr && record->name != 0)
        GenerateMipmaps(m_Api, record->name, record->dimension);
}

// Shared gate of the three copy methods. Both record pointers may be used only when it returns
// true. The source is looked up first, so if both ends are missing only the source is reported.
bool GfxDeviceGLES::CheckCopyTextures(TextureID source, TextureID destination, const TextureGLES*& sourceRecord,
                                      const TextureGLES*& destinationRecord) const
{
    sourceRecord = FindCopyTexture(source, "source");
    if (sourceRecord == nullptr)
        return false;
    destinationRecord = FindCopyTexture(destination, "destination");
    if (destinationRecord == nullptr)
        return false;
    const GLESFormatDesc& from = m_Api.translate.GetGLFormat(sourceRecord->formatIndex);
    const GLESFormatDesc& to = m_Api.translate.GetGLFormat(destinationRecord->formatIndex);
    // Only the bytes per block have to match, so two different formats of 4 bytes each may be
    // copied into one another.
    if (from.bytes == to.bytes)
        return true;
    ErrorString(Format("Graphics.CopyTexture can only copy between same texture format groups (OpenGL internal "
                       "formats: src=%i, blockSize=%i ; dst=%i, blockSize=%i)",
                       static_cast<int>(from.internalFormat), static_cast<int>(from.bytes),
                       static_cast<int>(to.internalFormat), static_cast<int>(to.bytes))
                    .c_str());
    return false;
}

// Size, depth and level count all come from the source record, so the destination has to be laid
// out to receive them. Both ends start at the origin of element 0, level 0.
void GfxDeviceGLES::CopyTexture(TextureID source, TextureID destination)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!CheckCopyTextures(source, destination, from, to))
        return;
    // A 3D destination takes the depth per level from one source slice.
    CopyTextureRegionGLES(m_Api, {from->name, from->dimension, 0, 0, 0, 0}, {to->name, to->dimension, 0, 0, 0, 0},
                          from->width, from->height, from->depth, from->mipCount);
}

// Copies one whole level of one element. The extent is that of the source level: level 3 of a 16 x
// 16 texture copies 2 x 2 texels, whatever the destination's size.
void GfxDeviceGLES::CopyTextureElement(TextureID source, int sourceElement, int sourceMip, TextureID destination,
                                       int destinationElement, int destinationMip)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!CheckCopyTextures(source, destination, from, to))
        return;
    CopyTextureRegionGLES(m_Api, {from->name, from->dimension, 0, 0, sourceElement, sourceMip},
                          {to->name, to->dimension, 0, 0, destinationElement, destinationMip},
                          LevelSide(from->width, sourceMip), LevelSide(from->height, sourceMip), 1, 1);
}

// The rectangle is passed on as given, in texels of the chosen levels, and is not derived from the
// records as in CopyTextureElement.
void GfxDeviceGLES::CopyTextureRegion(TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY,
                                      int width, int height, TextureID destination, int destinationElement,
                                      int destinationMip, int destinationX, int destinationY)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!CheckCopyTextures(source, destination, from, to))
        return;
    CopyTextureRegionGLES(m_Api, {from->name, from->dimension, sourceX, sourceY, sourceElement, sourceMip},
                          {to->name, to->dimension, destinationX, destinationY, destinationElement, destinationMip},
                          width, height, 1, 1);
}

void* GfxDeviceGLES::GetNativeTextureHandle(TextureID texture)
{
    const TextureGLES* record = QueryTextureGLES(texture);
    // An ID without a record gives name 0 and so a null pointer. The widening cast makes the
    // 32-bit name fit the pointer's size.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(record != nullptr ? record->name : 0));
}

void* GfxDeviceGLES::GetNativeBufferPointer(GfxBuffer* buffer)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(DataBufferName(buffer)));
}

void* GfxDeviceGLES::GetNativeBufferPointer2(GfxBuffer* buffer)
{
    // A buffer has just one GL name to offer, so both queries give the same answer.
    return GetNativeBufferPointer(buffer);
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    const TextureGLES* record = QueryTextureGLES(texture);
    // A null name must stop here because LabelLength reads it. The name is not stored, so a
    // texture without a GL object stays unlabelled even if it gets one later.
    if (record != nullptr && record->name != 0 && name != nullptr)
        m_Api.ObjectLabel(kLabelTexture, record->name, LabelLength(name), name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    // Storage is checked before the surface's texture or renderbuffer is looked at.
    if (surface == nullptr || name == nullptr || !HasStorage(surface))
        return;
    // A surface drawn into a texture labels that texture; otherwise its renderbuffer is labelled,
    // if it has one.
    if (surface->textureID != 0)
        SetTextureName(surface->textureID, name);
    else if (AsGLES(surface)->buffer != 0)
        m_Api.ObjectLabel(kLabelRenderbuffer, AsGLES(surface)->buffer, LabelLength(name), name);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    // The label belongs to the GL buffer held at this moment; one without data yet is skipped.
    const GLuint data = DataBufferName(buffer);
    if (data != 0 && name != nullptr)
        m_Api.ObjectLabel(kLabelBuffer, data, LabelLength(name), name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // The stage tag is what tells a GlslGpuProgramGLES from other programs, so it must be tested
    // before the static_cast.
    if (program == nullptr || name == nullptr || !program->IsSupported() ||
        program->GetStage() != GlslGpuProgramGLES::kProgramTag)
        return;
    const auto* glsl = static_cast<const GlslGpuProgramGLES*>(program);
    // Even a supported program may hold no GL program, and then there is nothing to label.
    if (glsl->HasGLProgram())
        m_Api.ObjectLabel(kLabelProgram, glsl->GetGLProgram(), LabelLength(name), name);
}
