#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Shims/PhysicsKit/Geometry.h"

class Rigidbody;
class Transform;
namespace physkit
{
class Material;
class RigidActor;
class Shape;
} // namespace physkit

// The physics-material asset class is not part of this program: a collider keeps the reference it
// was stored with, and every shape uses the kit's default material.
struct PhysicMaterial
{
    static const char* GetClassStringStatic() { return "PhysicMaterial"; }
};

// The base of the 3D collision components. A collider owns at most one shape: on the actor of the
// nearest active body on its game object or above it, or else on a static actor of its own in the
// scene. An enabled collider on an active game object always has a shape (while the kit runs), so the
// scene queries find it; the shape's user data is the collider. The shape follows the component: its
// flags (trigger), filter data (layer, the collision messages its game objects handle, the body's
// detection settings), pose (hierarchy, centre) and geometry (scale, size). Main thread only.
class Collider : public Vanto::Component
{
public:
    // Shape flags of the kit, as the filter data and the tests see them.
    static constexpr uint8_t kShapeFlagsAtCreation = 0x0B; // simulation, scene query, visualisation
    // Or-ed into the change flags of "OnTransformChanged" when the collider's own centre or size moved it.
    static constexpr uint32_t kColliderChanged = 0x80000000u;

    explicit Collider(MemLabelIdentifier label);
    ~Collider() override;

    static const char* GetClassStringStatic() { return "Collider"; }
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // A shape still there (a collider destroyed without leaving the scene first) goes with it, so no
    // shape is left naming a freed collider.
    void CleanupBeforeDestroy() override;
    // Its trigger pairs are forgotten without messages and its shape released.
    void Deactivate(DeactivateOperation operation) override;
    // Only a shape without a body (on a static actor, or a character controller's own actor) follows the
    // game object's messages here (a game object that comes to handle "OnTriggerStay" starts its trigger
    // pairs' stay messages); a body's shapes are the body's to update.
    void SupportedMessagesDidChange(int32_t supportedMessages) override;
    bool HasEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled; }
    // Disabling forgets the trigger pairs and releases the shape, enabling makes it again.
    void SetEnabled(bool enabled) override;
    VANTO_DECLARE_TRANSFERS;

    // Registers the messages every kind hears: "OnTransformChanged", "OnLayersChanged",
    // "ForceRecreateCollider".
    static void InitializeClass();

    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The body that owns the shape's actor; null on a static actor and without a shape.
    Rigidbody* GetAttachedRigidbody() const;
    // The world box around the shape; without one, zero extents at the transform's position.
    virtual AABB GetBounds() const;

    // Makes the shape anew (releasing an old one first), on the nearest body but the ignored one.
    virtual void Create(const Rigidbody* ignoredBody);
    // The transform's scale changed: the shape's geometry takes the new effective dimensions.
    virtual void ScaleChanged();
    // Releases the shape: detached from a body's actor, or released with the collider's static actor.
    virtual void Cleanup();
    void ReCreate();
    void CreateIfActive();
    // Where the shape stands in the world, without scale.
    virtual void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const;
    Matrix4x4f GetShapeWorldMatrix() const;
    // Reacts to "OnTransformChanged": a new body above re-creates the shape, a new scale refits the
    // geometry, and the shape follows its transform on the body or moves its static actor.
    virtual void TransformChanged(uint32_t changeFlags);
    // Moves the collider's static actor to the shape's world pose.
    void UpdateStaticPose();

    physkit::Shape* GetShape() const { return m_Shape; }
    int32_t GetMaterial() const { return m_Material; }
    // Gives an existing shape the material (always the kit's default one here).
    void SetMaterial(int32_t materialInstanceID);
    // The kit material of the collider's material asset; null, as no such asset exists in this program.
    physkit::Material* GetKitMaterial() const { return nullptr; }
    float GetContactOffset() const { return m_ContactOffset; }
    // Both filter data sets take the game object's layer, the report bits of word 0 kept.
    void RefreshLayerFilter();
    void SetCollisionsSuppressed(bool suppressed);
    // Moves the shape to a static actor or another body when `body` goes away.
    void RecreateIgnoringRigidbody(const Rigidbody* body);
    Rigidbody* FindNewAttachedRigidbody(const Rigidbody* ignoredBody) const;

protected:
    // A kind that owns its shape's actor (the character controller) hands the shape over and takes it back.
    void SetOwnedShape(physkit::Shape* shape) { m_Shape = shape; }
    // The kind's geometry at the transform's current scale.
    virtual physkit::GeometryHolder MakeShapeGeometry() = 0;
    // A dimension of the kind changed: an existing shape takes the new geometry and the body's mass follows.
    void RefitShapeGeometry();
    // The kind's centre moved: an existing shape follows it.
    void CenterChanged();
    // Makes the shape for a geometry the kind built, on the nearest body's actor or a static actor.
    void CreateShape(const physkit::Geometry& geometry, const Rigidbody* ignoredBody);
    // The shape's pose relative to the body's transform without scale; false, reported, when it is not
    // finite.
    bool CalculateRelativePose(const Transform& bodyTransform, Matrix4x4f& out) const;
    void UpdateRigidbodyMass();
    // The shape's world pose for a centre in the transform's space, turned by the kind's axis.
    void GetCenteredShapeWorldPose(const Vector3f& center, const Quaternionf& axis, Vector3f& position,
                                   Quaternionf& rotation) const;

private:
    // Its trigger pairs are dropped without messages (disabled or leaving the scene).
    void ForgetTriggerPairs();
    void CreateShapeOnActor(const physkit::Geometry& geometry, physkit::RigidActor& actor, int32_t detectionMode,
                            bool collisionsOff);
    void ApplyShapeFlags(bool trigger);

    int32_t m_Material = 0;
    physkit::Shape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    float m_ContactOffset = 0.0f;
};
