/*
 * Refreshes the values inside a recorded display list for a replay. Each patch record is resolved
 * to a built-in of the device, a property of the replay's sheet or a default, and the fetch
 * function of its kind writes the result. The calling-thread path fetches straight into the list;
 * the threaded path fetches into stream sections, which the reader copies into its list. Writer
 * and reader walk the same table of kinds and derive sizes from the list's records and counters,
 * so both sides must hold matching patch information or the stream falls out of step.
 */
#include "Runtime/GfxDevice/DisplayListPatchValues.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/GfxCommandStream.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/ThreadedDisplayList.h"

namespace
{
constexpr size_t kFloatBytes = 4;
constexpr size_t kVectorBytes = 16;
constexpr size_t kMatrixBytes = 64;
constexpr size_t kTextureBytes = 12;
constexpr size_t kBufferBytes = 4;

// A record without a name does not count as built-in, so it takes the sheet path.
bool IsBuiltinRecord(const ParameterPatch& patch)
{
    return patch.nameId != kShaderPropertyNoName && GetShaderPropertyIdKind(patch.nameId) != kShaderPropertyRegistered;
}

int BuiltinIndex(const ParameterPatch& patch)
{
    return static_cast<int>(static_cast<uint32_t>(patch.nameId) & ~kShaderPropertyKindMask);
}

// A count of 0 or less still means one element, so each record takes up some bytes.
size_t ElementCount(const ParameterPatch& patch)
{
    return static_cast<size_t>(std::max<int>(patch.count, 1));
}

// The property a record names in the replay's sheet: at its recorded position in the section while the
// sheet holds the recorded name there, else by name (a sheet of another layout, or a record without a
// position); -1 when the sheet does not hold it.
int FindRecordProperty(const ParameterPatch& patch, const ShaderPropertySheet& sheet, ShaderPropertyType section)
{
    if (patch.sourceIndex >= 0)
    {
        // The recorded position is relative to its section, so it still holds when earlier
        // sections grow. The name check catches a sheet that has another property there.
        const int index = sheet.GetSectionStart(section) + patch.sourceIndex;
        if (index < sheet.GetSectionEnd(section) && sheet.GetNameAt(index) == patch.nameId)
            return index;
    }
    return sheet.FindPropertyIndex(FastPropertyName::FromIndex(patch.nameId), section);
}

void FillDefaults(uint8_t* destination, size_t elementSize, size_t from, size_t count)
{
    for (size_t i = from; i < count; ++i)
    {
        if (elementSize == kMatrixBytes)
            std::memcpy(destination + i * elementSize, &Matrix4x4f::identity, kMatrixBytes);
        else
            std::memset(destination + i * elementSize, 0, elementSize);
    }
}

// Copies up to the record's count of elements from `source` (holding `available`), then defaults.
void CopyElements(uint8_t* destination, size_t elementSize, size_t count, const void* source, size_t available)
{
    // With 4 elements wanted and 2 available, 2 are copied and the last 2 get defaults; a null
    // source gives defaults throughout.
    const size_t copied = source != nullptr ? std::min(count, available) : 0;
    if (copied != 0)
        std::memcpy(destination, source, copied * elementSize);
    FillDefaults(destination, elementSize, copied, count);
}

void FetchValuePatch(const ParameterPatch& patch, uint8_t* destination, size_t elementSize,
                     const ShaderPropertySheet* properties, ShaderPropertyType section, const void* builtin,
                     size_t builtinCount)
{
    const size_t count = ElementCount(patch);
    // A built-in record never falls back to the sheet: with no built-in value it gets defaults.
    if (IsBuiltinRecord(patch))
    {
        CopyElements(destination, elementSize, count, builtin, builtinCount);
        return;
    }
    const int index = properties != nullptr ? FindRecordProperty(patch, *properties, section) : -1;
    if (index < 0)
    {
        FillDefaults(destination, elementSize, 0, count);
        return;
    }
    const uint32_t descriptor = properties->GetDescriptorAt(index);
    // An array size below 1 counts as one stored element.
    CopyElements(destination, elementSize, count, properties->GetValueData() + ShaderPropOffset(descriptor),
                 static_cast<size_t>(std::max(ShaderPropArraySize(descriptor), 1)));
}

const Vector4f* BuiltinVectors(const ParameterPatch& patch, const GfxDevice& builtins, size_t& count)
{
    const int index = BuiltinIndex(patch);
    count = 0;
    if (GetShaderPropertyIdKind(patch.nameId) != kShaderPropertyBuiltinVector || index >= kBuiltinVectorCount)
        return nullptr;
    // Stops the array at the end of the built-in table, so that the copy cannot read past it.
    count = static_cast<size_t>(std::min<int>(GetBuiltinVectorArraySize(index), kBuiltinVectorCount - index));
    return &builtins.GetBuiltinVector(index);
}

void WriteBinding(uint8_t* destination, const ParameterPatch& patch, TextureID texture, int32_t dimension)
{
    // A texture id of 0 is replaced with the default texture of that dimension, which is itself 0
    // until one is registered.
    const uint32_t words[3] = {static_cast<uint32_t>(patch.unit), static_cast<uint32_t>(patch.sampler),
                               texture != 0 ? texture : GetDefaultTextureID(dimension)};
    std::memcpy(destination, words, kTextureBytes);
}

using FetchFunction = void (*)(const ParameterPatch&, uint8_t*, const GfxDevice&, const ShaderPropertySheet*);

// A kind's records, in the order the sections travel, with the bytes each record's value takes.
struct PatchKind
{
    const dynamic_array<ParameterPatch>* records;
    // Size of the kind's whole section, taken from the list's counters rather than summed over its
    // records.
    size_t sectionBytes;
    size_t elementSize; // per element of a record's count; 0: one value of valueBytes
    size_t valueBytes;
    FetchFunction fetch;

    size_t RecordBytes(const ParameterPatch& patch) const
    {
        // Writer, reader and direct replay all size a record with this, so it must match the space
        // laid out for the record: a float record of count 3 takes 12 bytes, a texture record
        // takes 12 whatever its count.
        return elementSize != 0 ? elementSize * ElementCount(patch) : valueBytes;
    }
};

struct PatchKinds
{
    PatchKind kinds[5];
};

PatchKinds KindsOf(const ParameterPatchInfo& patches)
{
    // Negative counters become 0 here, since converting them to size_t would give huge sections.
    const auto elements = [](int64_t count) { return static_cast<size_t>(std::max<int64_t>(count, 0)); };
    return {{
        {&patches.floats, elements(patches.floatElements) * kFloatBytes, kFloatBytes, 0, FetchFloatPatch},
        {&patches.vectors, elements(patches.vectorElements) * kVectorBytes, kVectorBytes, 0, FetchVectorPatch},
        {&patches.matrices, elements(patches.matrixElements) * kMatrixBytes, kMatrixBytes, 0, FetchMatrixPatch},
        {&patches.textures, elements(patches.textureCount) * kTextureBytes, 0, kTextureBytes, FetchTexturePatch},
        {&patches.buffers, elements(patches.bufferCount) * kBufferBytes, 0, kBufferBytes, FetchBufferPatch},
    }};
}

// Where a record's value goes in the list's bytes; null when it would not fit (a record that does not
// belong to these bytes).
uint8_t* PatchTarget(ThreadedDisplayList& list, const ParameterPatch& patch, size_t bytes)
{
    const uint64_t size = list.GetSize();
    // Comparing with the space left avoids a sum that could overflow. In a list of 100 bytes,
    // offset 96 takes a 4-byte value but refuses a 16-byte one.
    if (patch.offset < 0 || static_cast<uint64_t>(patch.offset) > size || bytes > size - patch.offset)
        return nullptr;
    return list.GetMutableData() + patch.offset;
}
} // namespace

void FetchFloatPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                     const ShaderPropertySheet* properties)
{
    size_t count = 0;
    const Vector4f* builtin = BuiltinVectors(patch, builtins, count);
    // A built-in float refreshes the first component of its vector into element 0; the record's further
    // elements keep the values they were recorded with.
    if (IsBuiltinRecord(patch) && builtin != nullptr)
    {
        std::memcpy(destination, &builtin->x, kFloatBytes);
        return;
    }
    // Reached by sheet records and by built-in records without a vector; the 0 available elements
    // make the latter zero.
    FetchValuePatch(patch, destination, kFloatBytes, properties, kShaderPropFloat, builtin, 0);
}

void FetchVectorPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties)
{
    size_t count = 0;
    const Vector4f* builtin = BuiltinVectors(patch, builtins, count);
    FetchValuePatch(patch, destination, kVectorBytes, properties, kShaderPropVector, builtin, count);
}

void FetchMatrixPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties)
{
    const int index = BuiltinIndex(patch);
    const Matrix4x4f* builtin = nullptr;
    size_t count = 0;
    // A mismatched kind or an index past the table leaves the source null, which yields identity
    // matrices for a built-in record.
    if (GetShaderPropertyIdKind(patch.nameId) == kShaderPropertyBuiltinMatrix && index < kBuiltinMatrixCount)
    {
        builtin = &builtins.GetBuiltinMatrix(index);
        count = static_cast<size_t>(std::min<int>(GetBuiltinMatrixArraySize(index), kBuiltinMatrixCount - index));
    }
    FetchValuePatch(patch, destination, kMatrixBytes, properties, kShaderPropMatrix, builtin, count);
}

void FetchTexturePatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                       const ShaderPropertySheet* properties)
{
    if (IsBuiltinRecord(patch))
    {
        const int index = BuiltinIndex(patch);
        if (GetShaderPropertyIdKind(patch.nameId) == kShaderPropertyBuiltinTexture && index < kBuiltinTextureCount)
        {
            WriteBinding(destination, patch, builtins.GetBuiltinTextureID(index),
                         builtins.GetBuiltinTextureDimension(index));
            return;
        }
    }
    // Unlike the other kinds, a texture record without a recorded position is not looked up by
    // name; it gets the empty binding below. Built-in records whose built-in is not found also
    // arrive here.
    const int index = properties != nullptr && patch.sourceIndex >= 0
                          ? FindRecordProperty(patch, *properties, kShaderPropTexture)
                          : -1;
    if (index < 0)
    {
        // No texture, on the record's own unit: a binding of unit 0 would take another parameter's texture away.
        const uint32_t words[3] = {static_cast<uint32_t>(patch.unit), static_cast<uint32_t>(patch.sampler), 0};
        std::memcpy(destination, words, kTextureBytes);
        return;
    }
    // For textures the descriptor's offset is an index into the texture values, not a byte offset.
    const ShaderTextureValue& value =
        properties->GetTextureValueAt(static_cast<int>(ShaderPropOffset(properties->GetDescriptorAt(index))));
    WriteBinding(destination, patch, static_cast<TextureID>(value.textureID), value.dimension);
}

void FetchBufferPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice&,
                      const ShaderPropertySheet* properties)
{
    // Buffers have no built-in source; the handle stays 0 when the sheet or the property is
    // missing.
    int32_t handle = 0;
    const int index = properties != nullptr ? FindRecordProperty(patch, *properties, kShaderPropBuffer) : -1;
    if (index >= 0)
        std::memcpy(&handle, properties->GetValueData() + ShaderPropOffset(properties->GetDescriptorAt(index)),
                    sizeof handle);
    std::memcpy(destination, &handle, kBufferBytes);
}

void WritePatchValues(const ThreadedDisplayList& list, ThreadedStreamBuffer& stream, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties)
{
    GfxStream::Writer writer(stream);
    for (const PatchKind& kind : KindsOf(list.patches).kinds)
    {
        // An empty kind leaves no trace in the stream; the reader skips the same kinds.
        if (kind.records->empty())
            continue;
        uint8_t* section = writer.Space(static_cast<uint32_t>(kind.sectionBytes));
        // Refused (reported by the stream): the reader refuses the same size and leaves the recorded values.
        if (section == nullptr)
            continue;
        size_t at = 0;
        for (const ParameterPatch& patch : *kind.records)
        {
            const size_t bytes = kind.RecordBytes(patch);
            // Counters smaller than the records need end the section early, before a write could
            // pass its end.
            if (at + bytes > kind.sectionBytes)
                break;
            kind.fetch(patch, section + at, builtins, properties);
            at += bytes;
        }
        // Clears what the records did not reach, either because the counters promised more than
        // the records take or because the loop stopped early.
        std::memset(section + at, 0, GfxStream::RoundUp(static_cast<uint32_t>(kind.sectionBytes), 4) - at);
    }
}

void ReadPatchValues(ThreadedDisplayList& list, GfxStream::Reader& reader)
{
    for (const PatchKind& kind : KindsOf(list.patches).kinds)
    {
        if (kind.records->empty())
            continue;
        // Consumes the whole section even when the records use less of it, so that the next kind's
        // section starts where the writer put it.
        const auto* section = static_cast<const uint8_t*>(reader.Bytes(static_cast<uint32_t>(kind.sectionBytes)));
        if (section == nullptr)
            continue;
        size_t at = 0;
        for (const ParameterPatch& patch : *kind.records)
        {
            const size_t bytes = kind.RecordBytes(patch);
            if (at + bytes > kind.sectionBytes)
                break;
            if (uint8_t* target = PatchTarget(list, patch, bytes))
                std::memcpy(target, section + at, bytes);
            // Advances past a record that does not fit the list too, or the records after it would
            // read the wrong values.
            at += bytes;
        }
    }
}

void ApplyPatchValues(ThreadedDisplayList& list, const GfxDevice& builtins, const ShaderPropertySheet* properties)
{
    for (const PatchKind& kind : KindsOf(list.patches).kinds)
    {
        for (const ParameterPatch& patch : *kind.records)
        {
            // The bounds check covers the record's full size before the fetch writes anything. The
            // section counters play no part on this path.
            if (uint8_t* target = PatchTarget(list, patch, kind.RecordBytes(patch)))
                kind.fetch(patch, target, builtins, properties);
        }
    }
}
