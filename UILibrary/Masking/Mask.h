#pragma once

// VantoEngine.UI.Mask: turns the graphic on its object into a stencil writer, so that the clippable
// graphics below it draw only where it drew. Masks nest up to eight levels, one stencil bit per level: the
// mask's material writes its level's bit where the stencil holds all the levels above it, and its pop
// material (drawn after its children) puts the stencil back. With showMaskGraphic off the mask writes the
// stencil but no colour. Main thread only.

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
class Graphic;

// The error of a mask nested eight levels deep or more; formatted with nothing, the mask's object is
// the context.
inline constexpr const char* kMaskTooDeep =
    "A mask nested eight levels deep or more cannot write the stencil; it draws unmasked.";
inline constexpr int32_t kMaskMaxDepth = 8;

class Mask final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Mask)
public:
    RectTransform* get_rectTransform();
    // The graphic on the same object, fetched once.
    Graphic* get_graphic();
    bool get_showMaskGraphic() { return m_ShowMaskGraphic; }
    void set_showMaskGraphic(bool value);
    // Active and with a graphic.
    bool MaskEnabled();
    // True while not active; else whether the point lies in the mask's rectangle.
    bool AcceptsRaycastAt(Vector2 point, Camera* camera);
    // The stencil-writing material for the graphic, and its pop material set on the renderer; the base
    // unchanged while not enabled or too deep.
    Material* GetModifiedMaterial(Material* baseMaterial);

    void OnEnable() override;
    void OnDisable() override;

    RectTransform* m_RectTransform = nullptr;
    bool m_ShowMaskGraphic = true;
    Graphic* m_Graphic = nullptr;
    Material* m_MaskMaterial = nullptr;
    Material* m_UnmaskMaterial = nullptr;
};
} // namespace VantoEngine::UI
