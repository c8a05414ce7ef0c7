/*
 * Keeps a material's inputs, texture list and computation record in step with the system that
 * generates its textures. Loading copies the textures' descriptions into m_Data.outputs, completes
 * alpha sources from them and queues a first generation when the loading behaviour asks for one.
 * Later, setting an input stores and flags it in m_Data without computing anything;
 * RebuildTextures is the separate step that queues the work. The flags in m_Data carry state
 * between these steps, such as a pending full rebuild, textures still shared with a clone's
 * source, failure or freezing. Code that reaches SubstanceSystem first tests whether one exists.
 */
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceLinkedData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"

namespace
{
// x as an integer (truncated toward zero), saturated so that no bound or value leaves the integer range.
float TruncatedInteger(double x)
{
    return static_cast<float>(std::clamp(std::trunc(x), -2147483648.0, 2147483647.0));
}

// The nearest integer by the kit's rule: x + 0.5, truncated.
float NearestInteger(float x)
{
    // Truncation goes toward zero, so 2.5 becomes 3 while -1.7 becomes -1.2 and then -1. The sum
    // is taken in double because in float 0.49999997 + 0.5 would round up to 1.
    return TruncatedInteger(static_cast<double>(x) + 0.5);
}

dynamic_array<Object*> LoadedObjectsOfType(const TypeRecord* type)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(type, objects, true);
    return objects;
}

bool IsGenerated(const ProceduralTexture& texture)
{
    // Reload depends on this test: a texture in another state is neither unloaded nor regenerated,
    // and it keeps its whole material from being regenerated.
    const int32_t state = texture.GetOutput().uploadState;
    return state == ProceduralTextureOutput::kBakedUploaded || state == ProceduralTextureOutput::kGeneratedUploaded;
}

// The global texture reload leaves procedural textures to this module.
void RegisterTextureReload(void*)
{
    GetEngineCallbacks().proceduralTexturesReload.Register(&ProceduralMaterial::ReloadAll);
}

void UnregisterTextureReload(void*)
{
    GetEngineCallbacks().proceduralTexturesReload.Unregister(&ProceduralMaterial::ReloadAll);
}

const InitCleanupRegistrar s_TextureReloadRegistrar(&RegisterTextureReload, &UnregisterTextureReload, 0);
} // namespace

ProceduralMaterial::ProceduralMaterial(MemLabelIdentifier label) : Material(label) {}

ProceduralMaterial::~ProceduralMaterial() = default;

const TypeRecord* ProceduralMaterial::GetType() const
{
    return &TypeOf::ProceduralMaterial;
}

void ProceduralMaterial::CleanupBeforeDestroy()
{
    Material::CleanupBeforeDestroy();
    // This must happen while the linked data is still attached, since its engine handle is needed
    // to sign off as a user. The destructor of m_Data then finds both links already null.
    DetachLinkedData();
    if (SubstanceSystem* system = SubstanceSystem::Get(); system != nullptr && IsAnimated())
        system->UnregisterAnimated(GetInstanceID());
}

void ProceduralMaterial::AwakeFromLoad(int32_t awakeMode)
{
    Material::AwakeFromLoad(awakeMode);
    // The record carries the ID so that a worker's copy, which holds no pointer to the material,
    // can still be matched to it.
    m_Data.materialInstanceID = GetInstanceID();
    ResolveTextures();
    m_Data.flags |= ProceduralFlags::kRebuildAllOutputs;
    // Searches m_Data.outputs, so it has to follow ResolveTextures, which fills them.
    ResolveAlphaSources();
    SubstanceSystem* system = SubstanceSystem::Get();
    if (system == nullptr)
        return;
    const int32_t behavior = m_Data.loadingBehavior;
    // The other behaviours wait for an explicit rebuild. A material that failed in ResolveTextures
    // is not queued either.
    if ((behavior == ProceduralLoading::kGenerate || behavior == ProceduralLoading::kCache) && !IsFailed())
    {
        // Loading restarts the count at one, whereas RebuildTextures adds to it.
        m_PendingGenerations = 1;
        system->QueueSubstance(this, false);
    }
    system->RegisterAnimated(this);
}

void ProceduralMaterial::ResolveTextures()
{
    // A material without textures leaves here before the package check, so it is not marked failed
    // for lacking package data.
    if (m_Textures.empty())
        return;
    // The package asset has no class here: package data attached in memory stands for a resolved package.
    if (m_Data.packageData == nullptr)
    {
        m_SubstancePackage = SubstanceArchiveReference();
        // Bake-and-discard textures do not need the package, so such a material goes on to take
        // its outputs; with another behaviour it fails here and its outputs stay as they were.
        if (m_Data.loadingBehavior != ProceduralLoading::kBakeAndDiscard)
        {
            m_Data.flags |= ProceduralFlags::kFailed;
            return;
        }
    }

    // Counts image inputs only, so the n-th image input pairs with the n-th entry of
    // m_Data.imageInputs. For inputs ordered float, image, float, image, the images use entries 0
    // and 1. Entries are added when missing and otherwise reused.
    size_t image = 0;
    for (SubstanceInput& input : m_Data.inputs)
    {
        if (input.internalType != SubstanceInput::kInternalImage)
            continue;
        // A reference that does not resolve is recorded as 0 rather than as its stale ID.
        const int32_t texture = input.value.texture.Resolve() != nullptr ? input.value.texture.GetInstanceID() : 0;
        if (image == m_Data.imageInputs.size())
            m_Data.imageInputs.emplace_back();
        m_Data.imageInputs[image++].textureInstanceID = texture;
    }

    m_Data.outputs.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = m_Textures[i].Resolve();
        if (texture == nullptr)
        {
            // One missing texture fails the whole material. Its reference and output are reset,
            // and the outputs after it are not refreshed because the loop stops here.
            m_Textures[i] = PPtr<ProceduralTexture>();
            m_Data.outputs[i] = ProceduralTextureOutput();
            m_Data.flags |= ProceduralFlags::kFailed;
            return;
        }
        ProceduralTextureOutput& output = m_Data.outputs[i];
        output = texture->GetOutput();
        // The usage mode and the generated-data mark are read from the texture itself and override
        // what the copied description held.
        output.usageMode = texture->GetUsageMode();
        output.hasGeneratedData = texture->HoldsGeneratedData() && texture->GetDataWidth() != 0;
        // Only a texture without an owner is claimed. A clone that still shares textures therefore
        // does not take them from its source.
        if (texture->GetSubstanceMaterialID() == 0)
            texture->SetSubstanceMaterial(this);
    }
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTextureOutput& output : m_Data.outputs)
    {
        // Skips outputs that name no alpha source and those whose package half is already known,
        // so running this again does not overwrite a completed identifier.
        if (output.alphaSource == 0 || output.PackageAlphaIdentifier() != 0)
            continue;
        const auto source =
            std::find_if(m_Data.outputs.begin(), m_Data.outputs.end(),
                         [&](const ProceduralTextureOutput& o) { return o.type == output.alphaSource; });
        // The source's package identifier goes into the upper 32 bits and the current alpha
        // identifier stays in the lower 32. Package identifier 7 with alpha identifier 5 gives
        // 0x0000000700000005. The widening must come before the shift, or the upper half would be
        // lost.
        if (source != m_Data.outputs.end())
            output.alphaSourceUID = (uint64_t(source->PackageIdentifier()) << 32) | output.CurrentAlphaIdentifier();
    }
}

void ProceduralMaterial::ForceAllInputs()
{
    // Marks inputs whether or not their values differ. It is used where earlier results no longer
    // count: after detaching, before a reload, for new textures and when the cache goes stale.
    for (SubstanceInput& input : m_Data.inputs)
        input.flags |= SubstanceInput::kForced;
}

void ProceduralMaterial::DetachLinkedData()
{
    // The handle is read through linkedData, so this has to come before ReleaseLinks clears that
    // pointer and possibly drops its last reference.
    if (SubstanceSystem* system = SubstanceSystem::Get(); system != nullptr && m_Data.linkedData != nullptr)
        system->RemoveHandleUser(m_Data.linkedData->engineHandle, GetInstanceID());
    // This drops the package data as well as the linked data. A caller that still needs the
    // package must hold its own reference, as ApplyInputValue does.
    m_Data.ReleaseLinks();
    ForceAllInputs();
    m_Data.flags |= ProceduralFlags::kRebuildAllOutputs;
}

bool ProceduralMaterial::RefusesInputsWhilePlaying() const
{
    return IsWorldPlaying() && m_Data.loadingBehavior == ProceduralLoading::kBakeAndDiscard;
}

void ProceduralMaterial::RebuildTextures()
{
    // The first rebuild of a clone gives it its own textures instead of drawing into its source's.
    // MakeTexturesUnique does its own queueing, so nothing is counted or queued here.
    if ((m_Data.flags & ProceduralFlags::kSharesClonedTextures) != 0)
    {
        MakeTexturesUnique();
        return;
    }
    if (RefusesInputsWhilePlaying())
        return;
    if (SubstanceSystem* system = SubstanceSystem::Get())
    {
        ++m_PendingGenerations;
        system->QueueSubstance(this, false);
    }
}

void ProceduralMaterial::ReloadAll(bool unload, bool reupload)
{
    if (SubstanceSystem* system = SubstanceSystem::Get())
    {
        // Waits for running work before textures are unloaded, so that no computation delivers
        // into them meanwhile.
        system->WaitForAll();
        for (Object* object : LoadedObjectsOfType(&TypeOf::ProceduralMaterial))
            static_cast<ProceduralMaterial*>(object)->Reload(unload, reupload);
        // The reloads above only queued work. Waiting here lets the upload states tested at the
        // end reflect what was regenerated.
        system->WaitForAll();
    }
    else if (unload)
    {
        // Nothing generates without a system: only a texture that gets the same pixels back is unloaded, so
        // baked pixels whose bytes went after their upload stay on the device.
        for (Object* object : LoadedObjectsOfType(&TypeOf::ProceduralTexture))
        {
            auto* texture = static_cast<ProceduralTexture*>(object);
            if (texture->CanRestoreItsPixels())
                texture->ReleaseGpuTexture();
        }
    }
    if (!reupload)
        return;
    // Whatever nothing regenerated (no system runs, the material could not be reloaded, failed, or the texture
    // belongs to none) shows its baked pixels or the placeholder again rather than nothing.
    for (Object* object : LoadedObjectsOfType(&TypeOf::ProceduralTexture))
    {
        auto* texture = static_cast<ProceduralTexture*>(object);
        if (texture->GetOutput().uploadState == ProceduralTextureOutput::kNothingUploaded)
            texture->UploadToGfxDevice();
    }
}

void ProceduralMaterial::Reload(bool unload, bool reupload)
{
    // Set before the early return, so materials that are skipped below carry the mark too.
    m_Data.flags |= ProceduralFlags::kReloaded;
    // A clone still sharing its source's textures leaves them to the source (unloading them here would leave the
    // source nothing to regenerate); a frozen or failed material is never generated again, so its textures keep
    // what they show.
    if ((m_Data.flags & ProceduralFlags::kSharesClonedTextures) != 0 || IsFrozen() || IsFailed())
        return;
    // One missing or ungenerated texture rules out regeneration, but the loop continues so that
    // the remaining generated textures are still unloaded.
    bool reloadable = true;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* texture = reference.Resolve();
        if (texture == nullptr || !IsGenerated(*texture))
        {
            reloadable = false;
            continue;
        }
        if (unload)
        {
            texture->SetHoldsGeneratedData(false);
            texture->ReleaseGpuTexture();
        }
    }
    if (!reupload || !reloadable)
        return;
    if (m_Data.loadingBehavior == ProceduralLoading::kBakeAndDiscard)
    {
        // Resolving without a null check is sound here: reloadable stays true only if each
        // reference resolved in the loop above.
        for (PPtr<ProceduralTexture>& reference : m_Textures)
            reference.Resolve()->RecreateGpuTexture();
        return;
    }
    // Without forcing inputs and outputs, the queued work would see no changed input, although the
    // textures were just unloaded. RebuildTextures cannot take its clone or bake-and-discard exits
    // here, since both cases have already returned.
    ForceAllInputs();
    m_Data.flags |= ProceduralFlags::kRebuildAllOutputs;
    RebuildTextures();
}

void ProceduralMaterial::MakeTexturesUnique()
{
    m_Data.flags &= ~ProceduralFlags::kSharesClonedTextures;
    if (RefusesInputsWhilePlaying())
        return;
    for (PPtr<ProceduralTexture>& entry : m_Textures)
    {
        ProceduralTexture* old = entry.Resolve();
        // A reference that does not resolve stays in the list, and the ResolveTextures call below
        // then marks the material failed.
        if (old == nullptr)
            continue;
        auto* texture = static_cast<ProceduralTexture*>(
            Object::AssignNewInstanceID(VANTO_NEW(ProceduralTexture, kMemBaseObject)(kMemBaseObject)));
        texture->Reset();
        texture->SetSubstanceMaterial(this);
        ProceduralTextureOutput& output = texture->GetOutput();
        // The whole description is copied first and then corrected. Left as copied, the instance
        // ID, device ownership and upload state would still describe the old texture.
        output = old->GetOutput();
        output.textureInstanceID = texture->GetInstanceID();
        // The new texture owns nothing on the device yet; it is assigned to the material once generated.
        output.stateFlags = (output.stateFlags & ~(0x8u | ProceduralTextureOutput::kOwnsDeviceTexture)) |
                            ProceduralTextureOutput::kAssignToMaterial;
        output.uploadState = ProceduralTextureOutput::kNothingUploaded;
        texture->SetClonedFromTextureID(old->GetTextureID());
        texture->SetUsageModeNoApply(old->GetUsageMode());
        texture->SetStoredColorSpaceNoDirty(old->GetStoredColorSpace());
        texture->SetName((EngineString(old->GetName()) + " (Clone)").c_str());
        // Replaced last, because the name, usage mode and colour space above are still read from
        // the old texture.
        entry = PPtr<ProceduralTexture>(texture);
    }
    ForceAllInputs();
    m_Data.flags |= ProceduralFlags::kRebuildAllOutputs;
    // Must follow the loop: it refreshes m_Data.outputs from the new textures, which until now
    // described the shared ones.
    ResolveTextures();
    const int32_t behavior = m_Data.loadingBehavior;
    // These two behaviours do not generate on their own, so the flag asks for it explicitly; the
    // new textures have no pixels on the device yet.
    if (behavior == ProceduralLoading::kDoNothing || behavior == ProceduralLoading::kDoNothingAndCache)
        m_Data.flags |= ProceduralFlags::kGenerationRequested;
    if (SubstanceSystem* system = SubstanceSystem::Get(); system != nullptr && !system->QueueForLink(this))
        ++m_PendingGenerations;
}

void ProceduralMaterial::UpdateTime(float seconds)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is in milliseconds: the default of 42 gives 0.042 seconds. After an update at 1.00,
    // a call at 1.03 returns and one at 1.05 updates. A time earlier than the last one updates at
    // once, so a clock that restarts does not stall the animation. A rate of zero or less turns
    // updates off.
    const float rate = static_cast<float>(m_AnimationUpdateRate) / 1000.0f;
    if (seconds >= m_LastAnimationTime && seconds - m_LastAnimationTime <= rate)
        return;
    m_LastAnimationTime = seconds;
    const float value[4] = {seconds, 0.0f, 0.0f, 0.0f};
    SetInputValue("$time", value);
    RebuildTextures();
}

bool ProceduralMaterial::SetInputValue(const char* name, const float value[4])
{
    if (RefusesInputsWhilePlaying())
    {
        WarningStringObject(
            Format("ProceduralMaterial %s is in 'BakeAndDiscard' mode and its inputs cannot be set.", GetName())
                .c_str(),
            GetInstanceID());
        return false;
    }
    SubstanceInput* input = m_Data.FindInput(name);
    if (input == nullptr)
    {
        // Names win over labels: if one input is named "x" and another is labelled "x", the named
        // one is set. Among equal labels the first is taken.
        const auto byLabel = std::find_if(m_Data.inputs.begin(), m_Data.inputs.end(),
                                          [&](const SubstanceInput& i) { return i.label == name; });
        input = byLabel != m_Data.inputs.end() ? &*byLabel : nullptr;
    }
    if (input == nullptr || IsFailed())
        return false;
    ApplyInputValue(*input, value, 0);
    return true;
}

void ProceduralMaterial::ApplyInputValue(SubstanceInput& input, const float value[4], int32_t texture)
{
    float v[4] = {value[0], value[1], value[2], value[3]};
    const int count = SubstanceComponentCount(input.internalType);
    if (input.type == SubstanceInput::kTypeEnumeration && !input.enumValues.empty())
    {
        // The comparison uses the truncated value. With items 2, 5 and 9, a value of 5.7 matches
        // 5, while 4 matches nothing and is replaced by the first item, 2.
        const float chosen = TruncatedInteger(v[0]);
        const bool allowed = std::any_of(input.enumValues.begin(), input.enumValues.end(),
                                         [&](const SubstanceEnumItem& item) { return float(item.value) == chosen; });
        if (!allowed)
            v[0] = static_cast<float>(input.enumValues.front().value);
    }
    else
    {
        const bool integer = IsSubstanceIntegerType(input.internalType);
        const bool clamp = (input.flags & SubstanceInput::kClamp) != 0;
        for (int i = 0; i < count; ++i)
        {
            if (integer)
            {
                v[i] = NearestInteger(v[i]);
                if (clamp)
                {
                    // The value is rounded before clamping, and the bounds are truncated so the
                    // result stays an integer. With bounds 0.5 and 3.9, the value 3.6 becomes 4
                    // and is then clamped to 3.
                    const float low = TruncatedInteger(input.minimum);
                    // std::clamp requires low <= high. Taking the larger of the two as the upper
                    // bound keeps that true when the maximum lies below the minimum; the result is
                    // then the minimum.
                    v[i] = std::clamp(v[i], low, std::max(low, TruncatedInteger(input.maximum)));
                }
            }
            else if (clamp)
                v[i] = std::clamp(v[i], input.minimum, std::max(input.minimum, input.maximum));
        }
    }

    // Stays true for textures and for types without components, which are not compared and so
    // count as changed each time.
    bool changed = true;
    if (input.type == SubstanceInput::kTypeTexture)
        input.value.texture = PPtr<Texture2D>(texture);
    else if (count > 0)
    {
        // Compares the converted value, and does so before storing it. Setting 2.4 on an integer
        // input that holds 2 therefore changes nothing.
        changed = !std::equal(v, v + count, input.value.scalar);
        std::copy(v, v + count, input.value.scalar);
    }
    if (changed)
    {
        input.flags |= SubstanceInput::kChanged;
        const int32_t behavior = m_Data.loadingBehavior;
        if (behavior == ProceduralLoading::kCache || behavior == ProceduralLoading::kDoNothingAndCache)
        {
            // With the caching behaviours a changed input makes the cached images stale, so all
            // inputs and outputs are marked for recomputation, not just the one that changed.
            m_Data.flags |= ProceduralFlags::kCacheStale;
            ForceAllInputs();
            m_Data.flags |= ProceduralFlags::kRebuildAllOutputs;
        }
    }
    // The linked bytes hold this input as a constant, so a new value cannot be pushed to them.
    // Dropping the linked data makes a new link necessary.
    if ((m_Data.flags & ProceduralFlags::kFixedAtLink) != 0 && IsSubstanceLinkConstant(input.name))
    {
        m_Data.flags &= ~ProceduralFlags::kFixedAtLink;
        SubstancePackageData* package = m_Data.packageData;
        // DetachLinkedData releases the package too, so a temporary reference keeps it alive
        // across the call. Starting with one reference, the count goes 2, 1 after detaching, 2
        // once set again, and 1 after the final release.
        if (package != nullptr)
            package->AddRef();
        DetachLinkedData();
        m_Data.SetPackageData(package);
        if (package != nullptr)
            package->Release();
    }
}

void ProceduralMaterial::CheckNotFrozen(const char* operation) const
{
    if (IsFrozen())
        RaiseInvalidOperationException(
            "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.",
            GetName(), operation);
}

ProceduralMaterial* ProceduralMaterial::Clone() const
{
    auto* clone = static_cast<ProceduralMaterial*>(
        Object::AssignNewInstanceID(VANTO_NEW(ProceduralMaterial, kMemBaseObject)(kMemBaseObject)));
    clone->Reset();
    // Awake as a plain material: a fresh, empty procedural material would be queued, and its empty context
    // copied back over everything copied below once the worker returns it.
    clone->Material::AwakeFromLoad(kRuntimeAwakeMode);
    clone->m_Data.materialInstanceID = clone->GetInstanceID();
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_Data.prototypeName = m_Data.prototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_GenerateMipmaps = m_GenerateMipmaps;
    // Copies references, not textures, so source and clone show the same objects until the clone's
    // first rebuild.
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Data.inputs = m_Data.inputs;
    // Takes a reference of its own on the package. The linked data is not handed over, which is
    // why the clone cannot keep kFixedAtLink below.
    clone->m_Data.SetPackageData(m_Data.packageData);
    clone->m_Data.loadingBehavior = m_Data.loadingBehavior;
    clone->m_Data.hash = m_Data.hash;
    // Flags 0x24 lose 0x20 and gain 0x88, giving 0x8C: the animated bit survives, and the sharing
    // bit routes the first RebuildTextures to MakeTexturesUnique.
    clone->m_Data.flags = (m_Data.flags & ~ProceduralFlags::kFixedAtLink) | ProceduralFlags::kStoredLinkedData |
                          ProceduralFlags::kSharesClonedTextures;
    // ResolveTextures marks a material without package data as failed unless it is
    // bake-and-discard, so a frozen source's clone does not go through it.
    if (!IsFrozen())
        clone->ResolveTextures();
    return clone;
}

template <class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    // The remapper visits references and neither loads nor saves values, so it must leave the
    // flags below untouched.
    constexpr bool kRemap = std::is_same_v<TransferFunction, ReferenceRemapper>;
    Material::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Files of the material's version 2 and older kept one size for both sides.
        if (transfer.IsVersionAtMost(2))
        {
            int32_t maximumSize = 0;
            transfer.Transfer(maximumSize, "m_MaximumSize");
            if (DidReadLastField(transfer))
                m_Width = m_Height = maximumSize;
        }
        else
        {
            transfer.Transfer(m_Width, "m_Width");
            transfer.Transfer(m_Height, "m_Height");
        }
        bool generateMipmaps = m_GenerateMipmaps;
        transfer.Transfer(generateMipmaps, "m_GenerateMipmaps");
        // A file without the field means mipmaps on, whatever the object held before reading.
        m_GenerateMipmaps = DidReadLastField(transfer) ? generateMipmaps : true;
    }
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    }
    transfer.Align();
    transfer.TransferSTLStyleArray(m_Textures, "m_Textures");
    transfer.Transfer(m_Data.flags, "m_Flags");
    // Bit 0 provides the behaviour for files without m_LoadingBehavior: flags 0x5 give 1 and 0x4
    // give 0. It must be read before the bit is cleared below, and a stored m_LoadingBehavior then
    // replaces it.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Data.loadingBehavior = static_cast<int32_t>(m_Data.flags & ProceduralFlags::kLegacyBakeAndKeep);
    // The cache-stale mark never survives a save and load.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Data.flags &= ~(ProceduralFlags::kLegacyBakeAndKeep | ProceduralFlags::kCacheStale);
    else if constexpr (!kRemap)
        m_Data.flags &= ~ProceduralFlags::kCacheStale;
    transfer.Transfer(m_Data.loadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.TransferSTLStyleArray(m_Data.inputs, "m_Inputs");
    transfer.TransferString(m_Data.prototypeName, "m_PrototypeName");
    transfer.Align();
    // Fills in the material's own name when none was stored. Clone copies this field, so a clone
    // keeps its source's prototype name even after being renamed.
    if (m_Data.prototypeName.empty())
        m_Data.prototypeName = GetName();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Data.hash, "m_Hash");
}

VANTO_IMPLEMENT_TRANSFERS(ProceduralMaterial);

VANTO_REGISTER_CLASS(ProceduralMaterial, ProceduralMaterial);
