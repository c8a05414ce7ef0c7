/*
 * Turns one combined GLSL text into a linked GL program and a description of its parameters. The
 * factory constructs the program object, whose constructor splits the text into stages, patches
 * and compiles them, binds vertex inputs, links, and then queries the linked program for its
 * buffers, uniforms, textures, images and counters. Reflection needs the program to be current,
 * because it assigns sampler units as it goes. The last step gives every reflected value a place
 * in a shadow array. Failure is recorded on the object through m_NotSupported rather than by
 * returning null.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderSourceUtility.h"

namespace
{
constexpr uint32_t kGlslShadowUnset = 0x7FC00000u; // a quiet NaN: the first upload always differs
constexpr const char* kGlslAdrenoDefine = "#define VANTO_ADRENO_ES3 1\n";

// Maps a GLSL attribute name to the bit number it sets in the vertex input mask. Several names
// share a channel, because two naming styles and the tessellation position inputs are accepted.
struct GlslAttributeName
{
    const char* name;
    int channel;
};

// Order matters: BindAttributeLocations walks this table from the top and hands out locations in
// that order, so moving a row changes the location an attribute gets.
constexpr GlslAttributeName kGLSLVertexAttributeNames[] = {
    {"_glesVertex", 0},         {"in_POSITION0", 0}, {"_glesInternalTessPos", 0}, {"in_INTERNALTESSPOS0", 0},
    {"_glesNormal", 1},         {"in_NORMAL0", 1},   {"_glesColor", 2},           {"in_COLOR0", 2},
    {"_glesMultiTexCoord0", 3}, {"in_TEXCOORD0", 3}, {"_glesMultiTexCoord1", 4},  {"in_TEXCOORD1", 4},
    {"_glesMultiTexCoord2", 5}, {"in_TEXCOORD2", 5}, {"_glesMultiTexCoord3", 6},  {"in_TEXCOORD3", 6},
    {"_glesTANGENT", 7},        {"in_TANGENT0", 7},
};

// The wrapper's shader kinds by program stage (none, vertex, fragment, geometry, hull, domain).
constexpr int kGlslApiStage[kGlslStageCount] = {-1, 0, 4, 3, 1, 2};

const char* ProgramNameOf(const CreateGpuProgramOutput& output)
{
    return output.programName != nullptr ? output.programName : "<unknown>";
}

// Returns a view into the caller's buffer, so the buffer must outlive the result. Text made up
// only of spaces, newlines and tabs becomes empty, which CompileAndLink reads as an absent stage.
std::string_view TrimShaderSource(std::string_view text)
{
    const auto isTrimmed = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The size test has to come first: with a suffix longer than the text, the unsigned subtraction
// would wrap and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Both arguments must be 2 to 4, as they index the table directly. GL names matrices columns
// first, so cols 4 and rows 3 read kTypes[2][1], which is GL_FLOAT_MAT4x3.
GLenum FloatMatrixType(int cols, int rows)
{
    static const GLenum kTypes[3][3] = {
        {GL_FLOAT_MAT2, GL_FLOAT_MAT2x3, GL_FLOAT_MAT2x4},
        {GL_FLOAT_MAT3x2, GL_FLOAT_MAT3, GL_FLOAT_MAT3x4},
        {GL_FLOAT_MAT4x2, GL_FLOAT_MAT4x3, GL_FLOAT_MAT4},
    };
    return kTypes[cols - 2][rows - 2];
}

enum GlslUniformClass
{
    kGlslUniformSkip,
    kGlslUniformVector,
    kGlslUniformMatrix,
    kGlslUniformTexture,
    kGlslUniformImage,
    kGlslUniformCounter,
};

// What a GL uniform type means to the parameter lists. For matrices, dimension holds the columns
// and rows the rows, so GL_FLOAT_MAT2x3 gives dimension 2 and rows 3.
struct GlslUniformKind
{
    GlslUniformClass kind = kGlslUniformSkip;
    int type = 0;      // value type code, or texture dimension
    int dimension = 1; // vector components, or matrix columns
    int rows = 1;
};

// Reduces a GL type enum to a class plus its shape. Shadow, integer and multisample samplers
// collapse onto the plain texture dimension, and a type without a case yields kGlslUniformSkip, so
// the reflection loop drops that uniform.
GlslUniformKind ClassifyGlslUniform(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT:
        return {kGlslUniformVector, 0, 1};
    case GL_FLOAT_VEC2:
        return {kGlslUniformVector, 0, 2};
    case GL_FLOAT_VEC3:
        return {kGlslUniformVector, 0, 3};
    case GL_FLOAT_VEC4:
        return {kGlslUniformVector, 0, 4};
    case GL_INT:
        return {kGlslUniformVector, 1, 1};
    case GL_INT_VEC2:
        return {kGlslUniformVector, 1, 2};
    case GL_INT_VEC3:
        return {kGlslUniformVector, 1, 3};
    case GL_INT_VEC4:
        return {kGlslUniformVector, 1, 4};
    case GL_BOOL:
        return {kGlslUniformVector, 2, 1};
    case GL_BOOL_VEC2:
        return {kGlslUniformVector, 2, 2};
    case GL_BOOL_VEC3:
        return {kGlslUniformVector, 2, 3};
    case GL_BOOL_VEC4:
        return {kGlslUniformVector, 2, 4};
    case GL_UNSIGNED_INT:
        return {kGlslUniformVector, 5, 1};
    case GL_UNSIGNED_INT_VEC2:
        return {kGlslUniformVector, 5, 2};
    case GL_UNSIGNED_INT_VEC3:
        return {kGlslUniformVector, 5, 3};
    case GL_UNSIGNED_INT_VEC4:
        return {kGlslUniformVector, 5, 4};
    case GL_FLOAT_MAT2:
        return {kGlslUniformMatrix, 0, 2, 2};
    case GL_FLOAT_MAT3:
        return {kGlslUniformMatrix, 0, 3, 3};
    case GL_FLOAT_MAT4:
        return {kGlslUniformMatrix, 0, 4, 4};
    case GL_FLOAT_MAT2x3:
        return {kGlslUniformMatrix, 0, 2, 3};
    case GL_FLOAT_MAT2x4:
        return {kGlslUniformMatrix, 0, 2, 4};
    case GL_FLOAT_MAT3x2:
        return {kGlslUniformMatrix, 0, 3, 2};
    case GL_FLOAT_MAT3x4:
        return {kGlslUniformMatrix, 0, 3, 4};
    case GL_FLOAT_MAT4x2:
        return {kGlslUniformMatrix, 0, 4, 2};
    case GL_FLOAT_MAT4x3:
        return {kGlslUniformMatrix, 0, 4, 3};
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D_MULTISAMPLE:
    case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE:
        return {kGlslUniformTexture, 2};
    case GL_SAMPLER_3D:
    case GL_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
        return {kGlslUniformTexture, 3};
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
        return {kGlslUniformTexture, 4};
    case GL_SAMPLER_2D_ARRAY:
        return {kGlslUniformTexture, 5};
    case GL_SAMPLER_CUBE_MAP_ARRAY:
        return {kGlslUniformTexture, 6};
    case GL_IMAGE_2D:
    case GL_IMAGE_3D:
    case GL_IMAGE_CUBE:
    case GL_IMAGE_2D_ARRAY:
    case GL_INT_IMAGE_2D:
    case GL_INT_IMAGE_3D:
    case GL_INT_IMAGE_CUBE:
    case GL_INT_IMAGE_2D_ARRAY:
    case GL_UNSIGNED_INT_IMAGE_2D:
    case GL_UNSIGNED_INT_IMAGE_3D:
    case GL_UNSIGNED_INT_IMAGE_CUBE:
    case GL_UNSIGNED_INT_IMAGE_2D_ARRAY:
        return {kGlslUniformImage};
    case GL_UNSIGNED_INT_ATOMIC_COUNTER:
        return {kGlslUniformCounter};
    default:
        return {};
    }
}

// An atomic counter found in the uniform loop and kept until the storage blocks are read. The name
// has already lost its "_counter" suffix, so it can equal the name of the block it belongs to.
struct GlslCounterRecord
{
    int32_t nameId;
    EngineString name;
    int32_t binding;
    int32_t offset;
};

// The value starts at -1 because GL leaves the output untouched when a query fails. Callers can
// therefore treat a negative result as "no such property".
GLint ProgramResourceInt(ApiGLES& api, GLuint program, GLenum interface, GLuint index, GLenum property)
{
    GLint value = -1;
    api.gl.glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &value);
    return value;
}

GLint ActiveUniformInt(ApiGLES& api, GLuint program, GLuint index, GLenum property)
{
    GLint value = -1;
    api.gl.glGetActiveUniformsiv(program, 1, &index, property, &value);
    return value;
}

// Adds one buffer parameter per storage binding slot and pairs each block with its atomic counter
// by name id. For example, the uniform "Items_counter" arrives here as "Items" and attaches to the
// block "Items". A paired record is erased from counters, so what remains at the end is the
// counters without a block.
void ReflectStorageBlocks(ApiGLES& api, GLuint program, GpuProgramParameters& params, std::vector<int32_t>* names,
                          std::vector<GlslCounterRecord>& counters)
{
    struct StorageSlot
    {
        int32_t nameId = -1;
        EngineString name;
        int32_t binding = 0;
        int32_t counterBinding = -1;
        int32_t counterOffset = -1;
    };
    std::vector<StorageSlot> slots;
    GLint blockCount = 0;
    api.gl.glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blockCount);
    for (GLint i = 0; i < blockCount; ++i)
    {
        char name[1024] = {};
        api.gl.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), sizeof name, nullptr,
                                        name);
        const GLint binding =
            ProgramResourceInt(api, program, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), GL_BUFFER_BINDING);
        if (binding < 0)
            continue;
        const int32_t nameId = FastPropertyName(name).index;
        int32_t counterBinding = -1;
        int32_t counterOffset = 0;
        const auto counter = std::find_if(counters.begin(), counters.end(),
                                          [nameId](const GlslCounterRecord& c) { return c.nameId == nameId; });
        if (counter != counters.end())
        {
            counterBinding = counter->binding;
            counterOffset = counter->offset;
            counters.erase(counter);
        }
        // Slots are indexed by binding, which makes the parameters come out in binding order
        // whatever order GL lists the blocks in. Bindings 0 and 2 produce three slots, and the
        // unfilled slot 1 is still passed on in the loop below.
        if (slots.size() <= static_cast<size_t>(binding))
            slots.resize(static_cast<size_t>(binding) + 1);
        slots[static_cast<size_t>(binding)] = {nameId, EngineString(name), binding, counterBinding, counterOffset};
    }
    for (const StorageSlot& slot : slots)
        params.AddBufferParam(slot.nameId >= 0 ? slot.name.c_str() : "", slot.binding, names, slot.counterBinding,
                              slot.counterOffset);
    // Counters that matched no storage block are still published, with -1 as the buffer binding
    // and their own counter binding and offset.
    for (const GlslCounterRecord& counter : counters)
        params.AddBufferParam(counter.name.c_str(), -1, names, counter.binding, counter.offset);
}
} // namespace

EngineString ExtractDefineSection(std::string_view stage, std::string_view text, EngineString& remainder)
{
    return ExtractIfdefBlocks(stage, text, &remainder);
}

// Splits the source after its leading #version and #extension lines, so that text can be inserted
// without displacing them: GLSL wants #version first and #extension ahead of ordinary code.
// "#version 300 es\nvoid main" splits just before "void", leaving the newline in the header. For
// empty input both outputs stay as they were. Any other text, including a comment, ends the
// header.
void SplitShaderHeader(std::string_view source, EngineString& header, EngineString& rest)
{
    if (source.empty())
        return;
    size_t position = 0;
    size_t headerEnd = 0;
    for (;;)
    {
        while (position < source.size() && std::isspace(static_cast<unsigned char>(source[position])))
            ++position;
        // Four characters are enough to recognise either directive. At the end of the source,
        // substr returns an empty view, which matches neither and ends the loop.
        const std::string_view next = source.substr(position, 4);
        if (next != "#ver" && next != "#ext")
        {
            headerEnd = position;
            break;
        }
        const size_t lineEnd = source.find_first_of("\n\r", position);
        position = lineEnd == std::string_view::npos ? source.size() : lineEnd;
    }
    header.assign(source.substr(0, headerEnd));
    rest.assign(source.substr(headerEnd));
}

// The define goes between header and rest, so it follows #version but is in force for all the code
// after it.
EngineString AddAdrenoDefine(std::string_view source)
{
    EngineString header;
    EngineString rest;
    SplitShaderHeader(source, header, rest);
    header += kGlslAdrenoDefine;
    header += rest;
    return header;
}

// GLSL ES gives floats no default precision in fragment shaders, so a precision statement is
// inserted at levels 1 to 4 if the source has neither a highp nor a mediump one. The test is a
// plain text search. On Adreno the source is split again afterwards, and since the header ends
// before "precision", the final order is header, define, precision, rest.
EngineString PatchFragmentShaderSource(std::string_view source)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EngineString patched(source);
    const int level = gGL != nullptr ? gGL->GetLevel() : caps.glesLevel;
    if (level >= 1 && level <= 4 && !Contains(source, "precision highp float") &&
        !Contains(source, "precision mediump float"))
    {
        EngineString header;
        EngineString rest;
        SplitShaderHeader(source, header, rest);
        patched = header;
        patched += caps.glesHasHighpFragmentFloat ? "precision highp float" : "precision mediump float";
        patched += ";\n";
        patched += rest;
    }
    if (caps.glesIsAdreno)
        patched = AddAdrenoDefine(patched);
    return patched;
}

// Gives each attribute named in the vertex source the next free location and ORs its channel bit
// into inputMask, which keeps bits already set. A source with _glesVertex and _glesMultiTexCoord0
// gets locations 0 and 1 and mask bits 0 and 3, which is 9. Locations are therefore dense and
// differ from channel numbers. If the limit is reached, an error is logged and the earlier
// bindings stay in place.
bool BindAttributeLocations(std::string_view vertexSource, int32_t& inputMask, GLuint program)
{
    const int limit = GetGraphicsCaps().glesMaxVertexAttributes;
    int count = 0;
    for (const GlslAttributeName& attribute : kGLSLVertexAttributeNames)
    {
        if (!Contains(vertexSource, attribute.name))
            continue;
        if (count >= limit)
        {
            ReportLogMessage(
                Format("Shader uses too many vertex attributes for this platform (max is %i)", limit).c_str(), 0, "",
                __LINE__, kLogModeError, 0, 0, 0);
            return false;
        }
        gGL->gl.glBindAttribLocation(program, static_cast<GLuint>(count), attribute.name);
        inputMask |= 1 << attribute.channel;
        ++count;
    }
    return true;
}

// Reads the linked program back into params. The program must be current, because glUniform1i
// below writes to whichever program is in use. Uniform blocks and counter buffers are read before
// the uniforms, which refer to them by index, and storage blocks come last because they consume
// the counters collected from the uniforms.
void FillParamsFromGLProgram(GLuint program, GpuProgramParameters& params, std::vector<int32_t>* names)
{
    ApiGLES& api = *gGL;
    const GraphicsCaps& caps = GetGraphicsCaps();
    char name[1024];

    if (caps.glesHasUniformBuffers)
    {
        GLint blockCount = 0;
        api.gl.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        // The list is emptied first so that blocks from an earlier reflection do not mix with
        // these.
        params.GetConstantBuffers().clear();
        params.GetConstantBuffers().reserve(static_cast<size_t>(std::max(blockCount, 0)));
        for (GLint i = 0; i < blockCount; ++i)
        {
            // The name buffer is reused for every query, so it is reset to avoid carrying over the
            // previous name if a query writes nothing.
            name[0] = '\0';
            api.gl.glGetActiveUniformBlockName(program, static_cast<GLuint>(i), sizeof name, nullptr, name);
            GLint size = 0;
            api.gl.glGetActiveUniformBlockiv(program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            const std::string_view blockName(name);
            const bool instancing = blockName == "VantoDrawCallInfo" || StartsWith(blockName, "VantoInstancing");
            params.AddConstantBuffer(name, size, i, instancing ? kConstantBufferInstancing : kConstantBufferOrdinary,
                                     names);
            // Each block is bound to the binding point equal to its own index, the same number
            // handed to AddConstantBuffer, so one value serves for both.
            api.gl.glUniformBlockBinding(program, static_cast<GLuint>(i), static_cast<GLuint>(i));
        }
    }

    std::vector<int32_t>& counterBindings = params.GetAtomicCounterBindings();
    if (caps.supportsComputeShaders)
    {
        counterBindings.clear();
        GLint counterBuffers = 0;
        api.gl.glGetProgramInterfaceiv(program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &counterBuffers);
        // No entry is skipped, even if its query fails and gives -1, because the position in this
        // list must equal the GL buffer index used to look up a counter's binding later.
        for (GLint i = 0; i < counterBuffers; ++i)
            counterBindings.push_back(
                ProgramResourceInt(api, program, GL_ATOMIC_COUNTER_BUFFER, static_cast<GLuint>(i), GL_BUFFER_BINDING));
    }

    std::vector<GlslCounterRecord> counters;
    int textureUnits = 0;
    GLint uniformCount = 0;
    api.gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint i = 0; i < uniformCount; ++i)
    {
        GLint arraySize = 0;
        GLenum type = 0;
        name[0] = '\0';
        api.gl.glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &arraySize, &type, name);
        EngineString uniformName(name);
        if (StartsWith(uniformName, "gl_"))
            continue;

        GLint location = api.gl.glGetUniformLocation(program, name);
        GLint blockIndex = -1;
        // Members of uniform blocks and atomic counters have no location. From here on, location
        // holds their offset inside the buffer, and blockIndex the uniform block or, for a
        // counter, the atomic counter buffer. Ordinary uniforms keep blockIndex at -1, which tells
        // the two meanings of location apart.
        if (location == -1 && caps.glesHasUniformBuffers)
        {
            location = ActiveUniformInt(api, program, static_cast<GLuint>(i), GL_UNIFORM_OFFSET);
            blockIndex = ActiveUniformInt(api, program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_INDEX);
            if (blockIndex < 0 && caps.supportsComputeShaders)
                blockIndex = ProgramResourceInt(api, program, GL_UNIFORM, static_cast<GLuint>(i),
                                                GL_ATOMIC_COUNTER_BUFFER_INDEX);
        }

        uint8_t matrixFlags = kValueParameterMatrix;
        if (StartsWith(uniformName, "hlslcc_mtx") && uniformName.size() >= 13)
        {
            // "hlslcc_mtx" R "x" C name: a matrix declared as C column vectors of R components.
            const int rows = uniformName[10] - '0';
            const int cols = uniformName[12] - '0';
            if (rows >= 2 && rows <= 4 && cols >= 2 && cols <= 4)
                type = FloatMatrixType(cols, rows);
            // The reported size counts column vectors, so it is divided by the columns to count
            // matrices. "hlslcc_mtx4x4World[0]" of size 4 becomes one matrix named "World"; with
            // size 12 it becomes 3 and keeps "[0]" for the array step below. The test on cols
            // prevents a division by zero.
            arraySize = cols > 0 ? arraySize / cols : 0;
            uniformName.erase(0, 13);
            if (arraySize == 1 && EndsWith(uniformName, "[0]"))
                uniformName.erase(uniformName.size() - 3);
            matrixFlags = kValueParameterMatrix | kValueParameterMatrixAsVectorArray;
        }

        // GL reports an array under the name of its first element. An array "a[0]" is stored as
        // "a" with its size, even when that size is 1, while a plain uniform also reports size 1
        // but is stored with 0. So arraySize 0 means "not an array".
        const bool endsWithIndex0 = EndsWith(uniformName, "[0]");
        if (endsWithIndex0 || arraySize > 1)
        {
            if (!endsWithIndex0)
            {
                ReportLogMessage(Format("GLSL: unsupported array parameter '%s'", uniformName.c_str()).c_str(), 0, "",
                                 __LINE__, kLogModeError, 0, 0, 0);
                continue;
            }
            uniformName.erase(uniformName.size() - 3);
        }
        else
        {
            arraySize = 0;
            if (StartsWith(uniformName, "hlslcc_zcmp"))
                uniformName.erase(0, 11);
        }

        const GlslUniformKind kind = ClassifyGlslUniform(type);
        switch (kind.kind)
        {
        case kGlslUniformVector:
            params.AddVectorParam(uniformName.c_str(), location, arraySize, kind.type, kind.dimension, blockIndex,
                                  names);
            break;
        case kGlslUniformMatrix:
            params.AddValueParam(uniformName.c_str(), location, arraySize, 0, kind.rows, kind.dimension, blockIndex,
                                 matrixFlags, names);
            break;
        case kGlslUniformTexture:
            // Each sampler uniform gets the next unit in order of discovery. The unit written to
            // GL and the one stored in the parameter must stay the same, or textures would be
            // bound where the shader does not look.
            api.gl.glUniform1i(location, textureUnits);
            params.AddTextureParam(uniformName.c_str(), textureUnits, -1, kind.type, names);
            ++textureUnits;
            break;
        case kGlslUniformImage:
        {
            GLint unit = 0;
            // Image units are read rather than assigned, because in GLES they are fixed by the
            // binding layout in the shader and cannot be set with glUniform1i.
            api.gl.glGetUniformiv(program, location, &unit);
            params.GetImageBindings().push_back({FastPropertyName(uniformName.c_str()).index, unit});
            break;
        }
        case kGlslUniformCounter:
            // Only names with something left once the 8 characters of "_counter" are cut off
            // qualify.
            if (!caps.supportsComputeShaders || uniformName.size() <= 8 || !EndsWith(uniformName, "_counter"))
                break;
            // blockIndex is used here as a position in counterBindings, so both ends of the range
            // are checked before the lookup.
            if (blockIndex < 0 || static_cast<size_t>(blockIndex) >= counterBindings.size())
                break;
            uniformName.erase(uniformName.size() - 8);
            // A counter has no uniform location, so the location stored here is its byte offset
            // within the atomic counter buffer.
            counters.push_back({FastPropertyName(uniformName.c_str()).index, uniformName,
                                counterBindings[static_cast<size_t>(blockIndex)], location});
            break;
        case kGlslUniformSkip:
            break;
        }
    }

    if (caps.supportsComputeShaders)
        ReflectStorageBlocks(api, program, params, names, counters);
    params.MakeReady();
}

// Runs the whole creation in order: compile and link, reflect, lay out the shadow, check limits.
// The shadow layout needs the finished params, and the texture check needs the reflected texture
// list. Empty text stops before any GL work.
GlslGpuProgramGLES::GlslGpuProgramGLES(std::string_view text, CreateGpuProgramOutput& output)
{
    m_Stage = kProgramTag;
    if (text.empty())
        return;
    // Set before the work starts, so each early return below leaves the program marked
    // unsupported; only the last line clears it.
    m_NotSupported = true;
    if (!Create(text, output.GetOrCreateInputMask()))
    {
        PrintfConsole("Note: Creation of internal variant of shader '%s' failed.\n", ProgramNameOf(output));
        return;
    }
    GpuProgramParameters& params = output.GetOrCreateParams();
    InitParams(m_Program, params, output.names);
    LayOutValueShadow(params);
    if (static_cast<int>(params.GetTextureParams().size()) > GetGraphicsCaps().maxTextureUnits)
    {
        PrintfConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                      ProgramNameOf(output));
        return;
    }
    m_NotSupported = false;
}

// Also cleans up after a failed creation, since CompileAndLink leaves compiled shaders in
// m_Shaders when it returns false. Once gGL is gone there is nothing to delete through.
GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    if (gGL == nullptr)
        return;
    for (GLuint& shader : m_Shaders)
        gGL->DeleteShader(shader);
    // DeleteProgram makes program 0 current first when this one is.
    gGL->DeleteProgram(m_Program);
}

// Makes the program current and reflects it, then passes each constant buffer's id and size to the
// device without data. For 0 or the invalid name it returns with params unchanged.
void GlslGpuProgramGLES::InitParams(GLuint program, GpuProgramParameters& params, std::vector<int32_t>* names)
{
    if (program == 0 || program == kGLESInvalidName)
        return;
    UseProgramGLES(*gGLESDeviceState, program, false, 0);
    FillParamsFromGLProgram(program, params, names);
    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
        GetRealGfxDevice().UpdateConstantBuffer(buffer.nameId, static_cast<size_t>(buffer.size), nullptr);
}

// Assigns each value a word offset in one flat array: loose values first, then those of each
// constant buffer in list order. Code that reads m_ValueOffsets has to walk the parameters in that
// same order. Offsets are appended without clearing, so this should run once per object.
void GlslGpuProgramGLES::LayOutValueShadow(const GpuProgramParameters& params)
{
    int32_t words = 0;
    const auto layOut = [&](const ValueParameterArray& values)
    {
        for (const ValueParameter& value : values)
        {
            m_ValueOffsets.push_back(words);
            // arraySize is 0 for a non-array, so it counts as one element. A 4x4 matrix takes 16
            // words, and an array of three takes 48.
            words += value.cols * std::max(value.arraySize, 1) * value.rows;
        }
    };
    layOut(params.GetValueParams());
    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
        layOut(buffer.values);
    m_ValueShadow.resize_initialized(static_cast<size_t>(words), kGlslShadowUnset);
}

// Pulls the stage sections out one after another, each extraction working on what the previous one
// left. The text remaining after the fifth is common to the stages and is put in front of them.
bool GlslGpuProgramGLES::Create(std::string_view text, int32_t& inputMask)
{
    // The two arrays run in parallel: entry i names the section and gives the stage slot it fills.
    // A new stage needs an entry in both, plus a higher loop bound.
    static constexpr const char* kSectionOrder[] = {"VERTEX", "FRAGMENT", "GEOMETRY", "DOMAIN", "HULL"};
    static constexpr int kSectionStage[] = {kGlslStageVertex, kGlslStageFragment, kGlslStageGeometry, kGlslStageDomain,
                                            kGlslStageHull};
    EngineString sections[kGlslStageCount];
    EngineString remainder(text);
    for (int i = 0; i < 5; ++i)
    {
        EngineString rest;
        sections[kSectionStage[i]] = ExtractDefineSection(kSectionOrder[i], remainder, rest);
        remainder = std::move(rest);
    }
    EngineString sources[kGlslStageCount];
    for (int stage = kGlslStageVertex; stage < kGlslStageCount; ++stage)
    {
        // Vertex and fragment always receive the common text. The other stages get it only when
        // their section is longer than two characters; otherwise a section holding just a newline
        // would turn into a non-empty source and count as a present stage. Without the common
        // text, trimming reduces it to empty.
        const bool withCommon = stage == kGlslStageVertex || stage == kGlslStageFragment || sections[stage].size() > 2;
        EngineString source = withCommon ? remainder + sections[stage] : sections[stage];
        sources[stage].assign(TrimShaderSource(source));
    }
    return CompileAndLink(sources, inputMask);
}

// Compiles the non-empty stages, links them and records what the linked program contains. An empty
// source means the stage is absent. Geometry or tessellation code on a device without that feature
// fails before anything is compiled.
bool GlslGpuProgramGLES::CompileAndLink(const EngineString (&sources)[kGlslStageCount], int32_t& inputMask)
{
    ApiGLES& api = *gGL;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if ((!sources[kGlslStageGeometry].empty() && !caps.glesHasGeometryShaders) ||
        ((!sources[kGlslStageHull].empty() || !sources[kGlslStageDomain].empty()) && !caps.glesHasTessellationShaders))
        return false;

    const EngineString& vertex = sources[kGlslStageVertex];
    if (!vertex.empty())
    {
        if (!caps.glesHasVertexTextures && (Contains(vertex, "texture2D") || Contains(vertex, "tex2D")))
            ReportLogMessage("GLES20: vprog textures are used, but not supported.\n", 0, "", __LINE__, kLogModeError, 0,
                             0, 0);
        else
            m_Shaders[kGlslStageVertex] = api.CompileShader(
                kGlslApiStage[kGlslStageVertex], (caps.glesIsAdreno ? AddAdrenoDefine(vertex) : vertex).c_str());
    }
    // Fragment source goes through the precision patch, which also adds the Adreno define. Vertex
    // source needs only the define, as GLSL ES vertex shaders already default floats to highp.
    if (!sources[kGlslStageFragment].empty())
        m_Shaders[kGlslStageFragment] = api.CompileShader(
            kGlslApiStage[kGlslStageFragment], PatchFragmentShaderSource(sources[kGlslStageFragment]).c_str());
    for (int stage : {kGlslStageGeometry, kGlslStageHull, kGlslStageDomain})
    {
        if (!sources[stage].empty())
            m_Shaders[stage] = api.CompileShader(kGlslApiStage[stage], sources[stage].c_str());
    }

    // The loop carries on after a failure so that every compiled stage is checked, not just the
    // first bad one.
    bool compiled = true;
    for (GLuint& shader : m_Shaders)
    {
        if (shader != 0 && !api.CheckShader(shader))
            compiled = false;
    }
    if (!compiled)
        return false;

    // An invalid shader name is passed on as 0, the same value as a stage that was never compiled.
    const auto attached = [this](int stage) { return m_Shaders[stage] == kGLESInvalidName ? 0 : m_Shaders[stage]; };
    m_Program = api.CreateProgram(attached(kGlslStageVertex), attached(kGlslStageHull), attached(kGlslStageDomain),
                                  attached(kGlslStageGeometry), attached(kGlslStageFragment));
    // Must come before LinkProgram, because GL applies attribute bindings only at the next link.
    BindAttributeLocations(vertex, inputMask, m_Program);
    m_InputMask = static_cast<uint32_t>(inputMask);
    api.LinkProgram(m_Program);
    if (!api.CheckProgram(m_Program))
        return false;

    // Vertex and fragment are marked present whatever their sources hold; the optional stages
    // follow whether they had any source.
    m_HasStage[kGlslStageVertex] = true;
    m_HasStage[kGlslStageFragment] = true;
    for (int stage : {kGlslStageGeometry, kGlslStageHull, kGlslStageDomain})
        m_HasStage[stage] = !sources[stage].empty();
    // Patch size and geometry input type are properties of a linked program, so they can be
    // queried only after the link check has passed.
    if (m_HasStage[kGlslStageHull])
        api.gl.glGetProgramiv(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &m_PatchVertices);
    if (m_HasStage[kGlslStageGeometry])
    {
        GLint input = 0;
        api.gl.glGetProgramiv(m_Program, GL_GEOMETRY_INPUT_TYPE, &input);
        switch (input)
        {
        case GL_POINTS:
            m_GeometryInputPrimitive = kPrimitivePoints;
            break;
        case GL_LINES:
            m_GeometryInputPrimitive = kPrimitiveLines;
            break;
        case GL_LINE_STRIP:
            m_GeometryInputPrimitive = kPrimitiveLineStrip;
            break;
        case GL_TRIANGLES:
            m_GeometryInputPrimitive = kPrimitiveTriangles;
            break;
        case GL_TRIANGLE_STRIP:
            m_GeometryInputPrimitive = kPrimitiveTriangleStrip;
            break;
        // Input types without a case, such as the adjacency ones, cannot be expressed as a
        // primitive here, so the linked program is deleted and creation fails.
        default:
            ReportLogMessage("GLSL shader program has a geometry shader with unsupported primitive input type", 0, "",
                             __LINE__, 0x40001, 0, 0, 0);
            api.DeleteProgram(m_Program);
            return false;
        }
    }
    return true;
}

// Returns an object even when the source is null or creation fails; the outcome is held in the
// program itself. The first argument is ignored.
GpuProgram* CreateGlslGpuProgramGLES(int, const GpuProgramSource* source, CreateGpuProgramOutput* output)
{
    // Stands in when the caller passes no output, so the constructor can write its results without
    // null checks. It is released only after construction, and a caller's own output is left for
    // the caller to release.
    CreateGpuProgramOutput scratch;
    CreateGpuProgramOutput& out = output != nullptr ? *output : scratch;
    const std::string_view text = source != nullptr && source->text != nullptr
                                      ? std::string_view(source->text, source->length)
                                      : std::string_view();
    GpuProgram* program = VANTO_NEW(GlslGpuProgramGLES, kMemGfxDevice)(text, out);
    if (output == nullptr)
        ReleaseCreateGpuProgramOutput(scratch);
    return program;
}
