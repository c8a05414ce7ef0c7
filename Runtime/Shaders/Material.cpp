/*
 * Keeps a material's values twice: saved properties, which are serialized, and a reference-counted
 * block with the built sheet, keywords, tags and state key, which drawing reads. A build lays the
 * saved values over the shader's defaults, and setters then change both sides. Writers open a
 * WriteScope and call UnshareMaterialData, which copies the block when someone else holds it, so
 * holders of an older block are not disturbed. Passes are applied from the block, either through
 * the material or through a reference taken from it. State derived from values is marked dirty and
 * recomputed before the next use.
 */
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string_view>
#include <thread>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPassState.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// Made when the graphics start-up callback runs; the two below are made on first request. The
// clean-up sets the three pointers to null.
Material* s_EmptySlotMaterial = nullptr;
Material* s_DefaultMaterial = nullptr;
Material* s_StencilWriteMaterial = nullptr;

// The shader of a reference, when it still names a shader.
Shader* ResolveMaterialShader(const PPtr<Shader>& reference)
{
    // The cast also turns a reference to an object of another type into null, so callers need to
    // handle one failure only.
    return dynamic_cast<Shader*>(ResolvePPtr(reference.GetInstanceID()));
}

// Null when no global context exists. Callers pass that on, so the state is then computed from the
// material's own values.
const ShaderPropertySheet* MaterialContextSheet()
{
    return gShaderPassContext != nullptr ? &gShaderPassContext->properties : nullptr;
}

// A texture's scale and offset is a vector in the same sheet, found by an index relative to the
// start of the vector section: with the section at 10 and an index of 2, the value is at 12. A
// missing or out-of-range index gives scale 1 and offset 0.
Vector4f ReadTextureScaleOffset(const ShaderPropertySheet& sheet, int textureOffset)
{
    const ShaderTextureValue& texture = sheet.GetTextureValueAt(textureOffset);
    const int vectorStart = sheet.GetSectionStart(kShaderPropVector);
    if (texture.stIndex >= 0 && vectorStart + texture.stIndex < sheet.GetSectionEnd(kShaderPropVector))
        return sheet.GetVectorAt(vectorStart + texture.stIndex);
    return Vector4f(1, 1, 0, 0);
}

// What one material's saved keywords, and its saved tags, may add to the process-wide keyword registry and tag
// table, which never forget a name: a material names a handful; damaged bytes could name thousands, and loading
// them again must not add more. A load that would add more adds none.
constexpr int kMaxNewShaderNamesPerMaterialLoad = 32;

// The material's keyword text as a set, adding no more new names than one load may.
ShaderKeywordSet ParseMaterialKeywords(const Material& material, const EngineString& text)
{
    int newNames = 0;
    const ShaderKeywordSet set = ShaderKeywordSet::FromSavedString(text, kMaxNewShaderNamesPerMaterialLoad, newNames);
    // Exactly 32 new names still pass; 33 are reported. The count comes back from the parser, so
    // the warning can say how many there were.
    if (newNames > kMaxNewShaderNamesPerMaterialLoad)
        WarningStringObject(Format("Material %s names %d shader keywords never seen before, more than a material may "
                                   "add (%d): they are ignored.",
                                   material.GetName(), newNames, kMaxNewShaderNamesPerMaterialLoad)
                                .c_str(),
                            material.GetInstanceID());
    return set;
}

Material* MakeMaterialFromShaderName(const char* shaderName)
{
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper(); mapper != nullptr)
        shader = mapper->FindShader(shaderName);
    if (shader == nullptr)
        shader = Shader::GetDefault();
    return Material::CreateMaterial(shader, Material::kInternalHideFlags);
}
} // namespace

// Scopes nest: a setter opens one and the build it triggers opens another. The write mark is
// lifted when the outermost scope ends, so nobody can take the block between the two steps.
Material::WriteScope::~WriteScope()
{
    if (--m_Material.m_WriteDepth == 0)
        m_Material.EndSharedDataWrite();
}

Material::Material(MemLabelIdentifier label) : NamedObject(label) {}

Material::~Material()
{
    // Does nothing after CleanupBeforeDestroy, which has already let the block go.
    ReleaseSharedData();
}

const TypeRecord* Material::GetType() const
{
    return &TypeOf::Material;
}

// Guards the pointer to the block, not its contents. The inner loop only reads while it waits, and
// tries the exchange again once the lock looks free. The lock is not recursive: taking it twice on
// one thread would wait forever.
void Material::LockSharedDataPointer() const
{
    while (m_SharedDataLock.exchange(true, std::memory_order_acquire))
    {
        while (m_SharedDataLock.load(std::memory_order_relaxed))
            std::this_thread::yield();
    }
}

// Changes the pointer under the lock, so that TryAcquireSharedData sees either the old block or
// the new one. It touches no reference count: the caller keeps the old block alive until this
// returns and releases it afterwards.
void Material::PublishSharedData(SharedMaterialData* data)
{
    LockSharedDataPointer();
    m_SharedData = data;
    UnlockSharedDataPointer();
}

// Only makes sure that a block exists. Callers that go on to write follow it with
// UnshareMaterialData, which takes the write mark.
void Material::EnsureSharedData()
{
    if (m_SharedData == nullptr)
        PublishSharedData(VANTO_NEW(SharedMaterialData, kMemMaterialData)());
}

void Material::EndSharedDataWrite()
{
    // The block may be gone by the time the outermost scope closes, since ReleaseSharedData can
    // run inside one.
    if (m_SharedData != nullptr)
        m_SharedData->EndExclusiveWrite();
}

void Material::ReleaseSharedData()
{
    if (m_SharedData == nullptr)
        return;
    SharedMaterialData* data = m_SharedData;
    // Unpublished first, so no one can find the block any more; then the write mark is lifted, and
    // the material's reference is given up last. Holders of other references keep the block alive
    // beyond this.
    PublishSharedData(nullptr);
    data->EndExclusiveWrite();
    data->Release();
}

// Copy on write: when the block cannot be marked for exclusive writing, the material moves to a
// private copy. Pointers or references into the old block are stale after this call, so code must
// fetch m_SharedData again.
void Material::UnshareMaterialData()
{
    if (m_SharedData == nullptr || m_SharedData->BeginExclusiveWrite())
        return;
    SharedMaterialData* copy = VANTO_NEW(SharedMaterialData, kMemMaterialData)(*m_SharedData);
    // Marked before it is published, so that no other thread can take the copy while it is about
    // to be written. The old block is released last because the copy was made from it.
    copy->BeginExclusiveWrite();
    SharedMaterialData* old = m_SharedData;
    PublishSharedData(copy);
    old->Release();
}

// Falls back to the default shader when the reference no longer resolves. The result can still be
// null when that is absent too, so callers check it.
Shader* Material::GetShader() const
{
    Shader* shader = ResolveMaterialShader(m_Shader);
    return shader != nullptr ? shader : Shader::GetDefault();
}

// Returns the material to its shader's defaults by dropping both the sheet and the saved values,
// then building again.
void Material::Reset()
{
    WriteScope scope(*this);
    NamedObject::Reset();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.Clear(false);
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesValid, false);
    m_SavedProperties.Clear();
    m_SharedData->shader = ResolveMaterialShader(m_Shader);
    // With neither an own nor a default shader there is nothing to build from, and the block stays
    // marked as invalid.
    if (m_SharedData->shader == nullptr && Shader::GetDefault() == nullptr)
        return;
    OnShaderChanged();
}

// Turns the loaded text and saved values into the block that drawing uses. The keywords are parsed
// before the build, because the state cache computed at its end depends on them.
void Material::AwakeFromLoad(int32_t awakeMode)
{
    WriteScope scope(*this);
    NamedObject::AwakeFromLoad(awakeMode);
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->keywords = ParseMaterialKeywords(*this, m_ShaderKeywords);
    m_SharedData->properties.Clear(false);
    // BuildProperties returns early without a usable shader. Clearing the flag here makes sure
    // that the block then counts as unbuilt instead of showing the values from before the load.
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesValid, false);
    BuildProperties();
}

void Material::CleanupBeforeDestroy()
{
    if (m_SharedData != nullptr)
    {
        // Workers still holding the block must not hand it out again.
        m_SharedData->SetFlag(SharedMaterialData::kPropertiesValid, false);
        ReleaseSharedData();
    }
    NamedObject::CleanupBeforeDestroy();
}

int64_t Material::GetRuntimeMemoryBytes() const
{
    int64_t bytes = NamedObject::GetRuntimeMemoryBytes();
    if (m_SharedData != nullptr && m_SharedData->IsPropertiesValid())
    {
        const ShaderPropertySheet& sheet = m_SharedData->properties;
        // Adds two 4-byte integers per property to the value bytes, so 10 properties count 80
        // bytes on top of their values. An unbuilt material reports the base size alone.
        bytes += static_cast<int64_t>(sizeof(ShaderPropertySheet) + sheet.GetValueBytes() +
                                      static_cast<size_t>(sheet.GetPropertyCount()) * 2 * sizeof(int32_t));
    }
    return bytes;
}

// The instance id is assigned first, because the build stores it in the block as the owner. Reset
// and AwakeFromLoad then put the object in the state a loaded one would have.
Material* Material::NewRuntimeMaterial()
{
    auto* material =
        static_cast<Material*>(Object::AssignNewInstanceID(VANTO_NEW(Material, kMemBaseObject)(kMemBaseObject)));
    material->Reset();
    material->AwakeFromLoad(kRuntimeAwakeMode);
    return material;
}

// The new material is first built with the default shader and then built again with the given one.
// A null shader is allowed: the name is left alone, and the build uses the default shader.
Material* Material::CreateMaterial(Shader* shader, uint32_t hideFlags)
{
    Material* material = NewRuntimeMaterial();
    material->SetHideFlags(hideFlags);
    if (shader != nullptr)
        material->SetName(shader->GetName());
    WriteScope scope(*material);
    material->m_Shader = PPtr<Shader>(shader);
    material->UnshareMaterialData();
    material->m_SharedData->shader = shader;
    material->BuildProperties();
    return material;
}

// Rebuilds the sheet from saved values instead of copying the source's block, so values that live
// in the source's sheet alone, such as matrices, are not carried over. CreateInstance does carry
// them over.
Material* Material::CreateCopy(Material& source, uint32_t hideFlags)
{
    Material* material = NewRuntimeMaterial();
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    {
        WriteScope scope(*material);
        material->m_Shader = source.m_Shader;
        material->m_SavedProperties.MergeMissingFrom(source.m_SavedProperties);
        material->BuildProperties();
        material->CopySettingsFrom(source);
        material->UnshareMaterialData();
        // The build above computed the state with the keywords the material had then. Those have
        // just been replaced by the source's, so the state must be computed again.
        material->m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
    }
    return material;
}

// Gives an owner its private material. The source's block is copied whole, including values that
// were never saved, and the owner's id is noted so that a later request can recognise the
// instance.
Material* Material::CreateInstance(Material* source, const Object& owner, uint32_t flags)
{
    if (source == nullptr)
        source = GetDefaultMaterial();
    if (source == nullptr)
        return nullptr;
    // The source is already this owner's instance. Returning it keeps repeated requests from
    // making a copy of a copy each time.
    if (owner.GetInstanceID() == source->m_OwnerInstanceID)
        return source;
    // The lowest flag bit silences the message. The instance is made in either case.
    if ((flags & 1) == 0 && !IsWorldPlaying())
        ErrorStringObject("Instantiating material due to calling renderer.material during edit mode. This will leak "
                          "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                          owner.GetInstanceID());
    {
        // Builds the source before its block is copied; otherwise the instance could start from an
        // empty sheet. The scope ends at once, because the source is not written again.
        WriteScope scope(*source);
        source->BuildIfNeeded();
    }
    Material* copy = NewRuntimeMaterial();
    EngineString name(source->GetName());
    name += " (Instance)";
    copy->SetName(name.c_str());
    WriteScope scope(*copy);
    copy->m_Shader = source->m_Shader;
    copy->m_OwnerInstanceID = owner.GetInstanceID();
    // Drops the block that NewRuntimeMaterial built, as the copy of the source's block takes its
    // place.
    copy->ReleaseSharedData();
    SharedMaterialData* block = VANTO_NEW(SharedMaterialData, kMemMaterialData)(*source->m_SharedData);
    // Marked before publishing, for the same reason as in UnshareMaterialData: the owner id and
    // settings below are still to be written.
    block->BeginExclusiveWrite();
    copy->PublishSharedData(block);
    // The copied block still carries the source's id as its owner.
    copy->m_SharedData->ownerInstanceID = copy->GetInstanceID();
    copy->CopySettingsFrom(*source);
    copy->m_SavedProperties = source->m_SavedProperties;
    return copy;
}

// Saved values are not cleared, so a value set under the old shader applies again wherever the new
// shader uses the same name, and comes back when the old shader does.
void Material::SetShader(Shader* shader)
{
    WriteScope scope(*this);
    m_Shader = PPtr<Shader>(shader);
    OnShaderChanged();
}

void Material::OnShaderChanged()
{
    // -1 means that the shader's own queue applies. An explicit queue and an overridden RenderType
    // belong to the old shader and do not outlive it.
    m_CustomRenderQueue = -1;
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->EraseTag(GetShaderTagID("RenderType"));
    // Parsed again from the material's text, which is the lasting form of its keywords.
    m_SharedData->keywords = ParseMaterialKeywords(*this, m_ShaderKeywords);
    BuildProperties();
}

int32_t Material::GetActualRenderQueue() const
{
    // 0 is a valid explicit queue; only negative values defer to the shader. Without a shader form
    // the answer is 2000.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* shader = GetShader();
    return shader != nullptr && shader->GetIntShader() != nullptr ? shader->GetIntShader()->renderQueue : 2000;
}

// Counts the passes of the active subshader alone, and gives 0 when there is no shader form or it
// has no subshader.
int Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr || form->subShaders.empty())
        return 0;
    return form->subShaders[static_cast<size_t>(form->activeSubShader)]->GetPassCount();
}

// Rebuilds the sheet in layers: shader defaults first, then saved values on top. With a default of
// 0.5 and a saved 0.8 the sheet ends at 0.8. Values that were set in the sheet without being saved
// are lost here.
void Material::BuildProperties()
{
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return;
    WriteScope scope(*this);
    EnsureSharedData();
    UnshareMaterialData();
    // Bound after the unshare, which may have replaced the block; a reference taken earlier would
    // point to the old one.
    SharedMaterialData& data = *m_SharedData;
    const ShaderLab::IntShader& form = *shader->GetIntShader();
    if (form.defaultProperties != nullptr)
        data.properties.CopyFrom(*form.defaultProperties);
    else
        data.properties.Clear(false);
    // Properties the shader declares and the material lacks are added to the saved values with
    // their defaults, so that later setters find an entry to update. Existing ones are kept.
    if (form.defaultProperties != nullptr)
        m_SavedProperties.AddMissingProperties(*form.defaultProperties);
    m_SavedProperties.AssignToSheet(data.properties);
    data.shader = shader;
    // Set before the call to UpdateStateCache, which leaves the key at 0 for a sheet that is not
    // valid.
    data.SetFlag(SharedMaterialData::kPropertiesValid, true);
    data.ownerInstanceID = GetInstanceID();
    UpdateStateCache();
}

// Recomputes what is derived from values and keywords: the hash of the shadow caster's program
// values and the key of the render state. It then has the passes prepare their state objects under
// that key.
void Material::UpdateStateCache()
{
    if (m_SharedData == nullptr)
        return;
    WriteScope scope(*this);
    UnshareMaterialData();
    SharedMaterialData& data = *m_SharedData;
    // The flag is lowered and both results are zeroed before the early return, so a material
    // without a usable shader does not keep the key of an earlier one.
    data.SetFlag(SharedMaterialData::kStateDirty, false);
    data.programValuesHash = 0;
    data.stateKey = 0;
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetIntShader() == nullptr || !data.IsPropertiesValid())
        return;
    ShaderLab::IntShader& form = *shader->GetIntShader();
    const ShaderPropertySheet* contextSheet = MaterialContextSheet();
    // The hash needs a global context to read from. Without one, or without a caster pass, it
    // stays 0.
    if (ShaderLab::Pass* caster = shader->GetFirstShadowCasterPass();
        caster != nullptr && gShaderPassContext != nullptr)
        data.programValuesHash = ShaderLab::ComputeProgramValuesHash(caster->GetState(), data.keywords,
                                                                     &data.properties, *gShaderPassContext);
    data.stateKey = ShaderLab::ComputeStateKey(form.stateProperties, &data.properties, contextSheet);
    // Goes through the passes of the inactive subshaders too, since SetPass can be given any
    // subshader index.
    for (ShaderLab::SubShader* subShader : form.subShaders)
    {
        for (int i = 0; i < subShader->GetPassCount(); ++i)
            subShader->GetPass(i)->GetState().PrepareStateObjects(data.stateKey, &data.properties, contextSheet);
    }
}

// Called after a value has changed. It marks the state dirty only if the shadow caster's programs
// or the render state read that property; a value that neither reads does not cost a
// recomputation.
void Material::InvalidateStateIfUsed(FastPropertyName name)
{
    Shader* shader = ResolveMaterialShader(m_Shader);
    if (shader == nullptr)
        shader = Shader::GetDefault();
    // An unbuilt block needs no mark, because building it computes the state anyway.
    if (shader == nullptr || m_SharedData == nullptr || !m_SharedData->IsPropertiesValid())
        return;
    WriteScope scope(*this);
    UnshareMaterialData();
    m_SharedData->shader = shader;
    bool used = false;
    if (const ShaderLab::Pass* caster = shader->GetFirstShadowCasterPass(); caster != nullptr)
        used = std::binary_search(caster->programProperties.begin(), caster->programProperties.end(), name.index);
    if (!used && shader->GetIntShader() != nullptr)
    {
        const dynamic_array<int32_t>& state = shader->GetIntShader()->stateProperties;
        used = std::find(state.begin(), state.end(), name.index) != state.end();
    }
    if (used)
        m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

// The saved value is changed before BuildIfNeeded, so a build started here already picks it up. A
// name without a saved entry gets its value in the sheet alone: it works for drawing, but it is
// not serialized and does not outlive a rebuild.
void Material::SetFloat(FastPropertyName name, float value)
{
    WriteScope scope(*this);
    if (auto it = m_SavedProperties.m_Floats.find(name); it != m_SavedProperties.m_Floats.end())
        it->second = value;
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.SetFloat(name, 0, value);
    InvalidateStateIfUsed(name);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    WriteScope scope(*this);
    if (auto it = m_SavedProperties.m_Colors.find(name); it != m_SavedProperties.m_Colors.end())
        it->second = color;
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    // The sheet has no separate colour type: colours are stored as vectors, red in x through alpha
    // in w, and GetColor reads them back the same way.
    m_SharedData->properties.SetVector(name, Vector4f(color.r, color.g, color.b, color.a), 0);
    InvalidateStateIfUsed(name);
}

// Components run from 0 for red to 3 for alpha, and others are ignored. The saved colour is
// indexed from r, which relies on its four floats lying next to each other.
void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    WriteScope scope(*this);
    if (auto it = m_SavedProperties.m_Colors.find(name); it != m_SavedProperties.m_Colors.end())
        (&it->second.r)[component] = value;
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.SetVectorComponent(name, component, Vector4f(), 0, value);
    InvalidateStateIfUsed(name);
}

// Matrices have no saved counterpart, so the value lives in the sheet until the next rebuild.
void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    WriteScope scope(*this);
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.SetMatrix(name, matrix, 0);
    InvalidateStateIfUsed(name);
}

// The saved side stores an instance id, with 0 for no texture, so it does not keep a pointer that
// could go stale.
void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    WriteScope scope(*this);
    if (auto it = m_SavedProperties.m_TexEnvs.find(name); it != m_SavedProperties.m_TexEnvs.end())
        it->second.m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    const Shader* shader = ResolveMaterialShader(m_Shader);
    // Needs the material's own shader, not the default one that stands in for it. Without it the
    // sheet is left alone, and the saved id waits for a later build.
    if (shader != nullptr && shader->GetIntShader() != nullptr)
        m_SharedData->properties.SetTexture(name, texture);
    InvalidateStateIfUsed(name);
}

void Material::SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset)
{
    WriteScope scope(*this);
    if (auto it = m_SavedProperties.m_TexEnvs.find(name); it != m_SavedProperties.m_TexEnvs.end())
    {
        it->second.m_Scale = scale;
        it->second.m_Offset = offset;
    }
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.SetTextureScaleOffset(name, scale.x, scale.y, offset.x, offset.y);
    InvalidateStateIfUsed(name);
}

// Leaves the saved properties untouched, unlike SetTexture. The texture is therefore used for
// drawing until the next rebuild, is not serialized, and GetTexture, which reads the saved side,
// does not report it.
void Material::SetDrawnTextureWithScaleOffset(FastPropertyName name, Texture* texture, const Vector2f& scale,
                                              const Vector2f& offset)
{
    WriteScope scope(*this);
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    const Shader* shader = ResolveMaterialShader(m_Shader);
    if (shader != nullptr && shader->GetIntShader() != nullptr)
        m_SharedData->properties.SetTextureWithScaleOffset(name, texture, scale, offset);
    InvalidateStateIfUsed(name);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    WriteScope scope(*this);
    if (auto it = m_SavedProperties.m_TexEnvs.find(name); it != m_SavedProperties.m_TexEnvs.end())
    {
        VantoTexEnv& texEnv = it->second;
        // Maps the component index to scale x, scale y, offset x and offset y. Index 2, for
        // example, changes the horizontal offset.
        float* parts[4] = {&texEnv.m_Scale.x, &texEnv.m_Scale.y, &texEnv.m_Offset.x, &texEnv.m_Offset.y};
        *parts[component] = value;
    }
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.SetTextureScaleOffsetComponent(name, component, value);
    InvalidateStateIfUsed(name);
}

// A buffer handle is a runtime value with no saved entry, so it has to be set again after a
// rebuild.
void Material::SetComputeBuffer(FastPropertyName name, int32_t bufferHandle)
{
    WriteScope scope(*this);
    BuildIfNeeded();
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->properties.SetBuffer(name, bufferHandle, 0);
    InvalidateStateIfUsed(name);
}

// Not const, because reading may first have to build the sheet. The scope closes before the read,
// so the write mark is not held longer than the build needs. An unknown name gives 0.
float Material::GetFloat(FastPropertyName name)
{
    {
        WriteScope scope(*this);
        BuildIfNeeded();
    }
    if (m_SharedData == nullptr)
        return 0.0f;
    const ShaderPropertySheet& sheet = m_SharedData->properties;
    const int index = sheet.FindPropertyIndex(name, kShaderPropFloat);
    return index >= 0 ? sheet.GetFloatAt(index) : 0.0f;
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    {
        WriteScope scope(*this);
        BuildIfNeeded();
    }
    if (m_SharedData == nullptr)
        return ColorRGBAf();
    const ShaderPropertySheet& sheet = m_SharedData->properties;
    const int index = sheet.FindPropertyIndex(name, kShaderPropVector);
    if (index < 0)
        return ColorRGBAf();
    const Vector4f value = sheet.GetVectorAt(index);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

// Answers from the saved properties and so needs no build. A texture that was set under a name
// with no saved entry is not found here.
Texture* Material::GetTexture(FastPropertyName name) const
{
    const auto it = m_SavedProperties.m_TexEnvs.find(name);
    if (it == m_SavedProperties.m_TexEnvs.end())
        return nullptr;
    return dynamic_cast<Texture*>(ResolvePPtr(it->second.m_Texture.GetInstanceID()));
}

// Looks in the sheet first, which is what drawing uses, then in the saved values, and falls back
// to scale 1 and offset 0.
Vector4f Material::GetTextureScaleAndOffset(FastPropertyName name)
{
    {
        WriteScope scope(*this);
        BuildIfNeeded();
    }
    if (m_SharedData != nullptr)
    {
        const int offset = m_SharedData->properties.FindTexture(name);
        if (offset >= 0)
            return ReadTextureScaleOffset(m_SharedData->properties, offset);
    }
    if (const auto it = m_SavedProperties.m_TexEnvs.find(name); it != m_SavedProperties.m_TexEnvs.end())
        return Vector4f(it->second.m_Scale.x, it->second.m_Scale.y, it->second.m_Offset.x, it->second.m_Offset.y);
    return Vector4f(1, 1, 0, 0);
}

bool Material::HasProperty(FastPropertyName name)
{
    {
        WriteScope scope(*this);
        BuildIfNeeded();
    }
    return m_SharedData != nullptr && m_SharedData->properties.HasProperty(name);
}

// Expects a block that the caller has already unshared. Keywords take part in the program values
// hash, so the state has to be recomputed with the text.
void Material::UpdateKeywordString()
{
    m_ShaderKeywords = ShaderKeywordSet::ToString(m_SharedData->keywords);
    m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

void Material::EnableKeyword(const EngineString& name)
{
    WriteScope scope(*this);
    EnsureSharedData();
    UnshareMaterialData();
    const int index = GetShaderKeywordMap().Create(name);
    // Returns early when the registry gave no index, and also when the keyword is already on, so
    // the text is not rebuilt and the state is not marked dirty for nothing.
    if (index == kNoShaderKeyword || m_SharedData->keywords.IsEnabled(index))
        return;
    m_SharedData->keywords.Enable(index);
    UpdateKeywordString();
}

void Material::DisableKeyword(const EngineString& name)
{
    WriteScope scope(*this);
    EnsureSharedData();
    UnshareMaterialData();
    const int index = GetShaderKeywordMap().Create(name);
    if (index == kNoShaderKeyword || !m_SharedData->keywords.IsEnabled(index))
        return;
    m_SharedData->keywords.Disable(index);
    UpdateKeywordString();
}

std::vector<EngineString> Material::GetShaderKeywords() const
{
    if (m_SharedData == nullptr)
        return {};
    return ShaderKeywordSet::GetNames(m_SharedData->keywords);
}

// The names are sorted and joined first, so the same names in another order give the same text and
// the same set.
void Material::SetShaderKeywords(const std::vector<EngineString>& names)
{
    SetKeywordSet(ShaderKeywordSet::FromString(SortAndJoinKeywordNames(names)));
}

void Material::SetKeywordSet(const ShaderKeywordSet& keywords)
{
    WriteScope scope(*this);
    EnsureSharedData();
    // Compared before unsharing, so setting an equal set neither copies a shared block nor marks
    // the state dirty.
    if (m_SharedData->keywords == keywords)
        return;
    UnshareMaterialData();
    m_SharedData->keywords = keywords;
    UpdateKeywordString();
}

// An empty value removes the override, and the shader's own tag applies again. Otherwise the value
// is stored as a tag identifier, as the name is.
void Material::SetOverrideTag(const EngineString& tag, const EngineString& value)
{
    WriteScope scope(*this);
    EnsureSharedData();
    UnshareMaterialData();
    const int32_t tagID = GetShaderTagID(tag);
    // A tag the full table refused has no identifier to hold a value under.
    if (tagID < 0)
        return;
    if (value.empty())
        m_SharedData->EraseTag(tagID);
    else
        m_SharedData->GetOrInsertTag(tagID) = GetShaderTagID(value);
}

// The material's override wins over the shader's tag. The shader's lookup takes the opposite sense
// of the flag, hence the negation. -1 means that no value was found.
int32_t Material::GetTagID(int32_t tag, bool searchFallbacks)
{
    if (m_SharedData != nullptr)
    {
        if (const MaterialTagPair* pair = m_SharedData->FindTag(tag); pair != nullptr && pair->value >= 0)
            return pair->value;
    }
    const Shader* shader = GetShader();
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return -1;
    return shader->GetIntShader()->GetTag(tag, !searchFallbacks);
}

EngineString Material::GetTag(const EngineString& tag, bool searchFallbacks, const EngineString& defaultValue)
{
    const int32_t value = GetTagID(GetShaderTagID(tag), searchFallbacks);
    return value >= 0 ? GetShaderTagName(value) : defaultValue;
}

// Checks both indices against the shader form before use, and returns null for anything out of
// range instead of applying a pass.
const uint32_t* Material::SetPass(int passIndex, ShaderPassContext& context, int subShaderIndex)
{
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return nullptr;
    const ShaderLab::IntShader& form = *shader->GetIntShader();
    if (subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= form.subShaders.size())
        return nullptr;
    const ShaderLab::SubShader& subShader = *form.subShaders[static_cast<size_t>(subShaderIndex)];
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return nullptr;
    return ApplyPass(*subShader.GetPass(passIndex), context, shader, passIndex);
}

namespace
{
// Restores the context's keywords when the application ends, also by an exception.
class MaterialKeywordMerge
{
public:
    // The member initialisers run before the body, so m_Saved holds the keywords from before the
    // merge. The material's keywords are added to the context's, and none are taken away.
    MaterialKeywordMerge(ShaderPassContext& context, const ShaderKeywordSet& keywords)
        : m_Context(context), m_Saved(context.keywords)
    {
        context.keywords |= keywords;
    }
    ~MaterialKeywordMerge() { m_Context.keywords = m_Saved; }
    MaterialKeywordMerge(const MaterialKeywordMerge&) = delete;
    MaterialKeywordMerge& operator=(const MaterialKeywordMerge&) = delete;

private:
    ShaderPassContext& m_Context;
    ShaderKeywordSet m_Saved;
};
} // namespace

// Brings the block up to date inside a scope that closes before the pass is applied, so no write
// mark is held while the device state changes.
const uint32_t* Material::ApplyPass(ShaderLab::Pass& pass, ShaderPassContext& context, Shader* shader, int passIndex)
{
    {
        WriteScope scope(*this);
        EnsureSharedData();
        if (!m_SharedData->IsBuilt())
            BuildProperties();
        // Checked after the build: building refreshes the state itself, so this catches a block
        // that was already built and has had a value changed since.
        if (m_SharedData->IsStateDirty())
            UpdateStateCache();
    }
    (void)passIndex;
    MaterialKeywordMerge merge(context, m_SharedData->keywords);
    // The chosen programs are dropped here; a caller that wants them uses ApplyPassWithSharedData.
    ShaderLab::SubProgram* chosen[ShaderLab::kProgramKindCount] = {};
    return pass.Apply(m_SharedData->stateKey, &m_SharedData->properties, context,
                      shader != nullptr ? shader->GetInstanceID() : 0, chosen);
}

// Works from the given block and does not look at the material's current one, so a holder can draw
// with values as they were when it took its reference. It does not build or refresh, so the block
// must be up to date when it is acquired.
const uint32_t* Material::ApplyPassWithSharedData(SharedMaterialData& data, ShaderPassContext& context, Shader* shader,
                                                  ShaderLab::Pass& pass, int passIndex,
                                                  ShaderLab::SubProgram** outPrograms, ShaderLab::GrabCache* grabCache)
{
    (void)passIndex;
    MaterialKeywordMerge merge(context, data.keywords);
    ShaderLab::SubProgram* chosen[ShaderLab::kProgramKindCount] = {};
    const uint32_t* result = pass.Apply(data.stateKey, &data.properties, context,
                                        shader != nullptr ? shader->GetInstanceID() : 0, chosen, grabCache);
    // Copies one pointer per program kind, so the caller's array must have room for
    // kProgramKindCount entries.
    if (outPrograms != nullptr)
        std::copy(chosen, chosen + ShaderLab::kProgramKindCount, outPrograms);
    return result;
}

// Returns a block that is built and refreshed, together with a reference that the caller must
// release. While the caller holds it, the material's next write goes to a copy.
SharedMaterialData* Material::AcquireSharedData()
{
    {
        WriteScope scope(*this);
        EnsureSharedData();
        if (!m_SharedData->IsBuilt())
            BuildProperties();
        if (m_SharedData->IsStateDirty())
            UpdateStateCache();
    }
    // Still marked: an enclosing write of this material is open and the block is not yet what it will be.
    // A reference to it would break the write mark (the count could never come back to 1); the holder gets
    // a copy as it stands instead.
    if (m_SharedData->IsMarkedForWrite())
        return VANTO_NEW(SharedMaterialData, kMemMaterialData)(*m_SharedData);
    m_SharedData->AddRef();
    return m_SharedData;
}

// Keeps the lock over both reading the pointer and taking the reference; otherwise the owner could
// release the block between the two. It builds nothing, and gives null when there is no block or
// the block refuses.
SharedMaterialData* Material::TryAcquireSharedData()
{
    LockSharedDataPointer();
    SharedMaterialData* data = m_SharedData != nullptr ? m_SharedData->TryAcquire() : nullptr;
    UnlockSharedDataPointer();
    return data;
}

// Copies keywords, queue, lightmap flags and tags, but neither values nor shader. It does not mark
// the state dirty: CreateCopy and CopyPropertiesFrom do that after calling it.
void Material::CopySettingsFrom(Material& other)
{
    WriteScope scope(*this);
    BuildIfNeeded();
    m_ShaderKeywords = other.m_ShaderKeywords;
    m_CustomRenderQueue = other.m_CustomRenderQueue;
    m_LightmapFlags = other.m_LightmapFlags;
    EnsureSharedData();
    UnshareMaterialData();
    if (other.m_SharedData == nullptr)
        return;
    m_SharedData->keywords = other.m_SharedData->keywords;
    if (other.m_SharedData != m_SharedData)
        m_SharedData->tagMap = other.m_SharedData->tagMap;
}

// Takes over the other material's values and settings while keeping this material's own shader.
void Material::CopyPropertiesFrom(Material& other)
{
    WriteScope scope(*this);
    if (&other != this)
    {
        m_SavedProperties = other.m_SavedProperties;
    }
    EnsureSharedData();
    UnshareMaterialData();
    {
        // The source is built in a scope of its own, so that its sheet is complete when it is
        // copied and its write mark is already gone.
        WriteScope otherScope(other);
        other.BuildIfNeeded();
    }
    if (other.m_SharedData != nullptr && other.m_SharedData != m_SharedData)
        m_SharedData->properties.CopyFrom(other.m_SharedData->properties);
    // Set before CopySettingsFrom, which builds an invalid block: that build would replace the
    // sheet just copied with one made from this material's shader.
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesValid, true);
    CopySettingsFrom(other);
    UnshareMaterialData();
    m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

// Covers the shader, the keywords and the saved values, but not the queue, the tags or values held
// in the sheet alone. It mixes in instance ids and name indices, which are assigned at run time,
// so the result is for comparing materials within one run.
uint32_t Material::ComputeCRC() const
{
    uint32_t crc = 0;
    const int32_t shaderID = m_Shader.GetInstanceID();
    crc = CRC32Update(crc, &shaderID, sizeof shaderID);
    ShaderKeywordSet keywords;
    if (m_SharedData != nullptr)
        keywords = m_SharedData->keywords;
    crc = CRC32Update(crc, keywords.words, sizeof keywords.words);
    for (const auto& [name, texEnv] : m_SavedProperties.m_TexEnvs)
    {
        const int32_t id = name.index;
        const int32_t textureID = texEnv.m_Texture.GetInstanceID();
        crc = CRC32Update(crc, &id, sizeof id);
        // 8 bytes are the two floats of a scale or an offset; the 16 further down are the four
        // floats of a colour.
        crc = CRC32Update(crc, &texEnv.m_Scale, 8);
        crc = CRC32Update(crc, &texEnv.m_Offset, 8);
        crc = CRC32Update(crc, &textureID, sizeof textureID);
    }
    for (const auto& [name, value] : m_SavedProperties.m_Floats)
    {
        const int32_t id = name.index;
        crc = CRC32Update(crc, &id, sizeof id);
        crc = CRC32Update(crc, &value, sizeof value);
    }
    for (const auto& [name, color] : m_SavedProperties.m_Colors)
    {
        const int32_t id = name.index;
        crc = CRC32Update(crc, &id, sizeof id);
        crc = CRC32Update(crc, &color, 16);
    }
    return crc;
}

// Empties the sheet but not the saved values, so the next build brings those back. Values held in
// the sheet alone are gone.
void Material::ClearProperties()
{
    if (m_SharedData == nullptr)
        return;
    WriteScope scope(*this);
    UnshareMaterialData();
    m_SharedData->properties.Clear(false);
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesValid, false);
}

// The blocks hold plain shader pointers, which would dangle once the shader is destroyed. This
// points them at the error shader; the material's own reference is left as it is, since it
// resolves by id.
void Material::ReplaceShaderInAllMaterials(const Shader* shader)
{
    // The error shader as loaded: after it went itself (the clean-up destroys every shader) nothing stands in, and
    // it is not read again in the middle of a destruction.
    Shader* errorShader = Shader::GetLoadedDefault();
    // When the error shader is the one going away it cannot replace itself, so the pointers become
    // null.
    if (errorShader == shader)
        errorShader = nullptr;
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Material, materials, false);
    for (Object* object : materials)
    {
        auto* material = static_cast<Material*>(object);
        if (material->m_SharedData == nullptr)
            continue;
        WriteScope scope(*material);
        material->UnshareMaterialData();
        if (material->m_SharedData->shader == shader)
            material->m_SharedData->shader = errorShader;
    }
}

// Works in two rounds. The first counts unknown texts with Find, which adds nothing, and the
// second stores the tags. The decision to add is thus made once for the whole map, before any name
// has entered the table.
void Material::StoreTagMap(const SavedStringMap& tags)
{
    WriteScope scope(*this);
    EnsureSharedData();
    UnshareMaterialData();
    m_SharedData->ClearTags();
    ShaderTagTable& table = GetShaderTagTable();
    // A text named again (a value many tags share) is one text.
    std::set<std::string_view> unknown;
    for (const auto& [name, value] : tags)
        for (const EngineString* text : {&name, &value})
            if (table.Find(*text) == -1)
                unknown.insert(std::string_view(text->c_str(), text->size()));
    const int newTexts = static_cast<int>(std::min<size_t>(unknown.size(), INT_MAX));
    const bool mayAdd = newTexts <= kMaxNewShaderNamesPerMaterialLoad;
    if (!mayAdd)
        WarningStringObject(Format("Material %s names %d shader tag texts never seen before, more than a material may "
                                   "add (%d): the tags naming them are ignored.",
                                   GetName(), newTexts, kMaxNewShaderNamesPerMaterialLoad)
                                .c_str(),
                            GetInstanceID());
    for (const auto& [name, value] : tags)
    {
        // When adding is refused, tags whose name and value are both already known are still
        // stored.
        const int32_t nameID = mayAdd ? table.GetID(name) : table.Find(name);
        const int32_t valueID = mayAdd ? table.GetID(value) : table.Find(value);
        // Texts refused (here or by a full table) have no identifier to hold a tag under.
        if (nameID >= 0 && valueID >= 0)
            m_SharedData->GetOrInsertTag(nameID) = valueID;
    }
}

// Null until graphics start-up has finished, as this getter does not create the material.
Material* Material::GetEmptySlotMaterial()
{
    return s_EmptySlotMaterial;
}

void Material::CreateEmptySlotMaterial()
{
    // The callback can run again with the material still there; it is then kept, so pointers
    // handed out earlier stay good.
    if (s_EmptySlotMaterial != nullptr)
        return;
    s_EmptySlotMaterial = NewRuntimeMaterial();
    s_EmptySlotMaterial->SetHideFlags(kInternalHideFlags);
}

// Made on first use and then kept. It may carry the default shader if "Standard" was not found at
// that moment, and it is not looked up again later.
Material* Material::GetDefaultMaterial()
{
    if (s_DefaultMaterial == nullptr)
        s_DefaultMaterial = MakeMaterialFromShaderName("Standard");
    return s_DefaultMaterial;
}

Material* Material::GetStencilWriteMaterial()
{
    if (s_StencilWriteMaterial == nullptr)
        s_StencilWriteMaterial = MakeMaterialFromShaderName("Hidden/Internal-StencilWrite");
    return s_StencilWriteMaterial;
}

// Only forgets the pointers and destroys nothing here. The next request then makes a new material
// instead of returning an old one.
void Material::CleanupProcessWideMaterials()
{
    s_EmptySlotMaterial = nullptr;
    s_DefaultMaterial = nullptr;
    s_StencilWriteMaterial = nullptr;
}

// One function serves reading, writing, type tree generation and reference remapping, and picks
// its branches at compile time. The sequence of fields is the sequence in the data, so moving a
// line changes the format.
template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Shader, "m_Shader");
    StringElement keywords{m_ShaderKeywords};
    transfer.Transfer(keywords, "m_ShaderKeywords");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Data without this field leaves the keywords as they were, where a plain assignment could
        // overwrite them.
        if (DidReadLastField(transfer))
            m_ShaderKeywords = keywords.text;
    }
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    // Remapping is concerned with object references alone, so it visits the saved properties and
    // leaves before the tags and the filling in of defaults.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.Transfer(m_SavedProperties, "m_SavedProperties");
        return;
    }
    else
    {
        SavedStringMap tags;
        if constexpr (!kIsReadingTransfer<TransferFunction>)
        {
            if (m_SharedData != nullptr)
            {
                // Tags are written as text, because their identifiers come from a table filled at
                // run time and may differ in the next run.
                for (const MaterialTagPair& pair : m_SharedData->tagMap)
                    tags.emplace(GetShaderTagName(pair.tag), GetShaderTagName(pair.value));
            }
        }
        TransferSavedStringMap(transfer, tags, "stringTagMap");
        if constexpr (kIsReadingTransfer<TransferFunction>)
            StoreTagMap(tags);
        if constexpr (!kIsReadingTransfer<TransferFunction> && !std::is_same_v<TransferFunction, TypeTreeGenerator>)
        {
            // A material never built still writes every property of its shader.
            if (m_SharedData == nullptr || !m_SharedData->IsPropertiesValid())
            {
                const Shader* shader = ResolveMaterialShader(m_Shader);
                if (shader == nullptr)
                    shader = Shader::GetDefault();
                if (shader != nullptr && shader->GetIntShader() != nullptr &&
                    shader->GetIntShader()->defaultProperties != nullptr)
                    m_SavedProperties.AddMissingProperties(*shader->GetIntShader()->defaultProperties);
            }
        }
        transfer.Transfer(m_SavedProperties, "m_SavedProperties");
        if constexpr (kIsReadingTransfer<TransferFunction>)
        {
            // Asked for after the properties have been read, since the count belongs to that last
            // read.
            if (const size_t refused = m_SavedProperties.GetNewNamesRefusedByLastRead())
                WarningStringObject(Format("Material %s names %d shader property names never seen before, more than "
                                           "a material may add (%d): the properties naming them are ignored.",
                                           GetName(), static_cast<int>(refused),
                                           static_cast<int>(VantoPropertySheet::kMaxNewNamesPerRead))
                                        .c_str(),
                                    GetInstanceID());
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(Material);

namespace
{
// The empty-slot material is made again at the end of every graphics start-up.
// A class initialised again after a clean-up registers once, not twice.
void InitializeMaterialClass()
{
    GetEngineCallbacks().initializedEngineGraphics.Unregister(&Material::CreateEmptySlotMaterial);
    GetEngineCallbacks().initializedEngineGraphics.Register(&Material::CreateEmptySlotMaterial);
}
} // namespace

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Material, Material, &InitializeMaterialClass,
                                    &Material::CleanupProcessWideMaterials);
