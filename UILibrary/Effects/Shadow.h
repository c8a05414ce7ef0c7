#pragma once

// VantoEngine.UI.Shadow: a recoloured copy of the graphic's mesh, offset by a distance and drawn under it.
// Its vertices come from the list pool and the list's capacity is raised once per rebuild, so a warm
// rebuild allocates nothing. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Effects/BaseMeshEffect.h"

namespace VantoEngine::UI
{
// Each component of the effect distance is kept within this many units either way.
inline constexpr float kShadowMaxEffectDistance = 600.0f;

class Shadow : public BaseMeshEffect
{
    SCRIPTRT_MANAGED_CLASS(Shadow)
public:
    void Construct();

    Color get_effectColor() { return m_EffectColor; }
    // Stored without comparing; the graphic's vertices are dirtied even for the same colour.
    void set_effectColor(Color value);
    Vector2 get_effectDistance() { return m_EffectDistance; }
    // Clamped to the maximum distance; an equal value dirties nothing.
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha() { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);

    // Vertices start .. end - 1 become the shadow (moved by x, y, in the colour), their unmodified copies
    // appended at the end of the list in order.
    void AddShadowNoAlloc(scriptrt::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y);
    void AddShadow(scriptrt::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y)
    {
        AddShadowNoAlloc(verts, color, start, end, x, y);
    }
    void ModifyMesh(VertexHelper* helper) override;
    using BaseMeshEffect::ModifyMesh;

    Color m_EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_EffectDistance{1.0f, -1.0f};
    bool m_UseGraphicAlpha = true;
};
} // namespace VantoEngine::UI
