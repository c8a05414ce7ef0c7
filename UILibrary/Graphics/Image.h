#pragma once

// VantoEngine.UI.Image: the graphic that draws a sprite, as one quad (simple), a nine-slice mesh whose
// border keeps its size (sliced), the sprite's centre repeated at its native size between border pieces
// (tiled), or a quad cut by a fill (filled). It answers the layout's size queries from the sprite, picks
// the material and texture the renderer uses, and normalises its fill settings after loading. Sizes in
// sprite pixels become UI units through pixelsPerUnit, the sprite's pixels per unit over the canvas's
// reference. Main thread only: the scratch arrays of mesh building are shared by every image.
//
// A tiled mesh stays within one UI mesh's vertex limit: when the tiles would not fit, an error is logged
// and fewer, larger tiles are drawn over the same area.

#include <cstdint>

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UILibrary/Masking/ClippableGraphic.h"

namespace VantoEngine::UI
{
enum class ImageType : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};

enum class FillMethod : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};

// The tile-budget error: lead-in, the image object's name, closing text.
inline constexpr const char* kImageTooManyTilesLead = "The tiled image \"";
inline constexpr const char* kImageTooManyTilesEnd =
    "\" needs more tiles than one UI mesh holds; it draws fewer, larger tiles over the same area.";
inline constexpr int32_t kImageMaxTiledQuads = 16250;
// The hit-test error when the sprite's texture cannot be read: lead-in, the engine's message, closing text.
inline constexpr const char* kImageAlphaHitTestLead = "The image's alpha hit test cannot read its sprite texture: ";
inline constexpr const char* kImageAlphaHitTestEnd =
    " Make the texture readable or set alphaHitTestMinimumThreshold to 0; the click is let through.";
inline constexpr const char* kImageEventAlphaThresholdObsolete =
    "eventAlphaThreshold has been deprecated. Use eventMinimumAlphaThreshold instead (VantoUpgradable) -> "
    "alphaHitTestMinimumThreshold";

class Image : public ClippableGraphic
{
    SCRIPTRT_MANAGED_CLASS(Image)
public:
    // The managed constructor: the clippable graphic's, then the vertex-helper mesh path.
    void Construct();

    Sprite* get_sprite() { return m_Sprite; }
    void set_sprite(Sprite* value);
    // The active sprite: the override when one is set.
    Sprite* get_overrideSprite() { return get_activeSprite(); }
    void set_overrideSprite(Sprite* value);
    Sprite* get_activeSprite();
    ImageType get_type() { return m_Type; }
    void set_type(ImageType value);
    bool get_preserveAspect() { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool get_fillCenter() { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() { return m_FillMethod; }
    // A new method also puts the origin back to 0.
    void set_fillMethod(FillMethod value);
    float get_fillAmount() { return m_FillAmount; }
    // Clamped to [0, 1].
    void set_fillAmount(float value);
    bool get_fillClockwise() { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin() { return m_FillOrigin; }
    // Stored unchecked; loading normalises it.
    void set_fillOrigin(int32_t value);
    float get_alphaHitTestMinimumThreshold() { return m_AlphaHitTestMinimumThreshold; }
    void set_alphaHitTestMinimumThreshold(float value) { m_AlphaHitTestMinimumThreshold = value; }
    float get_eventAlphaThreshold() { return 1.0f - m_AlphaHitTestMinimumThreshold; }
    void set_eventAlphaThreshold(float value) { m_AlphaHitTestMinimumThreshold = 1.0f - value; }
    bool get_hasBorder();
    float get_pixelsPerUnit();
    static Material* get_defaultAlphaSplitMaterial();

    Material* get_material() override;
    Texture* get_mainTexture() override;
    void UpdateMaterial() override;
    void SnapToNativeSize() override;
    void OnPopulateMesh(VertexHelper* helper) override;
    using Graphic::OnPopulateMesh;

    // ILayoutSource.
    void ComputeHorizontalInput() {}
    void ComputeVerticalInput() {}
    float get_minWidth() { return 0.0f; }
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_priority() { return 0; }

    // ISerializationCallbackReceiver.
    void OnBeforeSerialize() {}
    // The fill origin back to 0 when out of its method's range, the fill amount clamped; nothing dirtied.
    void OnAfterDeserialize();

    // The drawing rectangle (left, bottom, right, top) inside the sprite's padding, shrunk about the pivot
    // to the sprite's aspect when asked.
    Vector4 ComputeDrawingRect(bool shouldPreserveAspect);
    void BuildSimpleMesh(VertexHelper* helper, bool preserveAspect);
    void BuildSlicedMesh(VertexHelper* helper);
    void BuildTiledMesh(VertexHelper* helper);
    // The quad cut by the fill (ImageFills.cpp): at most four quads, none below an amount of 0.001.
    void BuildFilledMesh(VertexHelper* helper, bool preserveAspect);
    // Cuts one quad for a radial fill about one corner (0..3); false when nothing is to be drawn.
    static bool CutRadially(scriptrt::TypedArray<Vector3>* positions, scriptrt::TypedArray<Vector3>* uvs, float fill,
                            bool invert, int32_t corner);
    static void CutCornerRadially(scriptrt::TypedArray<Vector3>* points, float cos, float sin, bool invert,
                                  int32_t corner);
    // IRaycastFilter: false where the sprite's alpha under the point is below the hit-test threshold.
    bool AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera);
    // A point of the drawn rectangle (origin at its bottom-left) in sprite pixels, for the image's type.
    Vector2 MapToSpriteSpace(Vector2 local, Rect rect);
    static void AddQuadFromCorners(VertexHelper* helper, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin,
                                   Vector2 uvMax);
    static void AddQuadFromArrays(VertexHelper* helper, scriptrt::TypedArray<Vector3>* quadPositions, Color32 color,
                                  scriptrt::TypedArray<Vector3>* quadUVs);
    // Opposing borders that do not fit the rectangle shrink in proportion.
    static Vector4 FitBordersToRect(Vector4 border, Rect rect);

    Sprite* m_Sprite = nullptr;
    Sprite* m_OverrideSprite = nullptr;
    ImageType m_Type = ImageType::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    float m_AlphaHitTestMinimumThreshold = 0.0f;

    // Collector roots; the four scratch arrays are shared by every image.
    static Material* s_AlphaSplitMaterial;
    static scriptrt::TypedArray<Vector2>* s_VertexEdges;
    static scriptrt::TypedArray<Vector2>* s_UvEdges;
    static scriptrt::TypedArray<Vector3>* s_QuadPositions;
    static scriptrt::TypedArray<Vector3>* s_QuadUvs;

private:
    static void EnsureScratch();
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ImageType)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::FillMethod)
