/*
 * Keeps shader properties in three flat lists. Names and descriptors run in parallel, grouped by
 * type through m_SectionStarts; values lie packed in one byte block in order of addition, and a
 * descriptor holds a value's offset, array size and flags. Setters find or add an entry, then
 * write through its offset; values marked sRGB are stored linear and handed back in gamma while
 * the linear colour space is active. The setters here leave the hashes alone, so ComputeHash has
 * to run after changes. A sheet can also be written as one block and read back in place.
 */
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/MurmurHash.h"

namespace
{
constinit std::atomic<ActiveColorSpaceQuery> s_ActiveColorSpaceQuery{nullptr};

constexpr size_t kShaderPropValueSizes[kShaderPropTypeCount] = {4, 16, 64, 32, 4};
constexpr uint32_t kShaderPropHashSeed = 0x9747b28cu;
// Section starts (6 ints) before the lists, hash and layout hash after them.
constexpr size_t kShaderPropSerializedHead = sizeof(int32_t) * (kShaderPropTypeCount + 1);
constexpr size_t kShaderPropSerializedTail = 2 * sizeof(uint32_t);

Vector4f SheetColorToLinear(const Vector4f& v)
{
    return {GammaToLinearSpace(v.x), GammaToLinearSpace(v.y), GammaToLinearSpace(v.z), v.w};
}
} // namespace

ActiveColorSpaceQuery SetActiveColorSpaceQuery(ActiveColorSpaceQuery query)
{
    return s_ActiveColorSpaceQuery.exchange(query, std::memory_order_acq_rel);
}

// Without a query the answer is false, and sRGB values are then stored and returned unconverted.
bool IsActiveColorSpaceLinear()
{
    const ActiveColorSpaceQuery query = s_ActiveColorSpaceQuery.load(std::memory_order_acquire);
    return query != nullptr && query() == 1;
}

size_t ShaderPropertyArrayElementSize(ShaderPropertyType type)
{
    if (type == kShaderPropFloat)
        return 4;
    if (type == kShaderPropVector)
        return 16;
    return 64;
}

ShaderPropertySheet::ShaderPropertySheet(MemLabelIdentifier label)
    : ThreadSharedObject(label), m_Names(label), m_Descriptors(label), m_Values(label)
{
}

ShaderPropertySheet::ShaderPropertySheet(MemLabelIdentifier label, const ShaderPropertySheet& other)
    : ThreadSharedObject(label), m_Names(label), m_Descriptors(label), m_Values(label)
{
    CopyFrom(other);
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& other)
{
    if (this == &other)
        return;
    std::copy(std::begin(other.m_SectionStarts), std::end(other.m_SectionStarts), m_SectionStarts);
    m_Names = other.m_Names;
    m_Descriptors = other.m_Descriptors;
    m_Values = other.m_Values;
    m_Hash = other.m_Hash;
    m_LayoutHash = other.m_LayoutHash;
}

// Lists borrowed by ReadSerializedInPlace are dropped even when keepMemory is set; lists the sheet
// owns can keep their memory for refilling.
void ShaderPropertySheet::Clear(bool keepMemory)
{
    std::fill(std::begin(m_SectionStarts), std::end(m_SectionStarts), 0);
    m_Hash = 0;
    m_LayoutHash = 0;
    if (keepMemory && m_Names.owns_data() && m_Values.owns_data())
    {
        m_Names.clear();
        m_Descriptors.clear();
        m_Values.clear();
        return;
    }
    m_Names.clear_dealloc();
    m_Descriptors.clear_dealloc();
    m_Values.clear_dealloc();
}

void ShaderPropertySheet::Reserve(size_t count)
{
    m_Names.reserve(count);
    m_Descriptors.reserve(count);
}

void ShaderPropertySheet::ReserveValueBytes(size_t bytes)
{
    m_Values.reserve(bytes);
}

// Chains three hashes, each seeding the next: names, descriptors, values. Sheets with equal names
// and descriptors thus share m_LayoutHash whatever their values. Descriptors contain offsets, so
// the order of addition counts too.
uint32_t ShaderPropertySheet::ComputeHash()
{
    const uint32_t count = static_cast<uint32_t>(GetPropertyCount());
    if (count == 0)
    {
        m_Hash = 0;
        m_LayoutHash = 0;
        return 0;
    }
    const uint32_t names = MurmurHash2A(m_Names.data(), 4 * count, kShaderPropHashSeed);
    m_LayoutHash = MurmurHash2A(m_Descriptors.data(), 4 * count, names);
    m_Hash = MurmurHash2A(m_Values.data(), static_cast<uint32_t>(m_Values.size()), m_LayoutHash);
    return m_Hash;
}

bool ShaderPropertySheet::CanGrowValues(size_t bytes, FastPropertyName name) const
{
    // Testing bytes first keeps the subtraction from wrapping below zero. With 16 bytes left, a
    // vector just fits and a 64-byte matrix is refused.
    if (bytes <= kShaderPropMaxValueBytes && m_Values.size() <= kShaderPropMaxValueBytes - bytes)
        return true;
    ReportLogMessage(Format("Property (%s) does not fit: a shader property sheet holds at most 1 MiB of values "
                            "(%zu in use, %zu more asked for).",
                            name.GetName(), m_Values.size(), bytes)
                         .c_str(),
                     0, "", __LINE__, kLogModeError, 0, 0, 0);
    return false;
}

// Appends the value to the block and the entry to the end of its type's section. Existing offsets
// stay right, but indices in later sections move up by one. Returns {offset, index}, or {-1, -1}
// when the value does not fit. It does not look for an existing entry of the same name.
std::pair<int, int> ShaderPropertySheet::AddProperty(FastPropertyName name, ShaderPropertyType type, size_t size,
                                                     int arraySize, uint32_t descriptorFlags)
{
    if (!CanGrowValues(size, name))
        return {-1, -1};
    // A section ends where the next begins. With starts {0, 2, 3, 3, 3, 3}, adding a property of
    // type 0 gives index 2 and starts {0, 3, 4, 4, 4, 4}; the type 1 entry moves from index 2 to
    // 3.
    const int index = m_SectionStarts[type + 1];
    for (int k = type + 1; k <= kShaderPropTypeCount; ++k)
        ++m_SectionStarts[k];
    const uint32_t offset = static_cast<uint32_t>(m_Values.size());
    m_Names.insert(m_Names.begin() + index, name.index);
    m_Descriptors.insert(m_Descriptors.begin() + index,
                         offset | (static_cast<uint32_t>(arraySize) << kShaderPropArraySizeShift) | descriptorFlags);
    // Exact growth: builders of whole sheets reserve first.
    m_Values.resize_uninitialized(offset + size, true);
    // The resize leaves the new bytes unset. Zeroing them gives AddArrayProperty its initial
    // contents and keeps stray memory out of the value hash when a first array set fills less than
    // was reserved.
    std::memset(m_Values.data() + offset, 0, size);
    return {static_cast<int>(offset), index};
}

// Searches all sections, since the same name may exist under several types.
bool ShaderPropertySheet::HasProperty(FastPropertyName name) const
{
    const int count = GetPropertyCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_Names[static_cast<size_t>(i)] == name.index)
            return true;
    }
    return false;
}

// Returns the entry's index, or -1 when a new one does not fit. kShaderPropFlagNoLookup skips the
// search, so the caller must know that the name is not there yet; otherwise a second entry is
// added. Array size 0 marks a single value.
int ShaderPropertySheet::FindOrAddValue(FastPropertyName name, ShaderPropertyType type, size_t size, uint32_t flags)
{
    if ((flags & kShaderPropFlagNoLookup) == 0)
    {
        const int index = FindPropertyIndex(name, type);
        if (index >= 0)
        {
            // The mark sticks: no setter here removes it when a later call comes without the flag.
            if ((flags & kShaderPropFlagSRGB) != 0)
                m_Descriptors[static_cast<size_t>(index)] |= kShaderPropDescSRGB;
            return index;
        }
    }
    return AddProperty(name, type, size, 0, (flags & kShaderPropFlagSRGB) != 0 ? kShaderPropDescSRGB : 0).second;
}

void ShaderPropertySheet::SetFloatSlow(FastPropertyName name, uint32_t flags, float value)
{
    const int index = FindOrAddValue(name, kShaderPropFloat, sizeof(float), flags);
    if (index < 0)
        return;
    // The descriptor decides, not this call's flags, so a property once marked sRGB is also
    // converted when set without the flag.
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    if ((descriptor & kShaderPropDescSRGB) != 0 && IsActiveColorSpaceLinear())
        value = GammaToLinearSpace(value);
    ValueAt<float>(static_cast<int>(ShaderPropOffset(descriptor))) = value;
}

void ShaderPropertySheet::SetVectorSlow(FastPropertyName name, const Vector4f& value, uint32_t flags)
{
    const int index = FindOrAddValue(name, kShaderPropVector, sizeof(Vector4f), flags);
    if (index < 0)
        return;
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    const bool convert = (descriptor & kShaderPropDescSRGB) != 0 && IsActiveColorSpaceLinear();
    ValueAt<Vector4f>(static_cast<int>(ShaderPropOffset(descriptor))) = convert ? SheetColorToLinear(value) : value;
}

// Changes one component and leaves the other three; a missing vector is first created from
// defaultValue.
void ShaderPropertySheet::SetVectorComponent(FastPropertyName name, int component, const Vector4f& defaultValue,
                                             uint32_t flags, float value)
{
    int index = (flags & kShaderPropFlagNoLookup) == 0 ? FindPropertyIndex(name, kShaderPropVector) : -1;
    if (index >= 0)
    {
        if ((flags & kShaderPropFlagSRGB) != 0)
            m_Descriptors[static_cast<size_t>(index)] |= kShaderPropDescSRGB;
    }
    else
    {
        const bool srgb = (flags & kShaderPropFlagSRGB) != 0;
        const auto [offset, added] =
            AddProperty(name, kShaderPropVector, sizeof(Vector4f), 0, srgb ? kShaderPropDescSRGB : 0);
        if (added < 0)
            return;
        index = added;
        ValueAt<Vector4f>(offset) =
            srgb && IsActiveColorSpaceLinear() ? SheetColorToLinear(defaultValue) : defaultValue;
    }
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    if ((descriptor & kShaderPropDescSRGB) != 0 && IsActiveColorSpaceLinear())
        value = GammaToLinearSpace(value);
    float* stored = &ValueAt<Vector4f>(static_cast<int>(ShaderPropOffset(descriptor))).x;
    // Out-of-range components land on the nearest one: -2 writes x and 7 writes w.
    stored[std::clamp(component, 0, 3)] = value;
}

void ShaderPropertySheet::SetMatrix(FastPropertyName name, const Matrix4x4f& value, uint32_t flags)
{
    const int index = FindOrAddValue(name, kShaderPropMatrix, 64, flags & kShaderPropFlagNoLookup);
    if (index >= 0)
        std::memcpy(m_Values.data() + ShaderPropOffset(m_Descriptors[static_cast<size_t>(index)]), &value, 64);
}

void ShaderPropertySheet::SetBuffer(FastPropertyName name, int32_t bufferId, uint32_t flags)
{
    const int index = FindOrAddValue(name, kShaderPropBuffer, sizeof(int32_t), flags & kShaderPropFlagNoLookup);
    if (index >= 0)
        ValueAt<int32_t>(static_cast<int>(ShaderPropOffset(m_Descriptors[static_cast<size_t>(index)]))) = bufferId;
}

// Returns the byte offset of the array, or -1 for a count of 0 or when a new array does not fit.
// The first set fixes the array size; a later, shorter set overwrites the leading elements and
// leaves the rest as they were.
int ShaderPropertySheet::SetArrayProperty(FastPropertyName name, ShaderPropertyType type, const void* data,
                                          size_t elementSize, size_t count)
{
    if (count == 0)
        return -1;
    int index = FindPropertyIndex(name, type);
    // Bytes that belong to the property. Three floats passed with element size 2 still reserve 3 *
    // 4 = 12; three elements of 5 bytes need 15, rounded up to 16.
    size_t capacityBytes;
    if (index < 0)
    {
        if (count > static_cast<size_t>(kShaderPropMaxArraySize))
        {
            ReportLogMessage(Format("Property (%s) exceeds maximum allowed array size (%zu). Cap to (%d).",
                                    name.GetName(), count, kShaderPropMaxArraySize)
                                 .c_str(),
                             0, "", __LINE__, kLogModeWarning, 0, 0, 0);
            count = kShaderPropMaxArraySize;
        }
        // Readers index the array by the section's own element size, and every value stays 4-aligned,
        // whatever element size the first set passes.
        capacityBytes = (count * std::max(elementSize, kShaderPropValueSizes[type]) + 3) & ~size_t(3);
        index = AddProperty(name, type, capacityBytes, static_cast<int>(count), 0).second;
        if (index < 0)
            return -1;
    }
    else
    {
        // A property added as a single value has array size 0, so an array set on it is capped to
        // 0 elements and writes no bytes.
        const size_t previous = static_cast<size_t>(ShaderPropArraySize(m_Descriptors[static_cast<size_t>(index)]));
        if (previous < count)
        {
            ReportLogMessage(Format("Property (%s) exceeds previous array size (%zu vs %zu). Cap to previous size.",
                                    name.GetName(), count, previous)
                                 .c_str(),
                             0, "", __LINE__, kLogModeWarning, 0, 0, 0);
            count = previous;
        }
        // Values are packed in order of addition: the next higher offset ends this one.
        const uint32_t offset = ShaderPropOffset(m_Descriptors[static_cast<size_t>(index)]);
        // Values of 16, 12 and 64 bytes at offsets 0, 16 and 28 make 92 in all; for offset 16 the
        // end falls from 92 to 28, giving 12 bytes. All descriptors are scanned because they are
        // grouped by type, not sorted by offset.
        uint32_t end = static_cast<uint32_t>(m_Values.size());
        for (uint32_t descriptor : m_Descriptors)
        {
            const uint32_t other = ShaderPropOffset(descriptor);
            if (other > offset && other < end)
                end = other;
        }
        capacityBytes = end - offset;
    }
    const int offset = static_cast<int>(ShaderPropOffset(m_Descriptors[static_cast<size_t>(index)]));
    // An element size other than the first set's never writes past the property's own bytes.
    const size_t bytes = std::min(count * elementSize, capacityBytes);
    if (data != nullptr)
        std::memcpy(m_Values.data() + offset, data, bytes);
    else
        std::memset(m_Values.data() + offset, 0, bytes);
    return offset;
}

// Reserves a zeroed array to be filled later. An existing entry of this name and type stays as it
// is, even if its size differs.
void ShaderPropertySheet::AddArrayProperty(FastPropertyName name, ShaderPropertyType type, size_t count)
{
    if (count == 0 || FindPropertyIndex(name, type) >= 0)
        return;
    if (count > static_cast<size_t>(kShaderPropMaxArraySize))
    {
        ReportLogMessage(Format("Property (%s) exceeds maximum allowed array size (%zu). Cap to (%d).", name.GetName(),
                                count, kShaderPropMaxArraySize)
                             .c_str(),
                         0, "", __LINE__, kLogModeWarning, 0, 0, 0);
        count = kShaderPropMaxArraySize;
    }
    AddProperty(name, type, count * ShaderPropertyArrayElementSize(type), static_cast<int>(count), 0);
}

// Undoes the conversion of SetFloatSlow. The round trip holds as long as the active colour space
// is the same at the set and at the get.
float ShaderPropertySheet::GetFloatAt(int index) const
{
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    const float value = ValueAt<float>(static_cast<int>(ShaderPropOffset(descriptor)));
    return (descriptor & kShaderPropDescSRGB) != 0 && IsActiveColorSpaceLinear() ? LinearToGammaSpace(value) : value;
}

Vector4f ShaderPropertySheet::GetVectorAt(int index) const
{
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    const Vector4f value = ValueAt<Vector4f>(static_cast<int>(ShaderPropOffset(descriptor)));
    if ((descriptor & kShaderPropDescSRGB) == 0 || !IsActiveColorSpaceLinear())
        return value;
    return {LinearToGammaSpace(value.x), LinearToGammaSpace(value.y), LinearToGammaSpace(value.z), value.w};
}

// Points into m_Values, so adding a property or clearing the sheet may invalidate the result. A
// single value gives {nullptr, 0}. Elements come back as stored, with no colour conversion.
std::pair<const void*, int> ShaderPropertySheet::GetArrayAt(int index) const
{
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    const int count = ShaderPropArraySize(descriptor);
    if (count == 0)
        return {nullptr, 0};
    return {m_Values.data() + ShaderPropOffset(descriptor), count};
}

const float* ShaderPropertySheet::GetFloatArrayAt(int index) const
{
    return static_cast<const float*>(GetArrayAt(index).first);
}

const Vector4f* ShaderPropertySheet::GetVectorArrayAt(int index) const
{
    return static_cast<const Vector4f*>(GetArrayAt(index).first);
}

const Matrix4x4f* ShaderPropertySheet::GetMatrixArrayAt(int index) const
{
    return static_cast<const Matrix4x4f*>(GetArrayAt(index).first);
}

// The fixed 32 bytes are six section starts (24) and two hashes (8). A sheet with one vector takes
// 16 + 8 + 32 = 56.
size_t ShaderPropertySheet::GetSerializedSize() const
{
    return m_Values.size() + 4 * (m_Names.size() + m_Descriptors.size()) + 32;
}

// destination needs room for GetSerializedSize bytes. The hashes are written as they stand, so run
// ComputeHash first if anything changed.
void ShaderPropertySheet::WriteSerialized(void* destination) const
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t count = static_cast<size_t>(GetPropertyCount());
    std::memcpy(out, m_SectionStarts, kShaderPropSerializedHead);
    out += kShaderPropSerializedHead;
    if (count != 0)
    {
        std::memcpy(out, m_Names.data(), 4 * count);
        std::memcpy(out + 4 * count, m_Descriptors.data(), 4 * count);
    }
    out += 8 * count;
    if (!m_Values.empty())
        std::memcpy(out, m_Values.data(), m_Values.size());
    out += m_Values.size();
    std::memcpy(out, &m_Hash, 4);
    std::memcpy(out + 4, &m_LayoutHash, 4);
}

// Checks the layout before borrowing anything, so the sheet is empty when this returns false. On
// success the lists point into source, which must stay alive while they do.
bool ShaderPropertySheet::ReadSerializedInPlace(const void* source, size_t size)
{
    Clear(false);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    // Names and descriptors are used in place as 32-bit words, hence the alignment test. The
    // shortest block, an empty sheet, has 32 bytes.
    if (size < kShaderPropSerializedHead + kShaderPropSerializedTail || reinterpret_cast<uintptr_t>(in) % 4 != 0)
        return false;
    int32_t starts[kShaderPropTypeCount + 1];
    std::memcpy(starts, in, kShaderPropSerializedHead);
    if (starts[0] != 0)
        return false;
    for (int k = 0; k < kShaderPropTypeCount; ++k)
    {
        // Starts that begin at 0 and never fall make the total count non-negative, so the cast to
        // size_t below cannot wrap.
        if (starts[k + 1] < starts[k])
            return false;
    }
    const size_t count = static_cast<size_t>(starts[kShaderPropTypeCount]);
    const size_t fixed = kShaderPropSerializedHead + kShaderPropSerializedTail;
    // A property takes 8 bytes here, name and descriptor. Dividing the remaining size avoids
    // multiplying a count that has not been checked yet.
    if (count > (size - fixed) / 8)
        return false;
    // For the 56-byte sheet with one vector: 56 - 32 - 8 = 16.
    const size_t valueBytes = size - fixed - 8 * count;
    // Values are whole words: a ragged end would leave the next property added off its alignment.
    if (valueBytes > kShaderPropMaxValueBytes || valueBytes % 4 != 0)
        return false;
    const uint32_t* descriptors = reinterpret_cast<const uint32_t*>(in + kShaderPropSerializedHead + 4 * count);
    for (int k = 0; k < kShaderPropTypeCount; ++k)
    {
        for (int i = starts[k]; i < starts[k + 1]; ++i)
        {
            const uint32_t descriptor = descriptors[i];
            // A single value stores array size 0 but still occupies one element.
            const size_t elements = static_cast<size_t>(std::max(ShaderPropArraySize(descriptor), 1));
            if (ShaderPropOffset(descriptor) % 4 != 0 ||
                ShaderPropOffset(descriptor) + elements * kShaderPropValueSizes[k] > valueBytes)
                return false;
        }
    }

    uint8_t* bytes = const_cast<uint8_t*>(in);
    m_Names.assign_borrowed(reinterpret_cast<int32_t*>(bytes + kShaderPropSerializedHead), count, count);
    m_Descriptors.assign_borrowed(const_cast<uint32_t*>(descriptors), count, count);
    m_Values.assign_borrowed(bytes + kShaderPropSerializedHead + 8 * count, valueBytes, valueBytes);
    std::copy(std::begin(starts), std::end(starts), m_SectionStarts);
    std::memcpy(&m_Hash, in + size - kShaderPropSerializedTail, 4);
    std::memcpy(&m_LayoutHash, in + size - 4, 4);
    return true;
}
