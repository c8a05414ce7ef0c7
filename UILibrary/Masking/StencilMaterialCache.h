#pragma once

// VantoEngine.UI.StencilMaterialCache: the materials that carry stencil state for masks and masked
// graphics, made as copies of a base material and shared: equal requests on one base material get the
// same material and raise its count, and every Add is matched by one Remove of its holder, the last of
// which destroys the copy. Copies are hidden and never saved. Main thread only; no locks.
//
// The stencil state goes into the "UI/Default" shader's properties named below; a base material without
// them gets a warning and is used as it is (no masking).

#include <cstdint>

#include "ScriptingAPI/Graphics/Material.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
// The stencil operation, comparison and colour write mask values of the shader's stencil state, as far
// as masks use them.
enum class StencilOperation : int32_t
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
};
enum class StencilComparison : int32_t
{
    Equal = 3,
    Always = 8,
};
enum class ColorWriteMask : int32_t
{
    None = 0,
    All = 15,
};

inline constexpr const char* kStencilIdProperty = "_StencilRef";
inline constexpr const char* kStencilOperationProperty = "_StencilPassOp";
inline constexpr const char* kStencilComparisonProperty = "_StencilCompare";
inline constexpr const char* kStencilReadMaskProperty = "_StencilReadMask";
inline constexpr const char* kStencilWriteMaskProperty = "_StencilWriteMask";
inline constexpr const char* kColorMaskProperty = "_ColorWriteMask";
inline constexpr const char* kAlphaClipProperty = "_UseAlphaClip"; // optional
inline constexpr const char* kAlphaClipKeyword = "UI_ALPHA_CLIP";
inline constexpr const char* kStencilObsoleteAdd = "Use Material.Add instead.";

class StencilMaterialEntry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StencilMaterialEntry)
public:
    Material* baseMaterial = nullptr;
    Material* stencilMaterial = nullptr;
    int32_t count = 0;
    int32_t stencilId = 0;
    StencilOperation operation = StencilOperation::Keep;
    StencilComparison comparison = StencilComparison::Always;
    int32_t readMask = 0;
    int32_t writeMask = 0;
    bool useAlphaClip = false;
    ColorWriteMask colorMask = ColorWriteMask::None;
};

class StencilMaterialCache final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StencilMaterialCache)
public:
    // Read and write masks 255.
    static Material* Add(Material* baseMaterial, int32_t stencilId, StencilOperation operation,
                         StencilComparison comparison, ColorWriteMask colorMask);
    // The base itself for no stencil work (id 0 or less with every colour channel), for a base that is
    // null or gone, and for one without the stencil properties (after a warning).
    static Material* Add(Material* baseMaterial, int32_t stencilId, StencilOperation operation,
                         StencilComparison comparison, ColorWriteMask colorMask, int32_t readMask, int32_t writeMask);
    // The obsolete form: none, and nothing changes.
    static Material* Add(Material* baseMaterial, int32_t stencilId);
    // One reference fewer; the last destroys the copy. Nothing for a material the cache does not hold.
    static void Remove(Material* customMaterial);
    static void ClearAll();

    // The entries, for tools and tests that count live stencil materials.
    static scriptrt::List<StencilMaterialEntry*>* Entries();

    static scriptrt::List<StencilMaterialEntry*>* s_List; // a collector root
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::StencilOperation)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::StencilComparison)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ColorWriteMask)
