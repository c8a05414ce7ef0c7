#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"

inline constexpr char kShaderClassName[] = "Shader";
inline constexpr char kShaderVariantCollectionClassName[] = "ShaderVariantCollection";
inline constexpr char kMaterialClassName[] = "Material";
// Shader and material references are stored by name; their classes arrive with the shader code.
using ShaderReference = ClassNamed<kShaderClassName>;
using ShaderVariantCollectionReference = ClassNamed<kShaderVariantCollectionClassName>;
using MaterialReference = ClassNamed<kMaterialClassName>;

// Which shader a built-in rendering pass uses; mode 0 switches the pass off.
struct BuiltinShaderSettings
{
    int32_t m_Mode = 1;
    PPtr<ShaderReference> m_Shader;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The choices of one graphics tier.
struct TierGraphicsSettings
{
    int32_t renderingPath = 0;
    bool useCascadedShadowMaps = false;

    static const char* GetTypeString() { return "TierGraphicsSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Built-in pass numbers of GetBuiltinShaderSettings; legacy deferred and screen-space shadows are
// swapped with respect to the stored order.
enum BuiltinShaderType : int
{
    kBuiltinDeferredShading = 0,
    kBuiltinDeferredReflections = 1,
    kBuiltinLegacyDeferredLighting = 2,
    kBuiltinScreenSpaceShadows = 3,
    kBuiltinDepthNormals = 4,
    kBuiltinMotionVectors = 5,
    kBuiltinLightHalo = 6,
    kBuiltinLensFlare = 7,
    kBuiltinShaderTypeCount = 8,
};

// The shaders of the engine's built-in passes, the shaders and collections the build keeps and
// preloads, the default sprite material and the per-tier rendering choices: manager 6.
class GraphicsSettings final : public GlobalGameManager
{
public:
    template <class T> using Vector = std::vector<T, stl_allocator<T, kMemManager>>;
    static constexpr int kTierCount = 3;

    explicit GraphicsSettings(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;
    void ResetFromContext() override;

    // Any other number gives the deferred-shading entry.
    const BuiltinShaderSettings& GetBuiltinShaderSettings(int type) const;
    BuiltinShaderSettings& GetBuiltinShaderSettings(int type);
    // 0 when the flag is set.
    int32_t GetSpritesDefaultMaterial(bool none) const { return none ? 0 : m_SpritesDefaultMaterial.GetInstanceID(); }
    // Tier index 0, 1 or 2, as the device capabilities carry it.
    const TierGraphicsSettings& GetTierSettings(int tier) const { return m_TierSettings[tier]; }
    TierGraphicsSettings& GetTierSettings(int tier) { return m_TierSettings[tier]; }
    // Warms up each preloaded shader-variant collection that resolves, in list order (graphics start-up, once
    // the device is up); references that resolve to nothing or to another class are skipped.
    void WarmUpPreloadedShaders();

    Vector<PPtr<ShaderReference>> m_AlwaysIncludedShaders;
    Vector<PPtr<ShaderVariantCollectionReference>> m_PreloadedShaders;
    PPtr<MaterialReference> m_SpritesDefaultMaterial;

    VANTO_DECLARE_TRANSFERS;

private:
    BuiltinShaderSettings m_Builtin[kBuiltinShaderTypeCount];
    TierGraphicsSettings m_TierSettings[kTierCount];
};

// Null before the global managers are loaded.
GraphicsSettings* GetGraphicsSettingsPtr();

// How one preloaded collection is warmed up: the shader code, which owns the collection class, installs it
// (null: collections are not warmed up).
using ShaderVariantCollectionWarmUp = void (*)(Object& collection);
void SetShaderVariantCollectionWarmUp(ShaderVariantCollectionWarmUp warmUp);
