#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

class Texture;

// Sections of a sheet, in their fixed order.
enum ShaderPropertyType : int
{
    kShaderPropFloat = 0,
    kShaderPropVector = 1,
    kShaderPropMatrix = 2,
    kShaderPropTexture = 3,
    kShaderPropBuffer = 4,
    kShaderPropTypeCount = 5,
};

// Setter flags.
enum ShaderPropertyFlags : uint32_t
{
    kShaderPropFlagSRGB = 1u << 0,     // the value is a gamma-space colour
    kShaderPropFlagNoLookup = 1u << 1, // the caller knows the name is new: append without a scan
};

// A property's descriptor: value offset, array size, and two marks.
constexpr uint32_t kShaderPropOffsetMask = 0x000FFFFFu;
constexpr int kShaderPropArraySizeShift = 20;
constexpr uint32_t kShaderPropArraySizeMask = 0x3FFu;
constexpr uint32_t kShaderPropDescSRGB = 1u << 30;
constexpr uint32_t kShaderPropDescTextureAux = 1u << 31;
// Values live below 1 MiB (20-bit offsets); arrays hold at most 1023 elements.
constexpr size_t kShaderPropMaxValueBytes = size_t(1) << 20;
constexpr int kShaderPropMaxArraySize = 1023;

inline uint32_t ShaderPropOffset(uint32_t descriptor)
{
    return descriptor & kShaderPropOffsetMask;
}
inline int ShaderPropArraySize(uint32_t descriptor)
{
    return static_cast<int>((descriptor >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask);
}

// Texture dimension codes; the words appear in the dimension error.
enum ShaderTextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDimAny = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDim2DArray = 5,
    kTexDimCubeArray = 6,
};

// The value of a texture property. The auxiliary indices are relative to the vector section.
struct ShaderTextureValue
{
    int32_t textureID = 0;
    int32_t dimension = kTexDimNone;
    int32_t declaredDimension = kTexDimAny;
    int32_t vrUsage = 0;
    int32_t defaultTextureName = -1;
    int32_t stIndex = -1;
    int32_t texelSizeIndex = -1;
    int32_t hdrIndex = -1;

    // Stores id and dimension, reporting an error (and storing anyway) when a set texture's dimension
    // does not fit the declared one; then the VR usage.
    static void Set(ShaderTextureValue& value, int32_t id, int32_t dimension, int32_t vrUsage, FastPropertyName name);
};
static_assert(sizeof(ShaderTextureValue) == 32);

// Input of SetTextureFromID: a texture known by id (light cookies, shadow maps).
struct TextureBinding
{
    int32_t textureID;
    int32_t dimension;
    int32_t vrUsage;
    float texelSize[4];
    float hdrDecode[4];
};
static_assert(sizeof(TextureBinding) == 44);

// What a shader declares for a texture property.
struct ShaderTextureDefault
{
    int32_t declaredDimension;
    int32_t defaultTextureName; // property id of the default texture's name ("white", "bump" ...)
};

// The active colour space decides whether gamma colours are stored converted to linear (1 = linear).
// The player settings register the query; without one, and while it answers anything but 1, values are
// stored as given.
using ActiveColorSpaceQuery = int32_t (*)();
// Returns the previous query.
ActiveColorSpaceQuery SetActiveColorSpaceQuery(ActiveColorSpaceQuery query);
bool IsActiveColorSpaceLinear();

// Shader property values keyed by property id: one packed value buffer and two parallel arrays of ids and
// descriptors grouped by type, with a cached hash. Written by one thread, then shared read-only by
// reference; a holder copies before changing a shared sheet.
class ShaderPropertySheet : private ThreadSharedObject
{
public:
    explicit ShaderPropertySheet(MemLabelIdentifier label);
    ShaderPropertySheet(MemLabelIdentifier label, const ShaderPropertySheet& other);
    ~ShaderPropertySheet() override = default;

    using ThreadSharedObject::AddRef;
    using ThreadSharedObject::GetMemLabel;
    using ThreadSharedObject::GetRefCount;
    using ThreadSharedObject::Release;

    virtual bool HasBuiltinEntries() const { return false; }

    // Whole-sheet operations.
    void CopyFrom(const ShaderPropertySheet& other);
    void Clear(bool keepMemory);
    void Reserve(size_t count);
    void ReserveValueBytes(size_t bytes);
    uint32_t ComputeHash();
    uint32_t GetHash() const { return m_Hash; }
    uint32_t GetLayoutHash() const { return m_LayoutHash; }

    // Appends without a lookup. Returns (value offset, property index), or (-1, -1) when the values
    // would pass 1 MiB: that is reported and the sheet is left unchanged.
    std::pair<int, int> AddProperty(FastPropertyName name, ShaderPropertyType type, size_t size, int arraySize,
                                    uint32_t descriptorFlags);

    // Lookups: linear scans of one section.
    int FindPropertyIndex(FastPropertyName name, ShaderPropertyType type) const
    {
        const int32_t* names = m_Names.data();
        const int32_t* end = names + m_SectionStarts[type + 1];
        const int32_t* found = std::find(names + m_SectionStarts[type], end, name.index);
        return found == end ? -1 : static_cast<int>(found - names);
    }
    int FindFloat(FastPropertyName name) const { return FindOffset(name, kShaderPropFloat); }
    int FindVector(FastPropertyName name) const { return FindOffset(name, kShaderPropVector); }
    int FindMatrix(FastPropertyName name) const { return FindOffset(name, kShaderPropMatrix); }
    int FindTexture(FastPropertyName name) const { return FindOffset(name, kShaderPropTexture); }
    int FindBuffer(FastPropertyName name) const { return FindOffset(name, kShaderPropBuffer); }
    bool HasProperty(FastPropertyName name) const;

    // Setters; flags are ShaderPropertyFlags (the matrix and buffer setters use only the no-lookup bit).
    // An existing plain value is stored in place; the rest (adding, marks, conversion) is out of line.
    void SetFloat(FastPropertyName name, uint32_t flags, float value)
    {
        if (!StorePlainInPlace(name, kShaderPropFloat, flags, &value, sizeof value))
            SetFloatSlow(name, flags, value);
    }
    void SetVector(FastPropertyName name, const Vector4f& value, uint32_t flags)
    {
        if (!StorePlainInPlace(name, kShaderPropVector, flags, &value, sizeof value))
            SetVectorSlow(name, value, flags);
    }
    void SetVectorComponent(FastPropertyName name, int component, const Vector4f& defaultValue, uint32_t flags,
                            float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value, uint32_t flags);
    void SetBuffer(FastPropertyName name, int32_t bufferId, uint32_t flags);

    // Arrays are sized by their first set (at most 1023 elements) and never grow. data null zeroes the
    // elements. Returns the value offset, or -1 when nothing was stored.
    int SetArrayProperty(FastPropertyName name, ShaderPropertyType type, const void* data, size_t elementSize,
                         size_t count);
    // Declares an array whose elements the caller fills.
    void AddArrayProperty(FastPropertyName name, ShaderPropertyType type, size_t count);

    // Texture properties and their "_ST", "_TexelSize" and "_HDR" vectors.
    int FindOrAddTexture(FastPropertyName name);
    int AddTextureProperty(FastPropertyName name, const ShaderTextureDefault* shaderDefault);
    void SetTextureScaleOffset(FastPropertyName name, float scaleX, float scaleY, float offsetX, float offsetY);
    void SetTextureScaleOffsetAt(int offset, FastPropertyName name, float scaleX, float scaleY, float offsetX,
                                 float offsetY);
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void SetTextureFromID(FastPropertyName name, const TextureBinding* binding);
    // The setters that take a texture object live beside the texture class (Runtime/Graphics); null sets
    // no texture. `ownId` binds the texture's own id and data size, else the id and size it reports.
    void SetTexture(FastPropertyName name, const Texture* texture);
    void SetTextureAt(int offset, FastPropertyName name, const Texture* texture, bool ownId);
    void SetTextureWithScaleOffset(FastPropertyName name, const Texture* texture, const Vector2f& scale,
                                   const Vector2f& offset);
    void SetGUITextureWithScaleOffset(FastPropertyName name, const Texture* texture, const Vector2f& scale,
                                      const Vector2f& offset);
    // A texture property without a "_ST" vector (script property blocks).
    void SetTextureWithoutScaleOffset(FastPropertyName name, const Texture* texture);
    void SetTexture2DByID(FastPropertyName name, int32_t textureId, int width, int height, float texelX, float texelY);
    void SetTextureValue(FastPropertyName name, const ShaderTextureValue& value);
    void SetTextureProperty(FastPropertyName name, int32_t textureId, int32_t dimension, int32_t vrUsage);
    void CopyTextureProperty(FastPropertyName name, const ShaderPropertySheet& source);
    void CopyVectorProperty(FastPropertyName name, const ShaderPropertySheet& source);
    // The index, relative to the vector section, of the texture's auxiliary vector (name + suffix),
    // created and marked when missing; -1 when the sheet is full.
    int GetTextureAuxIndex(FastPropertyName textureName, const char* suffix);

    // Readers by property index (from a lookup).
    int GetPropertyCount() const { return m_SectionStarts[kShaderPropTypeCount]; }
    int GetSectionStart(ShaderPropertyType type) const { return m_SectionStarts[type]; }
    int GetSectionEnd(ShaderPropertyType type) const { return m_SectionStarts[type + 1]; }
    int32_t GetNameAt(int index) const { return m_Names[static_cast<size_t>(index)]; }
    uint32_t GetDescriptorAt(int index) const { return m_Descriptors[static_cast<size_t>(index)]; }
    // Stored values converted back to gamma space for gamma colours in linear space.
    float GetFloatAt(int index) const;
    Vector4f GetVectorAt(int index) const;
    // (first element, element count), or (null, 0) for a single value.
    std::pair<const void*, int> GetArrayAt(int index) const;
    const float* GetFloatArrayAt(int index) const;
    const Vector4f* GetVectorArrayAt(int index) const;
    const Matrix4x4f* GetMatrixArrayAt(int index) const;
    // Direct reads of stored (linear) values at an offset from a lookup.
    const uint8_t* GetValueData() const { return m_Values.data(); }
    size_t GetValueBytes() const { return m_Values.size(); }
    const ShaderTextureValue& GetTextureValueAt(int offset) const { return ValueAt<ShaderTextureValue>(offset); }
    const Vector4f& GetVectorValueAt(int offset) const { return ValueAt<Vector4f>(offset); }

    // The command-stream form: section starts, names, descriptors, values, hash, layout hash.
    size_t GetSerializedSize() const;
    void WriteSerialized(void* destination) const;
    // Views the bytes in place (the arrays never free or grow them). False, leaving the sheet empty,
    // when the bytes do not hold a consistent sheet.
    bool ReadSerializedInPlace(const void* source, size_t size);

protected:
    int FindOffset(FastPropertyName name, ShaderPropertyType type) const
    {
        const int index = FindPropertyIndex(name, type);
        return index < 0 ? -1 : static_cast<int>(ShaderPropOffset(m_Descriptors[static_cast<size_t>(index)]));
    }
    template <typename T> T& ValueAt(int offset) { return *reinterpret_cast<T*>(m_Values.data() + offset); }
    template <typename T> const T& ValueAt(int offset) const
    {
        return *reinterpret_cast<const T*>(m_Values.data() + offset);
    }
    bool StorePlainInPlace(FastPropertyName name, ShaderPropertyType type, uint32_t flags, const void* value,
                           size_t size)
    {
        if (flags != 0)
            return false;
        const int index = FindPropertyIndex(name, type);
        if (index < 0)
            return false;
        const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
        if ((descriptor & kShaderPropDescSRGB) != 0)
            return false;
        std::memcpy(m_Values.data() + ShaderPropOffset(descriptor), value, size);
        return true;
    }
    void SetFloatSlow(FastPropertyName name, uint32_t flags, float value);
    void SetVectorSlow(FastPropertyName name, const Vector4f& value, uint32_t flags);
    // Find-or-add for the single-value setters; returns the property index or -1 when the sheet is full.
    int FindOrAddValue(FastPropertyName name, ShaderPropertyType type, size_t size, uint32_t flags);
    // Room for bytes more value bytes within the limit; reports when there is none.
    bool CanGrowValues(size_t bytes, FastPropertyName name) const;
    void SetTextureNone(int offset, FastPropertyName name);
    void SetTextureBindingAt(int offset, FastPropertyName name, const TextureBinding& binding);
    // A texture property without auxiliary vectors, added when missing; -1 when the sheet is full.
    int FindOrAddBareTexture(FastPropertyName name);
    // Writes a texture's auxiliary vector, resolving and caching its index first when needed.
    void SetAuxVector(int offset, int32_t ShaderTextureValue::*cachedIndex, FastPropertyName name, const char* suffix,
                      const Vector4f& value);

    int32_t m_SectionStarts[kShaderPropTypeCount + 1] = {};
    dynamic_array<int32_t> m_Names;
    dynamic_array<uint32_t> m_Descriptors;
    dynamic_array<uint8_t, 16> m_Values;
    uint32_t m_Hash = 0;
    uint32_t m_LayoutHash = 0;
};

// The element size of one array element of a section (4 floats, 16 vectors, 64 matrices and others).
size_t ShaderPropertyArrayElementSize(ShaderPropertyType type);
