#pragma once

// The nine-slice plate behind a text of the 3D map, sized to the text plus a margin and kept at the
// text's place and rotation. LabelBackplate measures any renderer's world bounds; TextLabelBackplate
// measures a mesh text and also realigns a side element at the text's edge. Both refresh on their
// first three frames (text meshes and bounds settle over a few frames after creation or a font change)
// and later only when the measured width or the text changed. Main thread only; the panel must be set.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Renderer;
class Transform;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class BoundsEdgeAnchor;
class SlicedSpritePanel;

// Refreshes run unconditionally until this many have run.
inline constexpr int32_t kBackplateSettlingRefreshes = 3;

class LabelBackplate : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LabelBackplate)
public:
    // Scene data.
    VantoEngine::Renderer* sourceRenderer = nullptr;
    VantoEngine::Vector3 fallbackSize;
    SlicedSpritePanel* panel = nullptr;
    VantoEngine::Vector3 margin;
    VantoEngine::Vector3 centre;
    bool fixedHeightOn = false;
    float fixedHeight = 0.0f;
    float depthOffset = 0.0f; // along the source's forward direction
    // State.
    float lastWidth = -1.0f;
    int32_t refreshCount = 0;

    void Update();
    void Refresh();
    bool IsSettling() const { return refreshCount < kBackplateSettlingRefreshes; }
    void Restart() { refreshCount = 0; }
};

class TextLabelBackplate : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TextLabelBackplate)
public:
    // Scene data.
    Packages::TextMesh::MeshText* text = nullptr;
    VantoEngine::Vector3 fallbackSize;
    SlicedSpritePanel* panel = nullptr;
    VantoEngine::Vector3 margin;
    VantoEngine::Vector3 centre;
    BoundsEdgeAnchor* sideElement = nullptr;
    bool fixedHeightOn = false;
    float fixedHeight = 0.0f;
    float depthOffset = 0.0f;
    bool alwaysRefresh = false;
    // State.
    scriptrt::String* lastText = nullptr;
    int32_t refreshCount = 0;

    void Construct();
    void Start() { ApplySessionFont(); }
    void Update();
    void Refresh();
    bool IsSettling() const { return refreshCount < kBackplateSettlingRefreshes; }
    // The session's label font on the text (a rebuild only when it differs); the settling frames
    // start again either way.
    void ApplySessionFont();
};
} // namespace Game
