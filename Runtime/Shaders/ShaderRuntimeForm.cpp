/*
 * Builds the runtime tree of a shader (sub-shaders, passes, programs and variants) from its parsed
 * description and a binary blob with the compiled programs. CreateIntShaderChecked is the
 * outermost step and returns null when no sub-shader survives; below it each level builds its
 * children and leaves out those that come back null. CreateSubProgram does the work for one
 * variant, reading it from the blob or from the record itself and checking it against the device's
 * abilities and limits. The variants of a pass share that pass's property list, so the list has to
 * live as long as they do. Problems with single variants are logged as warnings and do not stop
 * the rest of the shader from being built.
 */
#include "Runtime/Shaders/ShaderRuntimeForm.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ProgramBlob.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace ShaderLab
{
namespace
{
// The shader may be null throughout this code, and messages then need a name to show.
const char* RuntimeFormShaderName(const Shader* shader)
{
    return shader != nullptr ? shader->GetName() : "<unknown shader>";
}

// A null shader reports as ID 0, which ties the message to no instance.
int32_t RuntimeFormInstanceID(const Shader* shader)
{
    return shader != nullptr ? shader->GetInstanceID() : 0;
}

void RuntimeFormWarning(const EngineString& message, const Shader* shader)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, RuntimeFormInstanceID(shader), 0, 0);
}

// Once per distinct text, as the device limits would otherwise warn at every variant of every pass.
void RuntimeFormWarningOnce(const EngineString& message, const Shader* shader)
{
    // The message text is the key, and it includes the shader name and the count, so another
    // shader or another count still gets its own warning. The lock covers only the set; the
    // message is logged after it is released.
    static std::mutex mutex;
    static std::set<EngineString> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(message).second)
            return;
    }
    RuntimeFormWarning(message, shader);
}

// Any answer other than full support counts as a no.
bool DeviceCreatesProgramType(int type)
{
    return CheckGpuProgramTypeSupport(type) == kGpuProgramTypeSupported;
}

// Having no device is treated like the null renderer, so callers need no check of their own.
int CurrentRendererKind()
{
    const GfxDevice* device = GetUncheckedGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

ShaderFloatValue ToRuntimeValue(const SerializedShaderFloatValue& stored)
{
    return stored.IsBound() ? ShaderFloatValue{0.0f, stored.name.index} : ShaderFloatValue{stored.val, -1};
}

void ToRuntimeStencil(const SerializedStencilOp& stored, ShaderStencilOpValues& out)
{
    out.compare = ToRuntimeValue(stored.comp);
    out.pass = ToRuntimeValue(stored.pass);
    out.fail = ToRuntimeValue(stored.fail);
    out.zFail = ToRuntimeValue(stored.zFail);
}

// The list must already be sorted, as the position is found by binary search, and it holds no
// duplicates: adding 5 to {3, 7} gives {3, 5, 7}, and adding 5 again changes nothing.
void InsertSortedProperty(ProgramPropertyList& list, int32_t id)
{
    const auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id)
        list.insert(at, id);
}

// Accepts IDs whose two top bits are clear, so 0x3FFFFFFF is the largest accepted and 0x40000000
// is refused. The -1 of an unbound value is refused too.
bool IsMaterialPropertyID(int32_t id)
{
    return id != -1 && (static_cast<uint32_t>(id) & 0xC0000000u) == 0;
}

// Fills the fixed-function state of a pass. It may also add to the pass's property list, which the
// variants created later extend further.
void BuildPassState(const SerializedShaderState& stored, Pass& pass)
{
    PassState& state = pass.GetState();
    const auto lightMode = stored.m_Tags.tags.find(kShaderTagLightMode);
    const bool shadowCaster = lightMode != stored.m_Tags.tags.end() && lightMode->second == kShaderTagShadowCaster;
    state.zTest = ToRuntimeValue(stored.zTest);
    state.zWrite = ToRuntimeValue(stored.zWrite);
    state.culling = ToRuntimeValue(stored.culling);
    state.offsetFactor = ToRuntimeValue(stored.offsetFactor);
    state.offsetUnits = ToRuntimeValue(stored.offsetUnits);
    // A shadow caster's default offset (1, 1) draws without offset.
    if (shadowCaster && !stored.offsetFactor.IsBound() && !stored.offsetUnits.IsBound() &&
        stored.offsetFactor.val == 1.0f && stored.offsetUnits.val == 1.0f)
    {
        // Both become the constant 0 and stay unbound. The stored values are kept if either is
        // bound to a property or differs from 1, so an offset chosen on purpose still applies.
        state.offsetFactor = {0.0f, -1};
        state.offsetUnits = {0.0f, -1};
    }
    state.alphaToMask = ToRuntimeValue(stored.alphaToMask);
    state.separateBlend = stored.rtSeparateBlend;
    // Without separate blending only target 0 is filled, and the other entries keep what the new
    // state started with.
    const int targets = stored.rtSeparateBlend ? kMaxSupportedRenderTargets : 1;
    for (int i = 0; i < targets; ++i)
    {
        const SerializedShaderRTBlendState& blend = stored.rtBlend[i];
        // A reference to one row of the blend table, so the assignments below write straight into
        // the state.
        ShaderFloatValue(&out)[kShaderBlendValueCount] = state.blend[i];
        out[kShaderBlendSrc] = ToRuntimeValue(blend.srcBlend);
        out[kShaderBlendDst] = ToRuntimeValue(blend.destBlend);
        out[kShaderBlendSrcAlpha] = ToRuntimeValue(blend.srcBlendAlpha);
        out[kShaderBlendDstAlpha] = ToRuntimeValue(blend.destBlendAlpha);
        out[kShaderBlendOp] = ToRuntimeValue(blend.blendOp);
        out[kShaderBlendOpAlpha] = ToRuntimeValue(blend.blendOpAlpha);
        out[kShaderBlendWriteMask] = ToRuntimeValue(blend.colMask);
    }
    ToRuntimeStencil(stored.stencilOp, state.stencilOp);
    ToRuntimeStencil(stored.stencilOpFront, state.stencilOpFront);
    ToRuntimeStencil(stored.stencilOpBack, state.stencilOpBack);
    state.stencilReadMask = ToRuntimeValue(stored.stencilReadMask);
    state.stencilWriteMask = ToRuntimeValue(stored.stencilWriteMask);
    state.stencilRef = ToRuntimeValue(stored.stencilRef);
    // A stencil reference taken from a material property is listed with the properties of the
    // programs, since it is read for the pass although no GPU program names it.
    if (IsMaterialPropertyID(state.stencilRef.nameID))
        InsertSortedProperty(pass.programProperties, state.stencilRef.nameID);
    state.gpuProgramID = stored.gpuProgramID;
    // Comes last, when the values above are filled in. Without a current pass context both sheet
    // arguments are null.
    const ShaderPropertySheet* context = gShaderPassContext != nullptr ? &gShaderPassContext->properties : nullptr;
    state.PrepareStateObjects(0, context, context);
}

// Returns a program holding one reference, which the caller has to release. Variants that could
// not be created are skipped, so the program may hold fewer than were stored, or none.
Program* CreateProgram(const SerializedProgram& stored, int kind, int32_t gpuProgramID,
                       const dynamic_array<uint8_t>& blob, ProgramPropertyList& properties, const Shader* shader)
{
    Program* program = VANTO_NEW(Program, kMemShader)(stored.m_SubPrograms.size(), kind);
    program->SetGpuProgramID(gpuProgramID);
    bool first = true;
    for (const SerializedSubProgram& subProgram : stored.m_SubPrograms)
    {
        SubProgram* variant = CreateSubProgram(subProgram, blob, properties, shader);
        if (variant == nullptr)
            continue;
        // Only the first variant that was really created gets its GPU program here; the others
        // wait for their first use. If the stored list yields null, X, Y, then X is the one. This
        // has to precede AddSubProgram, which can only reject a variant whose program already
        // exists.
        if (first)
            variant->EnsureGpuProgram();
        first = false;
        // Hands over ownership, and a variant found unsupported is destroyed inside the call, so
        // `variant` must not be touched afterwards.
        program->AddSubProgram(variant);
    }
    return program;
}

// Returns null for a pass with the "Deferred" light mode on a device without that rendering path;
// the caller then leaves the pass out and keeps the sub-shader.
Pass* CreateNormalPass(const SerializedPass& stored, const dynamic_array<uint8_t>& blob, const Shader* shader)
{
    const SerializedShaderState& state = stored.m_State;
    const auto lightMode = state.m_Tags.tags.find(kShaderTagLightMode);
    if (!GetGraphicsCaps().renderingPath3Supported && lightMode != state.m_Tags.tags.end() &&
        lightMode->second == GetShaderTagID("Deferred"))
        return nullptr;
    Pass* pass = VANTO_NEW(Pass, kMemShader)(kSerializedPassNormal);
    BuildPassState(state, *pass);
    pass->tags = state.GetRuntimeTags();
    pass->hasInstancingVariant = stored.m_HasInstancingVariant;
    pass->name = state.m_Name;
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        // One bit per program kind: a mask of 6 (binary 110) builds kinds 1 and 2, vertex and
        // fragment.
        if ((stored.m_Programs.m_ProgramMask >> kind & 1) == 0)
            continue;
        Program* program = CreateProgram(stored.m_Programs.m_Programs[kind], kind, state.gpuProgramID, blob,
                                         pass->programProperties, shader);
        // The slot takes a reference of its own, so the one from creation is released right after.
        // A program without variants is not kept by the pass, and that release then gives up its
        // last reference.
        pass->GetState().SetProgram(kind, program);
        program->Release();
    }
    return pass;
}

Pass* CreateGrabPass(const SerializedPass& stored)
{
    Pass* pass = VANTO_NEW(Pass, kMemShader)(kSerializedPassGrab);
    pass->name = stored.m_Name;
    pass->tags = stored.m_Tags.tags;
    // Without a stored name the pass keeps the grab texture name it was constructed with.
    if (!stored.m_TextureName.empty())
        pass->grabTextureName = FastPropertyName(stored.m_TextureName.c_str()).index;
    return pass;
}

// Null when a use-pass adds nothing: the whole sub-shader is dropped then.
SubShader* CreateSubShader(const SerializedSubShader& stored, const dynamic_array<uint8_t>& blob,
                           ShaderDependencyList& dependencies, bool baked, const Shader* shader)
{
    SubShader* subShader = VANTO_NEW(SubShader, kMemShader)();
    // Reserved for one entry per stored pass. The final number can be lower, as unsupported passes
    // are left out, or higher, as a use-pass can bring in several.
    subShader->passes.reserve(stored.m_Passes.size());
    for (const SerializedPass& pass : stored.m_Passes)
    {
        switch (pass.m_Type)
        {
        case kSerializedPassNormal:
            if (Pass* made = CreateNormalPass(pass, blob, shader))
                subShader->AddPass(made);
            break;
        case kSerializedPassUse:
        {
            // The names are kept whole, whatever their length.
            EngineString shaderName;
            EngineString passName;
            std::vector<Pass*> used;
            // A name that cannot be split, an unknown shader, a source without sub-shaders and a
            // pass name without a match all end the same way: `used` stays empty.
            if (pass.SplitUseName(shaderName, passName))
            {
                const Shader* source = Shader::FindShaderByName(shaderName, dependencies, baked);
                const IntShader* form = source != nullptr ? source->GetIntShader() : nullptr;
                // Only the first sub-shader of the source is searched, even if a later one has a
                // pass with that name.
                if (form != nullptr && !form->subShaders.empty())
                    form->subShaders.front()->CollectPassesByName(passName, used);
            }
            if (used.empty())
            {
                // Passes added from earlier entries do not save the sub-shader, because drawing it
                // with one pass missing would give a different picture. The caller skips the null
                // and goes on with the next sub-shader.
                VantoDelete(subShader, kMemShader);
                return nullptr;
            }
            // Several passes may carry the name, and they are added in the order found.
            for (Pass* usedPass : used)
                subShader->AddPass(usedPass);
            break;
        }
        case kSerializedPassGrab:
            subShader->AddPass(CreateGrabPass(pass));
            break;
        }
    }
    subShader->tags = stored.m_Tags.tags;
    subShader->lod = stored.m_LOD;
    return subShader;
}

// Fills the sheet with the default of each declared property. A property type not listed in the
// switch adds nothing.
void BuildDefaultProperties(const SerializedProperties& stored, ShaderPropertySheet& sheet)
{
    for (const SerializedProperty& property : stored.m_Props)
    {
        const FastPropertyName id(property.m_Name.c_str());
        // Vectors and floats count as sRGB only when flagged as colours, while the colour type
        // below gets the sRGB flag whether or not this bit is set.
        const uint32_t colourFlag =
            (property.m_Flags & kSerializedPropertyFlagIsColor) != 0 ? uint32_t(kShaderPropFlagSRGB) : 0u;
        const Vector4f value{property.m_DefValue[0], property.m_DefValue[1], property.m_DefValue[2],
                             property.m_DefValue[3]};
        switch (property.m_Type)
        {
        case kSerializedPropertyColor:
            sheet.SetVector(id, value, kShaderPropFlagSRGB);
            break;
        case kSerializedPropertyVector:
            sheet.SetVector(id, value, colourFlag);
            break;
        case kSerializedPropertyFloat:
        case kSerializedPropertyRange:
            // Ranges are stored like plain floats: only the first of the four default numbers is
            // used as the value.
            sheet.SetFloat(id, colourFlag, property.m_DefValue[0]);
            break;
        case kSerializedPropertyTexture:
        {
            const ShaderTextureDefault textureDefault = MakeTexturePropertyDefault(property.m_DefTexture);
            sheet.AddTextureProperty(id, &textureDefault);
            break;
        }
        }
    }
}

IntShader* CreateIntShader(const SerializedShader& parsed, const dynamic_array<uint8_t>& blob,
                           ShaderDependencyList& dependencies, bool baked, const Shader* shader)
{
    // For a baked shader the caller's dependency list is kept and used for the lookups. Otherwise
    // it starts empty, so nothing from an earlier build remains in it.
    if (!baked)
        dependencies.clear();
    IntShader* form = VANTO_NEW(IntShader, kMemShader)();
    // A shader that names itself as its fallback gets no fallback name, as it could offer nothing
    // new.
    if (!parsed.m_FallbackName.empty() && parsed.m_FallbackName != parsed.m_Name)
        form->fallbackName = parsed.m_FallbackName;
    form->name = parsed.m_Name;
    form->customEditorName = parsed.m_CustomEditorName;
    for (const SerializedShaderDependency& dependency : parsed.m_Dependencies)
        form->dependencies.emplace_back(dependency.from, dependency.to);
    form->defaultProperties = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    BuildDefaultProperties(parsed.m_PropInfo, *form->defaultProperties);
    for (const SerializedSubShader& stored : parsed.m_SubShaders)
    {
        // Dropped sub-shaders leave no gap: if the second of three is null, the third ends up at
        // index 1, so indices here need not match those in the parsed data.
        if (SubShader* subShader = CreateSubShader(stored, blob, dependencies, baked, shader))
            form->subShaders.push_back(subShader);
    }
    // Called once the shader's own sub-shaders are in the list, so that they keep their place at
    // the front.
    form->SetFallback(parsed, dependencies, baked);
    form->CheckDependencies(parsed, dependencies, baked);
    return form;
}

// Adds vectors and matrices either to one constant buffer, given by its index, or outside any
// buffer with -1. Matrices are passed with their stored row count and always four columns.
void AddStoredValueParameters(GpuProgramParameters& parameters,
                              const ShaderRecordVector<SerializedVectorParameter>& vectors,
                              const ShaderRecordVector<SerializedMatrixParameter>& matrices, int bufferIndex,
                              ProgramPropertyList& properties)
{
    for (const SerializedVectorParameter& vector : vectors)
        parameters.AddVectorParam(vector.m_Name.c_str(), vector.m_Index, vector.m_ArraySize, vector.m_Type,
                                  vector.m_Dim, bufferIndex, &properties);
    for (const SerializedMatrixParameter& matrix : matrices)
        parameters.AddMatrixParam(matrix.m_Name.c_str(), matrix.m_Index, matrix.m_ArraySize, matrix.m_Type,
                                  matrix.m_RowCount, 4, bufferIndex, &properties);
}

// The expected size of the stereo and draw-call buffers, 0 for other buffers.
int ExpectedSpecialBufferSize(const EngineString& name)
{
    if (name == "VantoStereoGlobals")
        return 1088;
    if (name == "VantoStereoEyeIndex" || name == "VantoDrawCallInfo")
        return 16;
    return 0;
}

void AddStoredConstantBuffers(GpuProgramParameters& parameters, const SerializedSubProgram& stored,
                              ProgramPropertyList& properties, const Shader* shader)
{
    // Read once, as the renderer stays the same for all buffers of the variant.
    const int renderer = CurrentRendererKind();
    for (const SerializedConstantBuffer& buffer : stored.m_ConstantBuffers)
    {
        // Rounded up to a multiple of 16 bytes: 20 becomes 32, while 16 and 0 stay as they are.
        // The comparison with the expected size uses the rounded value, so a stored size of 4
        // still matches 16.
        const int size = (buffer.m_Size + 15) & ~15;
        // Stays -1 when no binding has the buffer's name; with several the first one counts.
        int bindIndex = -1;
        for (const BufferBinding& binding : stored.m_ConstantBufferBindings)
        {
            if (binding.m_Name == buffer.m_Name)
            {
                bindIndex = binding.m_Index;
                break;
            }
        }
        ConstantBufferUsage usage = kConstantBufferOrdinary;
        const int expected = ExpectedSpecialBufferSize(buffer.m_Name);
        // Only a warning: the buffer is still added with the size found, but it is not treated as
        // a stereo buffer.
        if (expected != 0 && size != expected)
            RuntimeFormWarning(Format("Expected size of %s constant buffer is %i, but found %i in shader '%s'. Stereo "
                                      "rendering may not work.",
                                      buffer.m_Name.c_str(), expected, size, RuntimeFormShaderName(shader)),
                               shader);
        // Stereo use needs the right name, the exact size and one of these two renderers;
        // elsewhere such a buffer stays ordinary. The instancing test compares 15 characters, the
        // length of the prefix, so names with a suffix match too.
        if (expected != 0 && size == expected && (renderer == 2 || renderer == 13))
            usage = kConstantBufferStereo;
        else if (buffer.m_Name.compare(0, 15, "VantoInstancing") == 0)
            usage = kConstantBufferInstancing;
        // The buffer has to be added first, because its index tells the parameters below where
        // they belong.
        const int index = parameters.AddConstantBuffer(buffer.m_Name.c_str(), size, bindIndex, usage, &properties);
        AddStoredValueParameters(parameters, buffer.m_VectorParams, buffer.m_MatrixParams, index, properties);
    }
}
} // namespace

// Returns a variant owned by the caller, or null when it does not fit this device. A record that
// points into the blob is replaced by the blob entry, which goes through this same function again;
// a record without a blob index is built from its own fields.
SubProgram* CreateSubProgram(const SerializedSubProgram& stored, const dynamic_array<uint8_t>& blob,
                             ProgramPropertyList& properties, const Shader* shader)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Variants for other hardware tiers are dropped quietly, before any blob data is read.
    if (!stored.ServesHardwareTier(caps.activeTier))
        return nullptr;
    if (stored.m_BlobIndex != kNoBlobEntry)
    {
        // Type 0 in the record does not decide anything, so the check is left to the type stored
        // in the blob entry.
        if (stored.m_GpuProgramType != 0 && !DeviceCreatesProgramType(stored.m_GpuProgramType))
            return nullptr;
        const ProgramBlob table(blob.data(), blob.size());
        // The index is compared with the number of stored entries before it is used, so a
        // truncated or mismatched blob leads to a warning and not to a read past its table.
        if (!blob.empty() && stored.m_BlobIndex < table.GetStoredEntryCount())
        {
            const uint8_t* begin = nullptr;
            const uint8_t* end = nullptr;
            if (table.GetEntry(stored.m_BlobIndex, begin, end))
            {
                // Reading only the type first avoids unpacking a whole entry that the device could
                // not use anyway.
                const int32_t type = PeekBlobProgramType(begin, end);
                if (type != 0 && !DeviceCreatesProgramType(type))
                    return nullptr;
                if (const std::unique_ptr<SerializedSubProgram> entry = ReadBlobSubProgram(begin, end))
                {
                    // Ends the recursion: with the index cleared, the nested call skips the blob
                    // and builds from the entry's own code, keywords and parameters.
                    entry->m_BlobIndex = kNoBlobEntry;
                    return CreateSubProgram(*entry, blob, properties, shader);
                }
            }
            // Reached when the entry cannot be located or unpacked. After the warning the code
            // goes on with the record's own fields, as it does when the entry is missing
            // altogether.
            RuntimeFormWarning(
                Format("Failed to load GpuProgram from binary shader data in '%s'.", RuntimeFormShaderName(shader)),
                shader);
        }
        else if (CurrentRendererKind() != kGfxRendererNull)
            RuntimeFormWarning(
                Format("Failed to find expected binary shader data in '%s'.", RuntimeFormShaderName(shader)), shader);
    }
    // Covers records that never used the blob as well as those whose blob entry could not be read.
    if (!DeviceCreatesProgramType(stored.m_GpuProgramType))
        return nullptr;

    // From here on the variant is held by a plain pointer, so each early exit that returns null
    // has to delete it first.
    SubProgram* variant = new SubProgram(RuntimeFormShaderName(shader), stored.m_GpuProgramType, stored.m_Code.data(),
                                         stored.m_Code.size(), &properties, stored.m_KeywordSet);
    // For this renderer the variant is returned as constructed, without channel targets,
    // parameters or limit checks.
    if (CurrentRendererKind() == 15)
        return variant;
    variant->SetChannelTargets(stored.m_Channels);
    // The mask must not stay zero: it takes the stored source map or, if that is zero too, the bit
    // of channel 0.
    if (variant->GetChannelMask() == 0)
        variant->SetChannelMask(stored.m_Channels.m_SourceMap != 0 ? stored.m_Channels.m_SourceMap : 1);

    GpuProgramParameters& parameters = variant->GetParameters();
    // The -1 marks parameters that belong to no constant buffer.
    AddStoredValueParameters(parameters, stored.m_VectorParams, stored.m_MatrixParams, -1, properties);
    AddStoredConstantBuffers(parameters, stored, properties, shader);
    for (const SerializedTextureParameter& texture : stored.m_TextureParams)
        parameters.AddTextureParam(texture.m_Name.c_str(), texture.m_Index, texture.m_SamplerIndex, texture.m_Dim,
                                   &properties);
    const int textureCount = static_cast<int>(parameters.GetTextureParams().size());
    // The limit itself is still allowed: with a maximum of 16, sixteen textures pass and seventeen
    // drop the variant. Many variants can exceed it alike, hence the warning that is given once.
    if (textureCount > caps.maxTexParams)
    {
        RuntimeFormWarningOnce(Format("Shader '%s' uses %d texture parameters, more than the %d supported by the "
                                      "current graphics device.",
                                      RuntimeFormShaderName(shader), textureCount, caps.maxTexParams),
                               shader);
        delete variant;
        return nullptr;
    }
    for (const SerializedUAVParameter& uav : stored.m_UAVParams)
        parameters.AddUAVParam(uav.m_Name.c_str(), uav.m_Index, uav.m_OriginalIndex, &properties);
    const int uavCount = static_cast<int>(parameters.GetUAVParams().size());
    // Same rule as for textures, with the device's limit for random write targets.
    if (uavCount > caps.maxRandomWriteTargets)
    {
        RuntimeFormWarningOnce(Format("Shader '%s' uses %d random write textures, more than the %d supported by the "
                                      "current graphics device.",
                                      RuntimeFormShaderName(shader), uavCount, caps.maxRandomWriteTargets),
                               shader);
        delete variant;
        return nullptr;
    }
    for (const BufferBinding& buffer : stored.m_BufferParams)
        parameters.AddBufferParam(buffer.m_Name.c_str(), buffer.m_Index, &properties, 0, 0);
    // Comes after the last parameter was added, because it checks the complete set. It fails when
    // an array is longer than kMaxParameterArraySize.
    if (!parameters.MakeReady())
    {
        RuntimeFormWarning(Format("Shader '%s' has a parameter array of more than %d elements; the variant is dropped.",
                                  RuntimeFormShaderName(shader), kMaxParameterArraySize),
                           shader);
        delete variant;
        return nullptr;
    }
    // The GPU program has not been requested yet; CreateProgram does so for the first variant and
    // leaves the others until they are chosen.
    return variant;
}

// The entry point for callers that need a usable shader: a form without any sub-shader is deleted
// and null returned, so a non-null result has at least one.
IntShader* CreateIntShaderChecked(const SerializedShader& parsed, const dynamic_array<uint8_t>& blob,
                                  ShaderDependencyList& dependencies, bool baked, const Shader* shader)
{
    IntShader* form = CreateIntShader(parsed, blob, dependencies, baked, shader);
    if (!form->subShaders.empty())
        return form;
    // The flag silences only the message; the result is null either way.
    if (!parsed.m_DisableNoSubshadersMessage)
    {
        PrintfConsole("ERROR: Shader ");
        PrintfConsole("%s", "Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)");
    }
    VantoDelete(form, kMemShader);
    return nullptr;
}
} // namespace ShaderLab
