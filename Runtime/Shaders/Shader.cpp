/*
 * Turns a stored shader into the runtime form that draws, and replaces it with a shared error form
 * when that fails. Transfer fills the parsed form and program blob, AwakeFromLoad builds the
 * runtime form from them, and both are then freed. The error form is one object that many shaders
 * may point to, so code that deletes or changes a form must first compare it with s_ErrorForm.
 * Failures met while drawing are only queued; ProcessPendingFixups handles them later. Name
 * lookups wake shaders on demand and, before baking, record what they find as dependencies.
 */
#include "Runtime/Shaders/Shader.h"

#include <atomic>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialBindings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderErrorFallback.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPlatformBlob.h"
#include "Runtime/Shaders/ShaderRuntimeForm.h"

namespace
{
// Shared by every shader without a usable form of its own; DestroyErrorForm alone deletes it. It
// stays null until GetDefault has built the error shader.
ShaderLab::IntShader* s_ErrorForm = nullptr;
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
Shader::BuiltinShaderLoader s_BuiltinShaderLoader = nullptr;

// The error shader's first pass of its active sub-shader draws for passes that have no usable variant.
void PublishErrorShaderPass()
{
    const ShaderLab::PassState* pass = nullptr;
    if (s_ErrorForm != nullptr && !s_ErrorForm->subShaders.empty())
    {
        const ShaderLab::SubShader& active = *s_ErrorForm->subShaders[s_ErrorForm->activeSubShader];
        if (active.passCount > 0)
            pass = &active.passes[0]->GetState();
    }
    ShaderLab::SetErrorShaderPass(pass);
}
} // namespace

// A new shader borrows the error form until it is awoken; before that form exists the pointer is
// null.
Shader::Shader(MemLabelIdentifier label)
    : NamedObject(label), m_IntShader(s_ErrorForm), m_ParsedForm(std::make_unique<SerializedShader>())
{
    if (s_ErrorForm == nullptr)
        ShaderLab::InitializeGlobalMaximumShaderLOD();
}

namespace
{
std::atomic<uint32_t> s_DestroyedShaderCount{0};
}

Shader::~Shader()
{
    // Relaxed order is enough because the number is only a count and guards no other data.
    s_DestroyedShaderCount.fetch_add(1, std::memory_order_relaxed);
    // Clearing the cached pointers lets GetDefault and GetClearShader load again instead of
    // returning a destroyed object.
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

uint32_t Shader::GetDestroyedCount()
{
    return s_DestroyedShaderCount.load(std::memory_order_relaxed);
}

const TypeRecord* Shader::GetType() const
{
    return &TypeOf::Shader;
}

void Shader::SetName(const char* name)
{
    NamedObject::SetName(name);
    // FindShaderByName compares m_ShaderName, so both names must change together.
    m_ShaderName = name;
}

bool Shader::IsSupported() const
{
    return m_IntShader != nullptr && m_IntShader != s_ErrorForm;
}

void Shader::DestroyRuntimeForm()
{
    // The shared error form is only let go, never deleted here, since other shaders may still
    // point to it. The shadow caster pointer leads into the form, so it is dropped as well.
    if (m_IntShader != s_ErrorForm)
        VantoDelete(m_IntShader, kMemShader);
    m_IntShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::CleanupBeforeDestroy()
{
    // Materials are moved off this shader and the last set pass is forgotten while the form still
    // exists; destroying the form first would leave them with pointers into freed memory.
    Material::ReplaceShaderInAllMaterials(this);
    ClearLastSetPassForShader(GetInstanceID());
    DestroyRuntimeForm();
    m_ParsedForm.reset();
}

void Shader::AfterDataRead()
{
    // Also true when both pointers are null, as for a shader read before the error form exists.
    // Either way the data just read still has to be turned into a form, so m_NeedsParse is set for
    // the next awake.
    if (m_IntShader == s_ErrorForm)
    {
        m_IntShader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        m_NeedsParse = true;
    }
}

void Shader::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    // A shader that already has its form keeps it, so waking it again costs little and leaves
    // pointers to its passes valid.
    if (!m_NeedsParse && m_IntShader != nullptr)
        return;
    CreateRuntimeForm();
}

void Shader::CreateRuntimeForm()
{
    // Cleared before building, so that a FindShaderByName which reaches this shader meanwhile does
    // not wake it a second time.
    m_NeedsParse = false;
    DestroyRuntimeForm();
    // The name must be taken over now, because ReleaseParsedForm frees the parsed form below.
    if (m_ParsedForm != nullptr && !m_ParsedForm->m_Name.empty())
        SetName(m_ParsedForm->m_Name.c_str());
    if (m_ParsedForm != nullptr)
        m_IntShader =
            ShaderLab::CreateIntShaderChecked(*m_ParsedForm, m_ProgramBlob, m_Dependencies, m_ShaderIsBaked, this);
    ReleaseParsedForm();
    if (m_IntShader == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        // This can still be null, for instance while GetDefault builds the error shader itself,
        // hence the second check below.
        m_IntShader = s_ErrorForm;
    }
    if (m_IntShader != nullptr)
    {
        m_IntShader->AnalyzeAndSelect(this);
        FindShadowCasterPass();
    }
}

void Shader::FindShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (m_IntShader == nullptr)
        return;
    // The first sub-shader that has a shadow caster pass wins. The index counts within that
    // sub-shader, not over the whole shader.
    for (const ShaderLab::SubShader* subShader : m_IntShader->subShaders)
    {
        const int index = subShader->FindShadowCasterPass();
        if (index >= 0)
        {
            m_ShadowCasterPass = subShader->passes[index];
            m_ShadowCasterPassIndex = static_cast<uint32_t>(index);
            return;
        }
    }
}

std::pair<ShaderLab::Pass*, uint32_t> Shader::GetShadowCasterPass(int subShaderIndex) const
{
    if (m_IntShader == nullptr || subShaderIndex < 0 ||
        static_cast<size_t>(subShaderIndex) >= m_IntShader->subShaders.size())
        return {nullptr, 0};
    const ShaderLab::SubShader& subShader = *m_IntShader->subShaders[subShaderIndex];
    // A sub-shader that casts no shadows gets no pass. One that casts but has no pass of its own
    // borrows the shader-wide one from FindShadowCasterPass, whose index then refers to a
    // different sub-shader.
    if (!subShader.castsShadows)
        return {nullptr, 0};
    if (subShader.shadowCasterPass >= 0)
        return {subShader.passes[subShader.shadowCasterPass], static_cast<uint32_t>(subShader.shadowCasterPass)};
    return {m_ShadowCasterPass, m_ShadowCasterPassIndex};
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_IntShader != nullptr ? m_IntShader->activeSubShader : 0;
}

bool Shader::HasLitPasses() const
{
    if (m_IntShader == nullptr)
        return false;
    for (const ShaderLab::SubShader* subShader : m_IntShader->subShaders)
    {
        for (int i = 0; i < subShader->GetPassCount(); ++i)
        {
            if (subShader->GetPass(i)->lightMode == ShaderLab::kLightModeForwardBase)
                return true;
        }
    }
    return false;
}

int Shader::FindSubShaderWithTag(int32_t tag, int32_t value) const
{
    if (m_IntShader == nullptr)
        return -1;
    for (size_t i = 0; i < m_IntShader->subShaders.size(); ++i)
    {
        if (m_IntShader->subShaders[i]->GetTag(tag) == value)
            return static_cast<int>(i);
    }
    return -1;
}

ShaderPropertySheet* Shader::CreatePropertySheetCopy(MemLabelIdentifier label) const
{
    return m_IntShader != nullptr ? m_IntShader->CopyDefaultProperties(label) : nullptr;
}

void Shader::SetMaximumLOD(int32_t lod)
{
    // Setting the LOD it already has is skipped, so SetLOD runs only on a change.
    if (m_IntShader != nullptr && m_IntShader->lod != lod)
        m_IntShader->SetLOD(this, lod);
}

int32_t Shader::GetMaximumLOD() const
{
    return m_IntShader != nullptr ? m_IntShader->lod : -1;
}

int32_t Shader::GetGlobalMaximumLOD()
{
    return ShaderLab::GetGlobalMaximumShaderLOD();
}

// Not const, because the lookup may add the found shader to m_Dependencies.
Shader* Shader::GetDependency(const EngineString& dependencyName)
{
    if (m_IntShader == nullptr)
        return nullptr;
    const EngineString* shaderName = m_IntShader->FindDependency(dependencyName);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    return FindShaderByName(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

Shader* Shader::FindShaderByName(const EngineString& name, Dependencies& dependencies, bool baked)
{
    Shader* found = nullptr;
    // A baked shader searches only its own dependencies. One that is not baked asks the script
    // mapper by name and adds the result to the list, which is what a later baked copy will
    // search.
    if (baked)
    {
        const char* upgraded = GetUpgradedShaderName(name.c_str());
        // The list may grow while a dependency is awoken: walk it by index.
        for (size_t i = 0; i < dependencies.size() && found == nullptr; ++i)
        {
            Shader* candidate = dynamic_cast<Shader*>(ResolvePPtr(dependencies[i].GetInstanceID()));
            if (candidate == nullptr)
                continue;
            // Waking comes before the name test, since CreateRuntimeForm may replace m_ShaderName
            // with the name in the parsed form.
            if (candidate->m_NeedsParse)
                candidate->AwakeFromLoad(kDefaultAwakeFromLoad);
            if (candidate->m_ShaderName == name || (upgraded != nullptr && candidate->m_ShaderName == upgraded))
                found = candidate;
        }
        return found;
    }
    if (ScriptMapper* mapper = GetScriptMapper())
        found = mapper->FindShader(name);
    if (found == nullptr)
        return nullptr;
    if (found->m_NeedsParse)
        found->AwakeFromLoad(kDefaultAwakeFromLoad);
    const PPtr<Shader> reference(found);
    // Looking up the same name twice keeps one entry.
    if (std::find(dependencies.begin(), dependencies.end(), reference) == dependencies.end())
        dependencies.push_back(reference);
    return found;
}

void Shader::SetBuiltinShaderLoader(BuiltinShaderLoader loader)
{
    s_BuiltinShaderLoader = loader;
}

Shader* Shader::GetLoadedDefault()
{
    return s_ErrorShader;
}

Shader* Shader::GetDefault()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    if (s_BuiltinShaderLoader == nullptr)
        return nullptr;
    // The pointer is set before the form is built, so a nested call to GetDefault returns this
    // shader instead of loading it again.
    s_ErrorShader = s_BuiltinShaderLoader("Internal-ErrorShader.shader");
    if (s_ErrorShader == nullptr)
        return nullptr;
    if (s_ErrorShader->m_NeedsParse || s_ErrorShader->m_IntShader == nullptr)
        s_ErrorShader->CreateRuntimeForm();
    if (s_ErrorForm == nullptr)
    {
        // The first successful build makes the error shader's own form the shared one. From then
        // on DestroyRuntimeForm on the error shader no longer deletes it.
        s_ErrorForm = s_ErrorShader->m_IntShader;
        PublishErrorShaderPass();
    }
    return s_ErrorShader;
}

Shader* Shader::GetClearShader()
{
    // A failed load leaves null, so the next call tries again.
    if (s_ClearShader == nullptr && s_BuiltinShaderLoader != nullptr)
        s_ClearShader = s_BuiltinShaderLoader("Internal-Clear.shader");
    return s_ClearShader;
}

ShaderLab::IntShader* Shader::GetErrorForm()
{
    return s_ErrorForm;
}

void Shader::DestroyErrorForm()
{
    if (s_ErrorForm == nullptr)
        return;
    // The published pass lies inside the form, so it is withdrawn before the form is deleted.
    ShaderLab::SetErrorShaderPass(nullptr);
    // Every shader sharing the form (the error shader too) is left without one, to be made again on its
    // next awake: none keeps a pointer into the destroyed form.
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Shader, shaders, false);
    for (Object* object : shaders)
    {
        Shader& shader = static_cast<Shader&>(*object);
        if (shader.m_IntShader == s_ErrorForm)
        {
            shader.m_IntShader = nullptr;
            shader.m_ShadowCasterPass = nullptr;
            shader.m_ShadowCasterPassIndex = 0;
            shader.m_NeedsParse = true;
        }
    }
    // The static is cleared before the delete starts, so GetErrorForm cannot hand out a form that
    // is being destroyed.
    VantoDelete(std::exchange(s_ErrorForm, nullptr), kMemShader);
    ShaderLab::InitializeGlobalMaximumShaderLOD();
}

// The instance ID is queued, not the pointer, because the shader may be gone by the time
// ProcessPendingFixups resolves it. A null shader is queued as 0.
void Shader::QueueForRecheck(const Shader* shader)
{
    ShaderLab::QueueShaderAfterProgramFailure(shader != nullptr ? shader->GetInstanceID() : 0,
                                              ShaderLab::kShaderRecheckQueue);
}

void Shader::QueueForErrorReplacement(const Shader* shader)
{
    ShaderLab::QueueShaderAfterProgramFailure(shader != nullptr ? shader->GetInstanceID() : 0,
                                              ShaderLab::kShaderReplacementQueue);
}

void Shader::ProcessPendingFixups()
{
    // Nothing failed while drawing: the walk over every material below is for the shaders it replaced.
    if (!ShaderLab::AnyShaderQueued())
        return;
    // Rechecks run before replacements, since a shader that loses its last sub-shader here is
    // queued for the loop below and replaced in the same call.
    for (const int32_t id : ShaderLab::TakeQueuedShaders(ShaderLab::kShaderRecheckQueue))
    {
        Shader* shader = dynamic_cast<Shader*>(ResolvePPtr(id));
        // IsSupported is false for a shader on the error form, which keeps the removal below away
        // from the shared form.
        if (shader == nullptr || !shader->IsSupported())
            continue;
        ShaderLab::IntShader& form = *shader->m_IntShader;
        form.RemoveUnsupportedSubShaders(false);
        // The cached pass may belong to a sub-shader that was just removed, so it is searched for
        // anew.
        if (shader->m_ShadowCasterPass != nullptr)
            shader->FindShadowCasterPass();
        if (form.subShaders.empty())
            QueueForErrorReplacement(shader);
        else
            // The active and per-path indices named the sub-shaders before the removal.
            form.AnalyzeAndSelect(shader);
    }
    for (const int32_t id : ShaderLab::TakeQueuedShaders(ShaderLab::kShaderReplacementQueue))
    {
        Shader* shader = dynamic_cast<Shader*>(ResolvePPtr(id));
        if (shader == nullptr || !shader->IsSupported())
            continue;
        // The shader's own form is deleted before the pointer moves to the shared one; the other
        // order would lose it.
        shader->DestroyRuntimeForm();
        shader->m_IntShader = s_ErrorForm;
    }
    Material::ReplaceShaderInAllMaterials(nullptr);
}

void Shader::ReleaseParsedForm()
{
    m_ParsedForm.reset();
    m_ProgramBlob.clear_dealloc();
}

// Picks the platform whose programs are unpacked on a read. Without a device it is the null
// renderer.
int GetShaderBlobRendererKind()
{
    const GfxDevice* device = GetUncheckedRealGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_ShaderName = NamedObject::GetName();
    // A read starts from a fresh parsed form and no program data: what the stored shader lacks keeps its
    // default, never what an earlier read left.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        m_ParsedForm = std::make_unique<SerializedShader>();
        m_ProgramBlob.clear_dealloc();
    }
    // Building the runtime form frees the parsed form, so a transfer that is not a read may find
    // none; a default one keeps the dereference below valid.
    if (m_ParsedForm == nullptr)
        m_ParsedForm = std::make_unique<SerializedShader>();
    transfer.Transfer(*m_ParsedForm, "m_ParsedForm");

    // The blob arrays live only for this transfer; a written shader stores them empty.
    ShaderPlatformBlobTable table;
    // The table holds only numbers and bytes, no object references, so the remapper has nothing to
    // visit in it.
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.TransferSTLStyleArray(table.platforms, "platforms");
        transfer.TransferSTLStyleArray(table.offsets, "offsets");
        transfer.TransferSTLStyleArray(table.compressedLengths, "compressedLengths");
        transfer.TransferSTLStyleArray(table.decompressedLengths, "decompressedLengths");
        transfer.TransferSTLStyleArray(table.compressedBlob, "compressedBlob");
        transfer.Align();
    }
    // Needs the whole table, so it follows the last array. The unpacked programs stay in
    // m_ProgramBlob until CreateRuntimeForm has used them.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        DecompressShaderProgramBlob(table, GetShaderBlobRendererKind(), m_ProgramBlob);

    transfer.TransferSTLStyleArray(m_Dependencies, "m_Dependencies");
    // What is written has been baked: its names resolve among its dependencies.
    bool baked = kIsReadingTransfer<TransferFunction> ? m_ShaderIsBaked : true;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_ShaderIsBaked = baked;
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Shader);

VANTO_REGISTER_CLASS(Shader, Shader);
