/*
 * Stores the graphics settings through one Transfer template and gives the rest of the engine
 * access to them. The names and order of the transfers make up the stored form, so they are kept
 * apart from the numbering that callers use. Warming up shader collections goes through a function
 * pointer installed from outside, which leaves this code without a dependency on the collection
 * class.
 */
#include "Runtime/Graphics/GraphicsSettings.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr int kGraphicsSettingsVersion = 9;

// Ties a stored name to its index in m_Builtin, as the two orders differ: the third entry,
// m_ScreenSpaceShadows, fills index 3 and the fourth, m_LegacyDeferred, fills index 2.
struct StoredBuiltin
{
    const char* name;
    BuiltinShaderType type;
};

// Stored order.
const StoredBuiltin kStoredBuiltins[] = {
    {"m_Deferred", kBuiltinDeferredShading},
    {"m_DeferredReflections", kBuiltinDeferredReflections},
    {"m_ScreenSpaceShadows", kBuiltinScreenSpaceShadows},
    {"m_LegacyDeferred", kBuiltinLegacyDeferredLighting},
    {"m_DepthNormals", kBuiltinDepthNormals},
    {"m_MotionVectors", kBuiltinMotionVectors},
    {"m_LightHalo", kBuiltinLightHalo},
    {"m_LensFlare", kBuiltinLensFlare},
};

// Indexed by the zero-based tier, so tier 0 is stored as Tier1.
const char* const kTierNames[GraphicsSettings::kTierCount] = {"m_TierSettings_Tier1", "m_TierSettings_Tier2",
                                                              "m_TierSettings_Tier3"};

ShaderVariantCollectionWarmUp s_ShaderVariantCollectionWarmUp = nullptr;
} // namespace

template <class TransferFunction> void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Shader, "m_Shader");
}

template <class TransferFunction> void TierGraphicsSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderingPath, "renderingPath");
    transfer.Transfer(useCascadedShadowMaps, "useCascadedShadowMaps");
    // The flag before this is a single byte; aligning here keeps the data that follows, such as
    // the next tier, on an aligned position.
    transfer.Align();
}

const TypeRecord* GraphicsSettings::GetType() const
{
    return &TypeOf::GraphicsSettings;
}

void GraphicsSettings::ResetFromContext()
{
    GlobalGameManager::ResetFromContext();
    // Only the modes go back to 1; the shader references stay as they are. The tiers below are
    // replaced whole, giving path 0 and no cascades.
    for (BuiltinShaderSettings& settings : m_Builtin)
        settings.m_Mode = 1;
    for (TierGraphicsSettings& tier : m_TierSettings)
        tier = TierGraphicsSettings();
}

const BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int type) const
{
    return m_Builtin[type >= 0 && type < kBuiltinShaderTypeCount ? type : kBuiltinDeferredShading];
}

// The reference is to the live entry, so a change made through it is what the next Transfer
// stores.
BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int type)
{
    return m_Builtin[type >= 0 && type < kBuiltinShaderTypeCount ? type : kBuiltinDeferredShading];
}

void GraphicsSettings::WarmUpPreloadedShaders()
{
    // Without an installed function nothing is resolved at all.
    if (s_ShaderVariantCollectionWarmUp == nullptr)
        return;
    for (const PPtr<ShaderVariantCollectionReference>& reference : m_PreloadedShaders)
    {
        // The reference type carries only a class name, so the target is resolved as a plain
        // Object and its class is checked at run time before the call.
        Object* collection = ResolvePPtr(reference.GetInstanceID());
        if (collection != nullptr && collection->IsDerivedFrom(&TypeOf::ShaderVariantCollection))
            s_ShaderVariantCollectionWarmUp(*collection);
    }
}

// Replaces the function installed before.
void SetShaderVariantCollectionWarmUp(ShaderVariantCollectionWarmUp warmUp)
{
    s_ShaderVariantCollectionWarmUp = warmUp;
}

template <class TransferFunction> void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kGraphicsSettingsVersion);
    // Walks the stored order, not the enum order; reordering the table would change the stored
    // form.
    for (const StoredBuiltin& builtin : kStoredBuiltins)
        transfer.Transfer(m_Builtin[builtin.type], builtin.name);
    transfer.TransferSTLStyleArray(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.TransferSTLStyleArray(m_PreloadedShaders, "m_PreloadedShaders");
    transfer.Transfer(m_SpritesDefaultMaterial, "m_SpritesDefaultMaterial");
    for (int tier = 0; tier < kTierCount; ++tier)
        transfer.Transfer(m_TierSettings[tier], kTierNames[tier]);
}

VANTO_IMPLEMENT_TRANSFERS(GraphicsSettings);

GraphicsSettings* GetGraphicsSettingsPtr()
{
    // The cast is unchecked and relies on this slot holding a GraphicsSettings; a null manager
    // stays null.
    return static_cast<GraphicsSettings*>(GetManagerByIndex(ManagerContext::kGraphicsSettings));
}

VANTO_REGISTER_CLASS(GraphicsSettings, GraphicsSettings);
