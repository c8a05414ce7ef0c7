#pragma once

// VantoEngine.Renderer: the base of the components that draw: switched on and off, given materials,
// sorting, per-renderer property overrides and shadow settings; its world bounds are read back.

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Math/Bounds.h"

namespace VantoEngine
{
namespace Rendering
{
// The engine numbers it; it passes through as an integer.
enum class ShadowCastingMode : int32_t
{
};
} // namespace Rendering

class Renderer : public Component
{
    SCRIPTRT_MANAGED_CLASS(Renderer)
public:
    bool get_enabled();
    void set_enabled(bool value);
    void set_shadowCastingMode(Rendering::ShadowCastingMode value);
    void set_receiveShadows(bool value);
    Material* get_material();
    void set_material(Material* value);
    Material* get_sharedMaterial();
    void set_sharedMaterial(Material* value);
    scriptrt::TypedArray<Material*>* get_materials();
    void set_sharedMaterials(scriptrt::TypedArray<Material*>* value);
    int32_t get_sortingLayerID();
    void set_sortingLayerID(int32_t value);
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    // The world-space bounding box, as the engine writes it into a zeroed value.
    Bounds get_bounds();
    void SetPropertyBlock(MaterialPropertyBlock* properties);
};

// VantoEngine.MeshRenderer: draws its object's mesh filter's mesh; everything it offers is Renderer's.
class MeshRenderer final : public Renderer
{
    SCRIPTRT_MANAGED_CLASS(MeshRenderer)
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Rendering::ShadowCastingMode)
