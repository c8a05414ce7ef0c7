#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Transform.h"

// The transform of user-interface elements: a rectangle laid out against the parent's rectangle by
// two anchors (fractions of the parent), a size delta and an anchored position, with the pivot as
// the point the local position stands for. The layout writes the local x and y; moves made by
// others flow back into the anchored position. Main thread only.
class RectTransform : public Transform
{
public:
    explicit RectTransform(MemLabelIdentifier label);
    ~RectTransform() override;

    static const char* GetClassStringStatic() { return "RectTransform"; }
    static void InitializeClass();
    static void CleanupClass();

    const TypeRecord* GetType() const override;
    void Reset() override;
    // Size and pivot from a sprite renderer on the same game object, when there is one.
    void ResetFromContext() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    VANTO_DECLARE_TRANSFERS;

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }

    // Each ignores a value within 10 units in the last place of the stored one; otherwise stores
    // it and updates the layout with notification.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);
    // Stores only; for the hierarchy when it turns a plain transform into this one.
    void SetAnchoredPositionRaw(const Vector2f& value) { m_AnchoredPosition = value; }

    // The rectangle in the transform's own local space, brought up to date first when dirty.
    Rectf GetRect();
    bool IsRectDirty() const { return m_RectDirty; }
    // Recomputes the layout; children are visited only when the own rectangle changed.
    void UpdateRectTransform(bool notify);
    // The rectangle in the parent's space; a parent that is no rect transform counts as a zero
    // rectangle at the origin.
    Rectf CalculateRectInParentSpace();

    void GetWorldPoseForReparent(Vector3f& world, Vector2f& size);
    void SetWorldPoseAfterReparent(const Vector3f& world, const Vector2f& size, bool notify);

    // Hooks of the canvas that drives this transform; nothing is recorded.
    void MarkDrivenBy(Object*) {}
    Object* GetDrivingObject() const { return nullptr; }
    void SetDrivenFieldMask(int32_t) {}

    // Handler of "OnTransformChanged" (the data is the change flags).
    void OnTransformChanged(int32_t flags);
    void InvokeReapplyDrivenProperties();

private:
    struct LayoutResult
    {
        bool positionChanged = false;
        bool rectChanged = false;
    };
    LayoutResult ApplyLayout();

    Rectf m_CachedRect{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_AnchoredPosition{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
    bool m_RectDirty = true;
};

// Equal when both components lie within 10 units in the last place; +0 and -0 are equal, other
// values of opposite sign are not.
bool CompareApproximatelyUlps(const Vector2f& a, const Vector2f& b);

// What a rect transform added at run time reads from the sprite of a sprite renderer beside it.
struct SpriteLayoutInfo
{
    float rectWidth = 0.0f;  // pixels
    float rectHeight = 0.0f; // pixels
    float pixelsToUnits = 100.0f;
    Vector2f boundsMin; // local bounds for no flip and a zero offset
};
// The sprite renderer's module answers false when the renderer's sprite does not resolve. While
// no module has filled the slot every sprite counts as not resolving.
using SpriteLayoutQuery = bool (*)(Vanto::Component& spriteRenderer, SpriteLayoutInfo& info);
void SetSpriteLayoutQuery(SpriteLayoutQuery query);

// The animation binding of the local z ("m_LocalPosition.z"): x and y follow from the layout.
class IAnimationBinding;
IAnimationBinding* GetRectTransformPropertyBinding();
