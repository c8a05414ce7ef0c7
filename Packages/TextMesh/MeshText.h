#pragma once

// The text component of the text-mesh package: a text and a font asset that the screens set. The text
// reaches the drawing component at once; a font change only marks the text for a rebuild, which runs
// in the late update (or first thing when the bounds are asked), so that setting the same asset again
// costs nothing. Two forms draw it: MeshText3D in the 3D map, MeshTextUI on canvases. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Bounds.h"

namespace VantoEngine
{
class GameObject;
class Object;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshFontAsset;

class MeshText : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MeshText)
public:
    // Scene data.
    scriptrt::String* text = nullptr;
    MeshFontAsset* fontAsset = nullptr;
    int32_t fontSize = 16; // before the asset's size factor
    // State.
    bool rebuildPending = true;
    int32_t rebuildCount = 0; // rebuilds run so far, for the callers that watch them settle

    // Engine messages.
    void Awake();
    void LateUpdate();

    scriptrt::String* get_text() const { return text; }
    // Reaches the drawing component only when the text differs from the shown one.
    void set_text(scriptrt::String* value);
    MeshFontAsset* get_font() const { return fontAsset; }
    // Marks a rebuild only when the asset differs.
    void set_font(MeshFontAsset* value);
    bool IsRebuildPending() const { return rebuildPending; }
    int32_t GetRebuildCount() const { return rebuildCount; }

    // The drawn text's bounds in world space, after a pending rebuild.
    VantoEngine::Bounds GetTextBounds();
    // Hands font, material and size to the drawing component and clears the pending mark.
    void Rebuild();

    // The font setter for every mesh text on the object (component order); an asset of another class
    // counts as none.
    static void SetFontOnObject(VantoEngine::GameObject* gameObject, VantoEngine::Object* asset);

protected:
    // The size the drawing component gets: the text's size times the asset's factor, rounded.
    int32_t GetScaledFontSize() const;
    virtual void ApplyText(scriptrt::String* value) { static_cast<void>(value); }
    virtual void ApplyFont() {}
    virtual VantoEngine::Bounds MeasureBounds() { return {}; }
};
} // namespace Packages::TextMesh
