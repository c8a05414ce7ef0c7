/*
 * Resolves the parameters of GPU programs to values and packs them into a byte block.
 * ApplyShaderProperties writes a record for each parameter of the lists it fills, searching
 * built-ins, the local sheet and the fallback sheet before using a default, and can note patches
 * for values that did not come from the local sheet. ApplyPropertySheetValues writes the same
 * sections but leaves out what its one sheet lacks. Both keep the order of value lists, textures
 * and buffers, because a block has no directory and can only be walked from front to back.
 */
#include "Runtime/GfxDevice/ApplyShaderProperties.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

namespace
{
// Value source kinds.
enum AppliedSource : int
{
    // Values from the local sheet get no patch: they stay as written into the block.
    kSourceLocal = 0,
    kSourceFallback = 1,
    kSourceBuiltin = 2,
    // The parameter has the no-name id. It receives a default value but no patch, as there is
    // nothing to look up later.
    kSourceNoName = 3,
    // A named parameter that no source could supply. Values and buffers still get a patch, with
    // source index -1; textures set the default-texture flag instead.
    kSourceDefault = 4,
};

// These numbers index kAppliedElementSize and the patch list tables in ApplyValueListFull, so the
// order has to match there.
enum AppliedValueClass : int
{
    kAppliedFloat = 0,
    kAppliedVector = 1,
    kAppliedMatrix = 2,
};

// Bytes per element for float, vector and matrix.
constexpr size_t kAppliedElementSize[3] = {4, 16, 64};

void AppendWord(AppliedParameterBlock& block, uint32_t word)
{
    // Growing can move the storage, so pointers taken from the block earlier are stale after this
    // call.
    const size_t at = block.size();
    block.resize_uninitialized(at + 4);
    std::memcpy(block.data() + at, &word, 4);
}

// Grows the block by `bytes` and answers where they start.
size_t AppendBytes(AppliedParameterBlock& block, size_t bytes)
{
    // An offset stays right when the block moves, which a pointer would not. The callers fill the
    // new bytes themselves.
    const size_t at = block.size();
    block.resize_uninitialized(at + bytes);
    return at;
}

// Overwrites a word that is already in the block, as needed for a count known only after its
// records are written.
void StoreWord(AppliedParameterBlock& block, size_t at, uint32_t word)
{
    std::memcpy(block.data() + at, &word, 4);
}

int ClassOf(const ValueParameter& param)
{
    if (param.IsMatrix())
        return kAppliedMatrix;
    // A non-matrix parameter with more than one column takes a full 16-byte vector slot, even with
    // two or three columns.
    return param.cols == 1 ? kAppliedFloat : kAppliedVector;
}

ShaderPropertyType SheetSectionOf(int valueClass)
{
    return valueClass == kAppliedFloat    ? kShaderPropFloat
           : valueClass == kAppliedVector ? kShaderPropVector
                                          : kShaderPropMatrix;
}

// A value found for a parameter: where its elements are and how many the source holds.
struct AppliedValue
{
    // Points into the sheet or the device and is not owned. Null means that no source was found
    // and the default applies.
    const void* data = nullptr;
    int storedCount = 1;
    int kind = kSourceDefault;
    // Relative to the sheet section, or the index of the built-in.
    int sourceIndex = -1;
};

// Leaves the value untouched when it returns false, so a caller can try the next sheet with the
// same object. The caller also sets the kind, since this function does not know which sheet it was
// given.
bool LookUpInSheet(const ShaderPropertySheet* sheet, int32_t nameId, ShaderPropertyType section, AppliedValue& value)
{
    if (sheet == nullptr)
        return false;
    const int index = sheet->FindPropertyIndex(FastPropertyName::FromIndex(nameId), section);
    if (index < 0)
        return false;
    const uint32_t descriptor = sheet->GetDescriptorAt(index);
    value.data = sheet->GetValueData() + ShaderPropOffset(descriptor);
    // An array size of 0 in the descriptor counts as one element.
    value.storedCount = std::max(ShaderPropArraySize(descriptor), 1);
    // Index 7 in a section that starts at 5 is stored as 2.
    value.sourceIndex = index - sheet->GetSectionStart(section);
    return true;
}

AppliedValue LookUpValue(const GfxDevice& device, int valueClass, int32_t nameId, const ShaderPropertySheet* local,
                         const ShaderPropertySheet* fallback)
{
    AppliedValue value;
    if (nameId == kShaderPropertyNoName)
    {
        value.kind = kSourceNoName;
        return value;
    }
    const uint32_t idKind = GetShaderPropertyIdKind(nameId);
    // An id that is not a registered name is never searched in the sheets. If its kind does not
    // suit the value class or its index is out of range, the value stays a default with null data.
    if (idKind != kShaderPropertyRegistered)
    {
        // Clearing the kind bits leaves the index into the built-in table.
        const int index = static_cast<int>(static_cast<uint32_t>(nameId) & ~kShaderPropertyKindMask);
        // A float parameter may name a built-in vector too; a single float then receives the first
        // 4 bytes of that vector.
        if (idKind == kShaderPropertyBuiltinVector && valueClass != kAppliedMatrix && index < kBuiltinVectorCount)
        {
            value.data = &device.GetBuiltinVector(index);
            // Keeps an array inside the table: with 2 entries left, an array size of 4 is cut to
            // 2.
            value.storedCount = std::min<int>(GetBuiltinVectorArraySize(index), kBuiltinVectorCount - index);
        }
        else if (idKind == kShaderPropertyBuiltinMatrix && valueClass == kAppliedMatrix && index < kBuiltinMatrixCount)
        {
            value.data = &device.GetBuiltinMatrix(index);
            value.storedCount = std::min<int>(GetBuiltinMatrixArraySize(index), kBuiltinMatrixCount - index);
        }
        else
            return value;
        value.kind = kSourceBuiltin;
        value.sourceIndex = index;
        return value;
    }
    const ShaderPropertyType section = SheetSectionOf(valueClass);
    if (LookUpInSheet(local, nameId, section, value))
        value.kind = kSourceLocal;
    else if (LookUpInSheet(fallback, nameId, section, value))
        value.kind = kSourceFallback;
    return value;
}

// Writes exactly one element; the caller clears the rest of an array.
void WriteDefaultElement(uint8_t* destination, int valueClass)
{
    if (valueClass == kAppliedMatrix)
        std::memcpy(destination, &Matrix4x4f::identity, sizeof(Matrix4x4f));
    else
        std::memset(destination, 0, kAppliedElementSize[valueClass]);
}

ParameterPatch MakePatch(int32_t sourceIndex, int32_t nameId, int64_t offset, int32_t unit, int count, int16_t sampler)
{
    // The count is kept in 16 bits, so it has to be at most 32767 to survive the cast.
    return {sourceIndex, nameId, offset, unit, static_cast<int16_t>(count), sampler};
}

// Each parameter gets a record of its full declared size whether a value was found or not. The
// layout therefore depends on the parameters alone, and a patch can replace a value in place
// without moving what follows.
void ApplyValueListFull(const GfxDevice& device, const ValueParameterArray& values, const ShaderPropertySheet* local,
                        const ShaderPropertySheet* fallback, AppliedParameterBlock& block, int64_t baseOffset,
                        ParameterPatchInfo* patchInfo)
{
    for (size_t position = 0; position < values.size(); ++position)
    {
        const ValueParameter& param = values[position];
        const int valueClass = ClassOf(param);
        const size_t elementSize = kAppliedElementSize[valueClass];
        const int declared = std::max(param.arraySize, 1);
        const AppliedValue value = LookUpValue(device, valueClass, param.nameId, local, fallback);

        // An array of 3 at position 2 gives 0x00030002. The count is at least 1, so the upper half
        // is not zero and the header differs from the list end 0xFFFF.
        AppendWord(block, (static_cast<uint32_t>(declared) << 16) | (static_cast<uint32_t>(position) & 0xFFFFu));
        const size_t at = AppendBytes(block, elementSize * static_cast<size_t>(declared));
        // Taken after the block has grown, and used up before the next append can move it.
        uint8_t* destination = block.data() + at;
        if (value.data != nullptr)
        {
            // With 4 vectors declared and 2 stored, 32 bytes are copied and the other 32 are
            // cleared. Missing elements of a matrix array become zeros too, not identity.
            const size_t copied = static_cast<size_t>(std::min(declared, value.storedCount)) * elementSize;
            std::memcpy(destination, value.data, copied);
            std::memset(destination + copied, 0, elementSize * static_cast<size_t>(declared) - copied);
        }
        else
        {
            // Only the first element gets the default: an unset array of 3 matrices holds one
            // identity followed by 128 zero bytes.
            WriteDefaultElement(destination, valueClass);
            std::memset(destination + elementSize, 0, elementSize * static_cast<size_t>(declared - 1));
        }

        if (patchInfo != nullptr &&
            (value.kind == kSourceFallback || value.kind == kSourceBuiltin || value.kind == kSourceDefault))
        {
            const int32_t sourceIndex = value.kind == kSourceDefault ? -1 : value.sourceIndex;
            // The offset is that of the data, behind the header word, counted from the start of
            // the whole block: data at 12 with a base of 100 gives 112.
            const ParameterPatch patch =
                MakePatch(sourceIndex, param.nameId, baseOffset + static_cast<int64_t>(at), 0, declared, 0);
            dynamic_array<ParameterPatch>* lists[3] = {&patchInfo->floats, &patchInfo->vectors, &patchInfo->matrices};
            int64_t* counters[3] = {&patchInfo->floatElements, &patchInfo->vectorElements, &patchInfo->matrixElements};
            // The list grows by one patch while the counter grows by elements, so an array of 4
            // adds 1 and 4.
            lists[valueClass]->push_back(patch);
            *counters[valueClass] += declared;
        }
    }
    AppendWord(block, kAppliedBlockListEnd);
}

bool TextureFits(int32_t heldDimension, int32_t paramDimension)
{
    // A source without a texture never fits, not even a parameter that takes any dimension.
    return heldDimension != kTexDimNone && (paramDimension == kTexDimAny || heldDimension == paramDimension);
}

bool IsBuiltinTextureId(int32_t id)
{
    // The no-name id is ruled out before its kind bits are read.
    return id != kShaderPropertyNoName && GetShaderPropertyIdKind(id) == kShaderPropertyBuiltinTexture;
}

int BuiltinTextureIndex(int32_t id)
{
    // Meaningful only for an id that IsBuiltinTextureId accepts.
    return static_cast<int>(static_cast<uint32_t>(id) & ~kShaderPropertyKindMask);
}

// The built-in texture an id names, when it holds a texture the parameter can sample.
bool BuiltinTextureFits(const GfxDevice& device, int32_t id, int32_t paramDimension, TextureID& texture,
                        int32_t& dimension)
{
    // On failure the outputs keep their values. The lookups rely on this, as they pass fields of
    // their result directly and may go on to another source.
    if (!IsBuiltinTextureId(id) || BuiltinTextureIndex(id) >= kBuiltinTextureCount)
        return false;
    const int index = BuiltinTextureIndex(id);
    if (!TextureFits(device.GetBuiltinTextureDimension(index), paramDimension))
        return false;
    texture = device.GetBuiltinTextureID(index);
    dimension = device.GetBuiltinTextureDimension(index);
    return true;
}

struct AppliedTexture
{
    // 0 stands for no texture; AppendTextureRecord then writes the default one for the dimension.
    TextureID texture = 0;
    int32_t dimension = kTexDimNone;
    int kind = kSourceDefault;
    int32_t sourceIndex = -1;
    // The id a patch records. It is the built-in's id when a sheet property led to a built-in, not
    // the parameter's own.
    int32_t patchName = 0;
};

// A sheet's texture property: usable when it holds a fitting texture, else through the built-in it names.
bool LookUpTextureInSheet(const GfxDevice& device, const ShaderPropertySheet* sheet, int32_t nameId,
                          int32_t paramDimension, int kind, AppliedTexture& result)
{
    if (sheet == nullptr)
        return false;
    const int index = sheet->FindPropertyIndex(FastPropertyName::FromIndex(nameId), kShaderPropTexture);
    if (index < 0)
        return false;
    const ShaderTextureValue& value =
        sheet->GetTextureValueAt(static_cast<int>(ShaderPropOffset(sheet->GetDescriptorAt(index))));
    // Only the dimension decides here. A fitting value with texture id 0 still counts as found and
    // ends the search, and the record gets the default texture of that dimension.
    if (TextureFits(value.dimension, paramDimension))
    {
        result = {static_cast<TextureID>(value.textureID), value.dimension, kind,
                  index - sheet->GetSectionStart(kShaderPropTexture), nameId};
        return true;
    }
    if (BuiltinTextureFits(device, value.defaultTextureName, paramDimension, result.texture, result.dimension))
    {
        // The source becomes the built-in even if the local sheet named it, so this texture gets a
        // patch where a plain local one would not.
        result.kind = kSourceBuiltin;
        result.sourceIndex = BuiltinTextureIndex(value.defaultTextureName);
        result.patchName = value.defaultTextureName;
        return true;
    }
    // A property that exists but cannot be used counts as not found, so the next sheet gets its
    // turn.
    return false;
}

AppliedTexture LookUpTexture(const GfxDevice& device, const TextureParameter& param, const ShaderPropertySheet* local,
                             const ShaderPropertySheet* fallback)
{
    AppliedTexture result;
    if (param.nameId == kShaderPropertyNoName)
    {
        result.kind = kSourceNoName;
        // The dimension selects the default texture, so it has to be the parameter's here and at
        // the end of the function.
        result.dimension = param.dimension;
        return result;
    }
    // Unlike in LookUpValue, a built-in id that does not fit is still looked up in the sheets.
    if (BuiltinTextureFits(device, param.nameId, param.dimension, result.texture, result.dimension))
    {
        result.kind = kSourceBuiltin;
        result.sourceIndex = BuiltinTextureIndex(param.nameId);
        result.patchName = param.nameId;
        return result;
    }
    if (LookUpTextureInSheet(device, local, param.nameId, param.dimension, kSourceLocal, result) ||
        LookUpTextureInSheet(device, fallback, param.nameId, param.dimension, kSourceFallback, result))
        return result;
    result.kind = kSourceDefault;
    result.dimension = param.dimension;
    return result;
}

// The three words and their order have to match GfxTextureBinding, because
// SetTexturesFromParameterBlock hands the records to the device without converting them.
void AppendTextureRecord(AppliedParameterBlock& block, const TextureParameter& param, TextureID texture,
                         int32_t dimension)
{
    AppendWord(block, static_cast<uint32_t>(param.index));
    AppendWord(block, static_cast<uint32_t>(param.samplerIndex));
    AppendWord(block, texture != 0 ? texture : GetDefaultTextureID(dimension));
}

// A sheet's buffer handle; 0 when the sheet does not define the buffer.
int32_t SheetBufferHandle(const ShaderPropertySheet* sheet, int32_t nameId, int32_t* sourceIndex)
{
    if (sheet == nullptr)
        return 0;
    const int index = sheet->FindPropertyIndex(FastPropertyName::FromIndex(nameId), kShaderPropBuffer);
    if (index < 0)
        return 0;
    int32_t handle = 0;
    std::memcpy(&handle, sheet->GetValueData() + ShaderPropOffset(sheet->GetDescriptorAt(index)), sizeof handle);
    // Set even when the stored handle is 0, which is why ApplyShaderProperties puts its index back
    // to -1 if no handle was found.
    if (sourceIndex != nullptr)
        *sourceIndex = index - sheet->GetSectionStart(kShaderPropBuffer);
    return handle;
}
} // namespace

// Appends to whatever the block already holds. Patches are noted only when patchInfo is given, and
// the default-texture flag can become true only then as well.
void ApplyShaderProperties(const GfxDevice& device, const GpuProgramParameters& params,
                           const ShaderPropertySheet* localSheet, const ShaderPropertySheet* fallbackSheet,
                           AppliedParameterBlock& block, int64_t baseOffset, ParameterPatchInfo* patchInfo,
                           bool* outUsedDefaultTexture)
{
    // A negative size is raised to 0 first, since as size_t it would ask for a huge reservation.
    block.reserve(block.size() + static_cast<size_t>(std::max(params.GetValuesSize(), 0)));

    ApplyValueListFull(device, params.GetValueParams(), localSheet, fallbackSheet, block, baseOffset, patchInfo);
    // Each constant buffer contributes a list, if only an empty one, so that lists and buffers can
    // be matched by their order.
    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        // Instancing and stereo buffers are filled by their own code.
        if (buffer.usage != kConstantBufferOrdinary)
            AppendWord(block, kAppliedBlockListEnd);
        else
            ApplyValueListFull(device, buffer.values, localSheet, fallbackSheet, block, baseOffset, patchInfo);
    }

    // The count stands before the records but is known only after them, so its place is held by
    // offset and filled in later.
    const size_t countAt = AppendBytes(block, 4);
    StoreWord(block, countAt, 0);
    bool usedDefaultTexture = false;
    uint32_t textureCount = 0;
    for (const TextureParameter& param : params.GetTextureParams())
    {
        const AppliedTexture texture = LookUpTexture(device, param, localSheet, fallbackSheet);
        // A texture patch points at the start of the record, its unit word, whereas value and
        // buffer patches point at the data behind the leading word.
        const size_t at = block.size();
        AppendTextureRecord(block, param, texture.texture, texture.dimension);
        ++textureCount;
        if (patchInfo != nullptr && (texture.kind == kSourceFallback || texture.kind == kSourceBuiltin))
        {
            patchInfo->textures.push_back(MakePatch(texture.sourceIndex, texture.patchName,
                                                    baseOffset + static_cast<int64_t>(at), param.index, 1,
                                                    static_cast<int16_t>(param.samplerIndex)));
            ++patchInfo->textureCount;
        }
        else if (patchInfo != nullptr && texture.kind == kSourceDefault)
            usedDefaultTexture = true;
    }
    if (textureCount != 0)
        StoreWord(block, countAt, textureCount);
    if (outUsedDefaultTexture != nullptr)
        *outUsedDefaultTexture = usedDefaultTexture;

    const dynamic_array<BufferParameter>& buffers = params.GetBufferParams();
    for (size_t position = 0; position < buffers.size(); ++position)
    {
        const BufferParameter& param = buffers[position];
        int kind = kSourceNoName;
        int32_t sourceIndex = -1;
        int32_t handle = 0;
        if (param.nameId != kShaderPropertyNoName)
        {
            kind = kSourceDefault;
            // A handle of 0 counts as missing, so the search goes on to the fallback sheet. The
            // local index is not asked for because local buffers get no patch.
            if ((handle = SheetBufferHandle(localSheet, param.nameId, nullptr)) != 0)
                kind = kSourceLocal;
            else if ((handle = SheetBufferHandle(fallbackSheet, param.nameId, &sourceIndex)) != 0)
                kind = kSourceFallback;
            else
                sourceIndex = -1;
        }
        // A pair is written even when no handle was found; its handle is then 0.
        AppendWord(block, static_cast<uint32_t>(position));
        const size_t at = block.size();
        AppendWord(block, static_cast<uint32_t>(handle));
        if (patchInfo != nullptr && (kind == kSourceFallback || kind == kSourceDefault))
        {
            patchInfo->buffers.push_back(
                MakePatch(sourceIndex, param.nameId, baseOffset + static_cast<int64_t>(at), 0, 1, 0));
            ++patchInfo->bufferCount;
        }
    }
    // Stands where the next position would be, and positions are never negative.
    AppendWord(block, static_cast<uint32_t>(kAppliedBlockBuffersEnd));
}

void ApplyPropertiesToPrograms(const GfxDevice& device, AppliedParameterBlock& block, GpuProgram** outPrograms,
                               const GpuProgramParameters** outParameters, const uint8_t** outData,
                               SubProgram* const* stages, const ShaderPropertySheet* localSheet,
                               const ShaderPropertySheet* fallbackSheet)
{
    // Each stage's block start is kept as an offset until the last stage is written.
    size_t offsets[kShaderStageCount] = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        // A stage can lack a sub-program, or have one without a GPU program; both end up with null
        // outputs.
        outPrograms[stage] = stages[stage] != nullptr ? stages[stage]->GetGpuProgram() : nullptr;
        outParameters[stage] = nullptr;
        if (outPrograms[stage] == nullptr)
            continue;
        outParameters[stage] = &stages[stage]->GetParameters();
        offsets[stage] = block.size();
        // Without patch info the values are final for this use, and the base offset has no effect.
        ApplyShaderProperties(device, *outParameters[stage], localSheet, fallbackSheet, block, 0, nullptr, nullptr);
    }
    // Only now: the block may move while it grows.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        outData[stage] = outPrograms[stage] != nullptr ? block.data() + offsets[stage] : nullptr;
}

void HandShadersToDevice(GfxDevice& device, SubProgram* const* stages, const ShaderPropertySheet* localSheet,
                         const ShaderPropertySheet* fallbackSheet)
{
    // A device that calls itself threadable but is not a GfxThreadableDevice takes the same path
    // as a plain one.
    GfxThreadableDevice* threadable = device.IsThreadable() ? dynamic_cast<GfxThreadableDevice*>(&device) : nullptr;
    if (threadable == nullptr)
    {
        device.SetShadersMainThread(stages, localSheet, fallbackSheet);
        return;
    }
    // The block is released on return, so the data pointers hold only during the
    // SetShadersThreadable call.
    AppliedParameterBlock block(kMemTempAlloc);
    GpuProgram* programs[kShaderStageCount];
    const GpuProgramParameters* parameters[kShaderStageCount];
    const uint8_t* data[kShaderStageCount];
    ApplyPropertiesToPrograms(device, block, programs, parameters, data, stages, localSheet, fallbackSheet);
    threadable->SetShadersThreadable(programs, parameters, data);
}

namespace
{
// Parameters the sheet lacks leave no record, so a reader has to go by the position in each
// header. If only parameter 3 of 5 is defined, the list is one record with position 3 and the end
// word.
void ApplySheetValueList(const ValueParameterArray& values, const ShaderPropertySheet& sheet,
                         AppliedParameterBlock& block)
{
    for (size_t position = 0; position < values.size(); ++position)
    {
        const ValueParameter& param = values[position];
        const int valueClass = ClassOf(param);
        AppliedValue value;
        if (!LookUpInSheet(&sheet, param.nameId, SheetSectionOf(valueClass), value))
            continue;
        // The header carries the count really written: 4 vectors declared and 2 stored give a
        // count of 2 and 32 bytes.
        const int count = std::min(std::max(param.arraySize, 1), value.storedCount);
        AppendWord(block, (static_cast<uint32_t>(count) << 16) | (static_cast<uint32_t>(position) & 0xFFFFu));
        const size_t bytes = kAppliedElementSize[valueClass] * static_cast<size_t>(count);
        const size_t at = AppendBytes(block, bytes);
        std::memcpy(block.data() + at, value.data, bytes);
    }
    AppendWord(block, kAppliedBlockListEnd);
}
} // namespace

void ApplyPropertySheetValues(const GpuProgramParameters& params, const ShaderPropertySheet& sheet,
                              AppliedParameterBlock& block)
{
    ApplySheetValueList(params.GetValueParams(), sheet, block);
    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        // Only stereo buffers are left empty here, while ApplyShaderProperties leaves any buffer
        // that is not ordinary empty.
        if (buffer.usage == kConstantBufferStereo)
            AppendWord(block, kAppliedBlockListEnd);
        else
            ApplySheetValueList(buffer.values, sheet, block);
    }

    const size_t countAt = AppendBytes(block, 4);
    StoreWord(block, countAt, 0);
    uint32_t textureCount = 0;
    for (const TextureParameter& param : params.GetTextureParams())
    {
        const int index = sheet.FindPropertyIndex(FastPropertyName::FromIndex(param.nameId), kShaderPropTexture);
        if (index < 0)
            continue;
        const ShaderTextureValue& value =
            sheet.GetTextureValueAt(static_cast<int>(ShaderPropOffset(sheet.GetDescriptorAt(index))));
        // A texture id of 0 is skipped and the built-in named by the property is not tried, so no
        // default texture enters this block.
        if (value.textureID == 0 || !TextureFits(value.dimension, param.dimension))
            continue;
        AppendTextureRecord(block, param, static_cast<TextureID>(value.textureID), value.dimension);
        ++textureCount;
    }
    if (textureCount != 0)
        StoreWord(block, countAt, textureCount);

    const dynamic_array<BufferParameter>& buffers = params.GetBufferParams();
    for (size_t position = 0; position < buffers.size(); ++position)
    {
        const int index =
            sheet.FindPropertyIndex(FastPropertyName::FromIndex(buffers[position].nameId), kShaderPropBuffer);
        if (index < 0)
            continue;
        int32_t handle = 0;
        std::memcpy(&handle, sheet.GetValueData() + ShaderPropOffset(sheet.GetDescriptorAt(index)), sizeof handle);
        // Having the property is enough: a stored handle of 0 is written too, unlike in
        // ApplyShaderProperties, where 0 means missing.
        AppendWord(block, static_cast<uint32_t>(position));
        AppendWord(block, static_cast<uint32_t>(handle));
    }
    AppendWord(block, static_cast<uint32_t>(kAppliedBlockBuffersEnd));
}

// The position has to be that of the texture count word, behind the last value list. With a count
// of 0 the device is not called and just the 4 count bytes are skipped.
const uint8_t* SetTexturesFromParameterBlock(const uint8_t* position, GfxDevice& device, int stage)
{
    uint32_t count = 0;
    std::memcpy(&count, position, 4);
    position += 4;
    if (count == 0)
        return position;
    // The records are three 32-bit words, the layout of GfxTextureBinding.
    device.SetTextures(stage, static_cast<int>(count), reinterpret_cast<const GfxTextureBinding*>(position));
    // Two textures move the position by 28 bytes in total, 4 for the count and 12 for each record.
    return position + static_cast<size_t>(count) * sizeof(GfxTextureBinding);
}
