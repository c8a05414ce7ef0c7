/*
 * Stores textures in a property sheet along with companion vectors for scale and offset, texel
 * size and HDR values. A companion is an ordinary vector property named after the texture plus a
 * suffix, and the texture value caches its position within the vector section. Binding a texture
 * finds or adds its entry, writes the ID and dimensions through ShaderTextureValue::Set, then
 * writes companions through SetAuxVector, which looks them up by name when the cached position is
 * unusable. Adding a property can move the value buffer, so code here holds offsets across an add
 * and fetches references afresh.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

namespace
{
// Suffixes are appended to the texture's own name, so "_MainTex" gets its scale and offset from
// "_MainTex_ST".
const char* const kTexAuxScaleOffset = "_ST";
const char* const kTexAuxTexelSize = "_TexelSize";
const char* const kTexAuxHDR = "_HDR";

// Scale is in x and y, offset in z and w, so this default leaves coordinates unchanged.
const Vector4f kTexDefaultScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
const Vector4f kTexDefaultTexelSize{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4f kTexDefaultHDR{1.0f, 1.0f, 0.0f, 0.0f};

const char* TextureDimensionWord(int32_t dimension)
{
    // The table is indexed directly by dimension, so its order and the bound of 7 must stay in
    // step with the dimension values. For example, 4 gives "cubemap", while -1 or 7 gives
    // "unknown".
    static const char* const kWords[] = {"NONE", "any", "2D", "3D", "cubemap", "texarray", "cubearray"};
    return dimension >= 0 && dimension < 7 ? kWords[dimension] : "unknown";
}

bool NearlyEqualForScaleOffset(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}
} // namespace

// A dimension mismatch is reported but does not reject the assignment: the new ID and dimension
// are already stored, and the VR usage follows. The cached companion indices and the declared
// dimension are left alone.
void ShaderTextureValue::Set(ShaderTextureValue& value, int32_t id, int32_t dimension, int32_t vrUsage,
                             FastPropertyName name)
{
    value.textureID = id;
    value.dimension = dimension;
    // Clearing a texture passes zero for both ID and dimension, which skips the check, so any
    // declared dimension can be unbound without an error.
    if ((id != 0 || dimension != 0) && value.declaredDimension != kTexDimAny && value.declaredDimension != dimension)
    {
        ReportLogMessage(Format("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                TextureDimensionWord(dimension), TextureDimensionWord(value.declaredDimension),
                                name.GetName())
                             .c_str(),
                         0, "", __LINE__, kLogModeError, 0, 0, 0);
    }
    value.vrUsage = vrUsage;
}

// Returns a position relative to the start of the vector section, or -1 if the property could not
// be added. With a section start of 4, absolute index 6 becomes 2, and it still resolves correctly
// if an earlier section grows and the start becomes 5.
int ShaderPropertySheet::GetTextureAuxIndex(FastPropertyName textureName, const char* suffix)
{
    EngineString auxName(textureName.GetName());
    auxName += suffix;
    const FastPropertyName aux(auxName.c_str());
    int index = FindPropertyIndex(aux, kShaderPropVector);
    // A vector that already exists under this name is adopted and flagged as a companion, not
    // duplicated.
    if (index >= 0)
        m_Descriptors[static_cast<size_t>(index)] |= kShaderPropDescTextureAux;
    else
        index = AddProperty(aux, kShaderPropVector, sizeof(Vector4f), 0, kShaderPropDescTextureAux).second;
    // The section start is read after the add, so it matches the index that the add returned.
    return index < 0 ? -1 : index - m_SectionStarts[kShaderPropVector];
}

// Writes one companion vector; cachedIndex selects which index field of the texture value to use
// and refresh. If the companion can be neither found nor added, the write is silently dropped.
void ShaderPropertySheet::SetAuxVector(int offset, int32_t ShaderTextureValue::*cachedIndex, FastPropertyName name,
                                       const char* suffix, const Vector4f& value)
{
    int index = ValueAt<ShaderTextureValue>(offset).*cachedIndex;
    const int vectorCount = m_SectionStarts[kShaderPropVector + 1] - m_SectionStarts[kShaderPropVector];
    // A value copied in from elsewhere may carry an index this sheet does not have.
    if (index < 0 || index >= vectorCount)
    {
        index = GetTextureAuxIndex(name, suffix);
        if (index < 0)
            return;
        // The texture value is fetched again by offset because the lookup above may have added a
        // property and moved the buffer.
        ValueAt<ShaderTextureValue>(offset).*cachedIndex = index;
    }
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(m_SectionStarts[kShaderPropVector] + index)];
    ValueAt<Vector4f>(static_cast<int>(ShaderPropOffset(descriptor))) = value;
}

// Returns the byte offset of the new texture value, or -1 on failure. That offset is reused after
// each companion is added, so it has to remain valid when further properties join the sheet.
int ShaderPropertySheet::AddTextureProperty(FastPropertyName name, const ShaderTextureDefault* shaderDefault)
{
    const int offset = AddProperty(name, kShaderPropTexture, sizeof(ShaderTextureValue), 0, 0).first;
    if (offset < 0)
        return -1;
    ShaderTextureValue value;
    if (shaderDefault != nullptr)
    {
        value.declaredDimension = shaderDefault->declaredDimension;
        value.defaultTextureName = shaderDefault->defaultTextureName;
    }
    // The value must be in the sheet before the companions are set, since SetAuxVector reads and
    // updates the index fields stored there.
    ValueAt<ShaderTextureValue>(offset) = value;
    SetAuxVector(offset, &ShaderTextureValue::stIndex, name, kTexAuxScaleOffset, kTexDefaultScaleOffset);
    SetAuxVector(offset, &ShaderTextureValue::texelSizeIndex, name, kTexAuxTexelSize, kTexDefaultTexelSize);
    SetAuxVector(offset, &ShaderTextureValue::hdrIndex, name, kTexAuxHDR, kTexDefaultHDR);
    return offset;
}

int ShaderPropertySheet::FindOrAddTexture(FastPropertyName name)
{
    const int offset = FindTexture(name);
    return offset >= 0 ? offset : AddTextureProperty(name, nullptr);
}

// Unbinds the texture and resets texel size and HDR, which describe the bound texture. Scale and
// offset are deliberately untouched, so they survive until another texture is bound.
void ShaderPropertySheet::SetTextureNone(int offset, FastPropertyName name)
{
    ShaderTextureValue::Set(ValueAt<ShaderTextureValue>(offset), 0, 0, 0, name);
    SetAuxVector(offset, &ShaderTextureValue::texelSizeIndex, name, kTexAuxTexelSize, kTexDefaultTexelSize);
    SetAuxVector(offset, &ShaderTextureValue::hdrIndex, name, kTexAuxHDR, kTexDefaultHDR);
}

void ShaderPropertySheet::SetTextureScaleOffsetAt(int offset, FastPropertyName name, float scaleX, float scaleY,
                                                  float offsetX, float offsetY)
{
    Vector4f value{scaleX, scaleY, offsetX, offsetY};
    // Each pair snaps only when both members are within 1e-6 of the default. Scale (1.0000005, 1)
    // becomes exactly (1, 1), but (1.0000005, 2) is stored as given.
    if (NearlyEqualForScaleOffset(scaleX, 1.0f) && NearlyEqualForScaleOffset(scaleY, 1.0f))
    {
        value.x = 1.0f;
        value.y = 1.0f;
    }
    if (NearlyEqualForScaleOffset(offsetX, 0.0f) && NearlyEqualForScaleOffset(offsetY, 0.0f))
    {
        value.z = 0.0f;
        value.w = 0.0f;
    }
    SetAuxVector(offset, &ShaderTextureValue::stIndex, name, kTexAuxScaleOffset, value);
}

void ShaderPropertySheet::SetTextureScaleOffset(FastPropertyName name, float scaleX, float scaleY, float offsetX,
                                                float offsetY)
{
    const int offset = FindOrAddTexture(name);
    if (offset >= 0)
        SetTextureScaleOffsetAt(offset, name, scaleX, scaleY, offsetX, offsetY);
}

// Changes one of the four values by reading the current vector, replacing a component and writing
// everything back. On a new texture, setting component 0 to 2 yields (2, 1, 0, 0).
void ShaderPropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    const int offset = FindOrAddTexture(name);
    if (offset < 0)
        return;
    Vector4f current = kTexDefaultScaleOffset;
    const int index = ValueAt<ShaderTextureValue>(offset).stIndex;
    const int vectorStart = m_SectionStarts[kShaderPropVector];
    if (index >= 0 && index < m_SectionStarts[kShaderPropVector + 1] - vectorStart)
    {
        current = GetVectorValueAt(
            static_cast<int>(ShaderPropOffset(m_Descriptors[static_cast<size_t>(vectorStart + index)])));
    }
    else
    {
        // Without a usable cached index, as after CopyTextureProperty, the vector may still exist
        // under its name. Looking it up keeps the other three components from falling back to
        // defaults.
        EngineString auxName(name.GetName());
        auxName += kTexAuxScaleOffset;
        const int existing = FindVector(FastPropertyName(auxName.c_str()));
        if (existing >= 0)
            current = GetVectorValueAt(existing);
    }
    float* components = &current.x;
    // Out-of-range components are clamped, so -1 writes x and 7 writes w. The indexing relies on
    // x, y, z and w being contiguous floats.
    components[std::clamp(component, 0, 3)] = value;
    SetTextureScaleOffsetAt(offset, name, current.x, current.y, current.z, current.w);
}

void ShaderPropertySheet::SetTextureFromID(FastPropertyName name, const TextureBinding* binding)
{
    const int offset = FindOrAddTexture(name);
    if (offset < 0)
        return;
    // A null binding and a zero ID both unbind, so a binding's dimension and vectors are ignored
    // when it has no texture.
    if (binding == nullptr || binding->textureID == 0)
    {
        SetTextureNone(offset, name);
        return;
    }
    SetTextureBindingAt(offset, name, *binding);
}

// Expects an offset that already refers to a texture in this sheet. Scale and offset are not part
// of a binding and keep their values.
void ShaderPropertySheet::SetTextureBindingAt(int offset, FastPropertyName name, const TextureBinding& binding)
{
    ShaderTextureValue::Set(ValueAt<ShaderTextureValue>(offset), binding.textureID, binding.dimension, binding.vrUsage,
                            name);
    const float* texel = binding.texelSize;
    const float* hdr = binding.hdrDecode;
    SetAuxVector(offset, &ShaderTextureValue::texelSizeIndex, name, kTexAuxTexelSize,
                 {texel[0], texel[1], texel[2], texel[3]});
    SetAuxVector(offset, &ShaderTextureValue::hdrIndex, name, kTexAuxHDR, {hdr[0], hdr[1], hdr[2], hdr[3]});
}

void ShaderPropertySheet::SetTexture2DByID(FastPropertyName name, int32_t textureId, int width, int height,
                                           float texelX, float texelY)
{
    const int offset = FindOrAddTexture(name);
    if (offset < 0)
        return;
    if (textureId != 0)
    {
        // The dimension is fixed to 2D, so a property declared as, say, a cubemap logs a mismatch
        // here. The texel vector packs the caller's texel sizes first, then width and height.
        ShaderTextureValue::Set(ValueAt<ShaderTextureValue>(offset), textureId, kTexDim2D, 0, name);
        SetAuxVector(offset, &ShaderTextureValue::texelSizeIndex, name, kTexAuxTexelSize,
                     {texelX, texelY, static_cast<float>(width), static_cast<float>(height)});
        SetAuxVector(offset, &ShaderTextureValue::hdrIndex, name, kTexAuxHDR, kTexDefaultHDR);
        return;
    }
    SetTextureNone(offset, name);
}

void ShaderPropertySheet::SetTextureValue(FastPropertyName name, const ShaderTextureValue& value)
{
    // The value may live in this sheet's own buffer, which adding the property can move.
    const ShaderTextureValue copy = value;
    const int offset = FindOrAddTexture(name);
    if (offset >= 0)
        ValueAt<ShaderTextureValue>(offset) = copy;
}

// Unlike FindOrAddTexture, this creates no companion vectors.
int ShaderPropertySheet::FindOrAddBareTexture(FastPropertyName name)
{
    int offset = FindTexture(name);
    if (offset < 0)
    {
        offset = AddProperty(name, kShaderPropTexture, sizeof(ShaderTextureValue), 0, 0).first;
        // The new slot needs a constructed value first, because ShaderTextureValue::Set reads the
        // declared dimension already stored in it.
        if (offset >= 0)
            ValueAt<ShaderTextureValue>(offset) = ShaderTextureValue();
    }
    return offset;
}

void ShaderPropertySheet::SetTextureProperty(FastPropertyName name, int32_t textureId, int32_t dimension,
                                             int32_t vrUsage)
{
    const int offset = FindOrAddBareTexture(name);
    if (offset >= 0)
        ShaderTextureValue::Set(ValueAt<ShaderTextureValue>(offset), textureId, dimension, vrUsage, name);
}

void ShaderPropertySheet::CopyVectorProperty(FastPropertyName name, const ShaderPropertySheet& source)
{
    const int sourceIndex = source.FindPropertyIndex(name, kShaderPropVector);
    if (sourceIndex < 0)
        return;
    const uint32_t sourceDescriptor = source.m_Descriptors[static_cast<size_t>(sourceIndex)];
    // Taken by value before the add below, so the data stays good even if source is this same
    // sheet and its buffer moves.
    const Vector4f stored = source.GetVectorValueAt(static_cast<int>(ShaderPropOffset(sourceDescriptor)));
    // The stored value is already linear: copy it as it is rather than through the colour conversion.
    const int index = FindOrAddValue(name, kShaderPropVector, sizeof(Vector4f), 0);
    if (index < 0)
        return;
    uint32_t& descriptor = m_Descriptors[static_cast<size_t>(index)];
    // The descriptor holds both the offset and the flags, so only these two flags are merged in;
    // the destination keeps its own offset.
    descriptor |= sourceDescriptor & (kShaderPropDescSRGB | kShaderPropDescTextureAux);
    ValueAt<Vector4f>(static_cast<int>(ShaderPropOffset(descriptor))) = stored;
}

// Copies the texture and whichever companions the source has indexed. Fields are assigned
// directly, so no dimension check runs, and the declared dimension comes from the source too.
void ShaderPropertySheet::CopyTextureProperty(FastPropertyName name, const ShaderPropertySheet& source)
{
    const int sourceOffset = source.FindTexture(name);
    if (sourceOffset < 0)
        return;
    const ShaderTextureValue sourceValue = source.GetTextureValueAt(sourceOffset);
    const int offset = FindOrAddTexture(name);
    if (offset < 0)
        return;
    ShaderTextureValue& value = ValueAt<ShaderTextureValue>(offset);
    value.textureID = sourceValue.textureID;
    value.dimension = sourceValue.dimension;
    value.declaredDimension = sourceValue.declaredDimension;
    value.vrUsage = sourceValue.vrUsage;
    value.defaultTextureName = sourceValue.defaultTextureName;
    // The source's indices refer to its own vector section and mean nothing here. With -1, the
    // next SetAuxVector call finds the companion by name and caches the local position.
    value.stIndex = -1;
    value.texelSizeIndex = -1;
    value.hdrIndex = -1;
    const int sourceVectorCount = source.GetSectionEnd(kShaderPropVector) - source.GetSectionStart(kShaderPropVector);
    // Companions are carried over by name, since the same vector can sit at different positions in
    // the two sheets. These copies may add properties, so the value reference above must not be
    // used from here on.
    for (const int auxIndex : {sourceValue.stIndex, sourceValue.texelSizeIndex, sourceValue.hdrIndex})
    {
        if (auxIndex >= 0 && auxIndex < sourceVectorCount)
            CopyVectorProperty(
                FastPropertyName::FromIndex(source.GetNameAt(source.GetSectionStart(kShaderPropVector) + auxIndex)),
                source);
    }
}
