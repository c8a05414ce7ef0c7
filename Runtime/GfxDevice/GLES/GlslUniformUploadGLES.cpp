/*
 * Uploads an applied parameter block to the GL program in use. The block is read once from front
 * to back: loose values, one list for each constant buffer, textures, then buffer bindings. A
 * reader returns where the next section starts, so it must step over its data even when it uploads
 * nothing. The upload target tells the setters whether values go to glUniform calls or into the
 * constant-buffer cache. Scalars come as single floats, vectors as four floats and matrices as
 * sixteen, and the setters repack or convert them to what GL expects.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/ConstantBufferCacheGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
// Shadow comparison stops paying off beyond this many words: larger uploads always go out.
constexpr size_t kUniformShadowCompareWords = 64;
constexpr int kUniformStageFragment = 2;

// Scratch for converted or repacked values: on the stack while small.
class UniformScratch
{
public:
    // The bytes start as zero in both storages, so padding that the setters leave alone has a
    // defined value. Up to 2048 bytes stay inline: 128 vectors of 16 bytes just fit, and 129 go to
    // the heap.
    explicit UniformScratch(size_t bytes)
    {
        if (bytes > sizeof m_Inline)
        {
            m_Heap.resize_initialized(bytes, 0);
            m_Data = m_Heap.data();
        }
        else
            std::memset(m_Inline, 0, bytes);
    }
    uint8_t* Bytes() { return m_Data; }
    float* Floats() { return reinterpret_cast<float*>(m_Data); }
    int32_t* Ints() { return reinterpret_cast<int32_t*>(m_Data); }

private:
    alignas(16) uint8_t m_Inline[2048];
    dynamic_array<uint8_t> m_Heap{kMemTempAlloc};
    // Points into the object itself while the data is inline, so a copied object would still refer
    // to the storage of the first.
    uint8_t* m_Data = m_Inline;
};

// One target serves a whole apply call; its list, cache position and loose flag are changed
// between the sections of the block.
struct UniformUploadTarget
{
    const dynamic_array<int32_t>& valueOffsets;
    dynamic_array<uint32_t>& valueShadow;
    const ValueParameterArray* list;
    // Added to a value's position in the list to find its entry in the offset table.
    int indexBase;
    int constantBuffer; // cache position, -1 for loose uniforms
    GfxDeviceGLES& device;
    bool loose;
};

// True when the words equal what was last uploaded; the shadow receives them either way.
bool UnchangedSinceLastUpload(UniformUploadTarget& target, int position, const void* words, size_t count)
{
    const size_t entry = static_cast<size_t>(target.indexBase + position);
    // A value without room in the shadow counts as changed, so it is uploaded each time rather
    // than lost.
    if (entry >= target.valueOffsets.size())
        return false;
    const size_t offset = static_cast<size_t>(target.valueOffsets[entry]);
    if (offset + count > target.valueShadow.size())
        return false;
    uint32_t* shadow = target.valueShadow.data() + offset;
    // The comparison is bitwise, so 0.0 and -0.0 count as different. An array of 80 floats exceeds
    // the 64 words and goes out on each apply, though its words are still stored.
    const bool same = count <= kUniformShadowCompareWords && std::memcmp(shadow, words, count * 4) == 0;
    if (!same)
        std::memcpy(shadow, words, count * 4);
    return same;
}

void WriteConstant(UniformUploadTarget& target, const ValueParameter& param, const void* data, size_t length)
{
    ConstantBufferCacheGLES& cache = target.device.GetConstantBuffers();
    const size_t offset = static_cast<size_t>(std::max(param.index, 0));
    // A write that does not fit is dropped whole, not cut short. In an 80-byte buffer, 16 bytes at
    // offset 64 just fit, while 32 bytes there write nothing.
    if (offset + length > cache.At(target.constantBuffer).size)
        return;
    cache.SetConstant(target.constantBuffer, offset, data, length);
}

int32_t TruncateToInt(float value)
{
    // Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2. The value must lie within the range of
    // int32_t.
    return static_cast<int32_t>(value);
}

void SetScalarValues(UniformUploadTarget& target, int position, const ValueParameter& param, const float* data,
                     int count)
{
    ApiGLES& api = target.device.GetApi();
    const bool isFloat = param.type == 0;
    if (target.loose)
    {
        // The shadow holds the floats as they came, before any conversion, so an integer uniform
        // going from 1.2 to 1.4 is sent again although both give 1.
        if (UnchangedSinceLastUpload(target, position, data, static_cast<size_t>(count)))
            return;
        if (isFloat)
        {
            api.gl.glUniform1fv(param.index, count, data);
            return;
        }
        UniformScratch ints(static_cast<size_t>(count) * 4);
        for (int i = 0; i < count; ++i)
            ints.Ints()[i] = TruncateToInt(data[i]);
        api.gl.glUniform1iv(param.index, count, ints.Ints());
        return;
    }
    // A lone scalar has no stride and writes just its 4 bytes, leaving neighbours packed into the
    // same 16 bytes alone.
    if (count == 1)
    {
        const int32_t converted = TruncateToInt(data[0]);
        WriteConstant(target, param, isFloat ? static_cast<const void*>(data) : &converted, 4);
        return;
    }
    // Scalar arrays in uniform blocks have a 16-byte element stride.
    UniformScratch strided(static_cast<size_t>(count) * 16);
    for (int i = 0; i < count; ++i)
    {
        if (isFloat)
            strided.Floats()[i * 4] = data[i];
        else
            strided.Ints()[i * 4] = TruncateToInt(data[i]);
    }
    WriteConstant(target, param, strided.Bytes(), static_cast<size_t>(count) * 16);
}

void SetVectorValues(UniformUploadTarget& target, int position, const ValueParameter& param, const float* data,
                     int count)
{
    ApiGLES& api = target.device.GetApi();
    const int cols = param.cols;
    const bool isFloat = param.type == 0;
    if (target.loose)
    {
        // Four-component floats already have the layout GL wants and go out without a copy.
        if (isFloat && cols == 4)
        {
            if (!UnchangedSinceLastUpload(target, position, data, static_cast<size_t>(count) * 4))
                api.gl.glUniform4fv(param.index, count, data);
            return;
        }
        // Narrower vectors lose their unused components: two vec3 become six words, taken from
        // floats 0 to 2 and 4 to 6.
        const size_t words = static_cast<size_t>(count) * static_cast<size_t>(cols);
        UniformScratch packed(words * 4);
        for (int i = 0; i < count; ++i)
        {
            for (int c = 0; c < cols; ++c)
            {
                if (isFloat)
                    packed.Floats()[i * cols + c] = data[i * 4 + c];
                else
                    packed.Ints()[i * cols + c] = TruncateToInt(data[i * 4 + c]);
            }
        }
        // Compares the packed and converted words, so a change in an unused component or in a
        // fraction cut off by conversion causes no upload.
        if (UnchangedSinceLastUpload(target, position, packed.Bytes(), words))
            return;
        // A float vector has two or three columns here, because four returned above and one column
        // goes to the scalar setter.
        if (isFloat)
            (cols == 3 ? api.gl.glUniform3fv : api.gl.glUniform2fv)(param.index, count, packed.Floats());
        else
            (cols == 4   ? api.gl.glUniform4iv
             : cols == 3 ? api.gl.glUniform3iv
                         : api.gl.glUniform2iv)(param.index, count, packed.Ints());
        return;
    }
    // A single vec3 writes only 12 bytes, since std140 may place a scalar in the 4 bytes after it.
    // Array elements are 16 bytes apart, as the incoming data already is.
    const size_t length = count == 1 ? static_cast<size_t>(cols) * 4 : static_cast<size_t>(count) * 16;
    if (isFloat)
    {
        WriteConstant(target, param, data, length);
        return;
    }
    UniformScratch converted(static_cast<size_t>(count) * 16);
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < cols; ++c)
            converted.Ints()[i * 4 + c] = TruncateToInt(data[i * 4 + c]);
    WriteConstant(target, param, converted.Bytes(), length);
}

// Loose matrices bypass the shadow and are uploaded on each apply, which is why no list position
// is passed in.
void SetMatrixValues(UniformUploadTarget& target, const ValueParameter& param, const float* data, int count)
{
    ApiGLES& api = target.device.GetApi();
    const bool asVectors = (param.flags & kValueParameterMatrixAsVectorArray) != 0;
    if (param.rows == 3 && param.cols == 3)
    {
        if (target.loose)
        {
            // Nine floats per matrix remain: source floats 0 to 2, 4 to 6 and 8 to 10, dropping
            // the fourth of each column.
            UniformScratch reduced(static_cast<size_t>(count) * 36);
            for (int m = 0; m < count; ++m)
                for (int column = 0; column < 3; ++column)
                    std::memcpy(reduced.Floats() + m * 9 + column * 3, data + m * 16 + column * 4, 12);
            if (asVectors)
                api.gl.glUniform3fv(param.index, count * 3, reduced.Floats());
            else
                api.gl.glUniformMatrix3fv(param.index, count, GL_FALSE, reduced.Floats());
            return;
        }
        // A uniform block lays out each column of a 3×3 matrix with a 16-byte stride.
        UniformScratch columns(static_cast<size_t>(count) * 48);
        for (int m = 0; m < count; ++m)
            for (int column = 0; column < 3; ++column)
                std::memcpy(columns.Floats() + m * 12 + column * 4, data + m * 16 + column * 4, 12);
        // The padding after the very last column is left out, so one matrix writes 44 bytes and
        // fits a buffer that ends with its last component.
        WriteConstant(target, param, columns.Bytes(), static_cast<size_t>(count) * 48 - 4);
        return;
    }
    // A 4×4 matrix needs no repacking for either destination. Shapes other than 3×3 and 4×4 upload
    // nothing, and the caller steps over their data all the same.
    if (param.rows == 4 && param.cols == 4)
    {
        if (!target.loose)
            WriteConstant(target, param, data, static_cast<size_t>(count) * 64);
        else if (asVectors)
            api.gl.glUniform4fv(param.index, count * 4, data);
        else
            api.gl.glUniformMatrix4fv(param.index, count, GL_FALSE, data);
    }
}

const uint8_t* ApplyValueList(UniformUploadTarget& target, const uint8_t* position)
{
    for (;;)
    {
        uint32_t header = 0;
        std::memcpy(&header, position, 4);
        position += 4;
        // The low half of the header is the position in the list and the high half the element
        // count: 0x00020005 means two elements of value 5, which take 32 bytes if it is a vector.
        // The end marker is tested on the low half, after its word has been passed.
        const uint32_t index = header & 0xFFFFu;
        if (index == kAppliedBlockListEnd)
            return position;
        const int count = static_cast<int>(header >> 16);
        const ValueParameter& param = (*target.list)[index];
        // The block is 4-byte aligned, as float arrays need.
        const float* data = reinterpret_cast<const float*>(position);
        // A buffer without a cache entry has nowhere to write to, but its values must still be
        // stepped over to reach the next list.
        const bool skip = !target.loose && target.constantBuffer < 0;
        if (param.IsMatrix())
        {
            if (!skip)
                SetMatrixValues(target, param, data, count);
            // The step follows the size in the block and not the shader's type: a 3×3 matrix also
            // takes 64 bytes, and a vec2 below takes 16.
            position += static_cast<size_t>(count) * 64;
        }
        else if (param.cols == 1)
        {
            if (!skip)
                SetScalarValues(target, static_cast<int>(index), param, data, count);
            position += static_cast<size_t>(count) * 4;
        }
        else
        {
            if (!skip)
                SetVectorValues(target, static_cast<int>(index), param, data, count);
            position += static_cast<size_t>(count) * 16;
        }
    }
}

// Storage-buffer bindings need the compute buffers' table, which the device does not have yet: the
// section is read past, and handle 0 binds nothing in any case.
const uint8_t* ApplyBufferBindings(const uint8_t* position)
{
    for (;;)
    {
        int32_t bufferPosition = 0;
        std::memcpy(&bufferPosition, position, 4);
        position += 4;
        if (bufferPosition == kAppliedBlockBuffersEnd)
            return position;
        // An entry is two words while the end marker is one, so the second word is skipped only
        // after the marker test.
        position += 4;
    }
}
} // namespace

void GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* block)
{
    if (!HasGLProgram())
        return;
    // Must come before the value lists, because glUniform calls write to the program that is
    // current.
    UseProgramGLES(*gGLESDeviceState, m_Program, UsesPatches(), m_PatchVertices);
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(GetRealGfxDevice());
    ConstantBufferCacheGLES& cache = device.GetConstantBuffers();
    // Has to precede the loop below, whose lookups bind this program's buffers afresh; clearing
    // later would undo them.
    cache.ClearBindings();

    // Offsets and shadow belong to this program, just as GL keeps uniform values per program, so
    // switching programs does not make the shadow stale.
    UniformUploadTarget target{m_ValueOffsets, m_ValueShadow, &params.GetValueParams(), 0, -1, device, true};
    const uint8_t* position = ApplyValueList(target, block);
    target.loose = false;
    // The lists carry no buffer name, so this order must be the one in which the block was
    // written. A negative position from the lookup makes the list be read without writing.
    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        target.list = &buffer.values;
        target.constantBuffer = cache.FindAndBind(buffer.nameId, buffer.bindIndex, static_cast<size_t>(buffer.size));
        position = ApplyValueList(target, position);
    }
    position = SetTexturesFromParameterBlock(position, device, kUniformStageFragment);
    ApplyBufferBindings(position);
}
