#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"

class Rigidbody;
namespace physkit
{
class DistanceJoint;
}

namespace Vanto
{
// The base of the physics joints: it joins the body of its own game object to another body (the
// connected body) or to the world through a kit joint. It keeps the stored anchors, break limits and
// flags, builds the joint's two frames from them, points the kit joint at the bodies' current actors
// each time it is created, and releases it when it leaves the scene. A joint the kit breaks hears
// "OnJointBreak" and is destroyed by the physics manager. The joint is not told when a body it joins
// replaces its actor: it follows the bodies again at its next creation. A game object without a
// Rigidbody holds no kit joint (reported once). Main thread only.
class Joint : public Vanto::Component
{
public:
    // Frame flags of SetupJointFrames and UpdateFrames.
    enum FrameParts : int32_t
    {
        kFrameAxes = 1,
        kFrameAnchors = 2,
        kFrameAll = 3,
    };

    explicit Joint(MemLabelIdentifier label);
    ~Joint() override;

    static const char* GetClassStringStatic() { return "Joint"; }
    const TypeRecord* GetType() const override;
    // The anchor on top of the renderer's local bounds (else at the origin), the connected anchor
    // configured automatically at the origin, the axis along x.
    void Reset() override;
    // A connected body that is the game object's own is cleared.
    void CheckConsistency() override;
    // Created on an active game object, released otherwise.
    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;

    // The body it connects to (the instance identifier of a Rigidbody, 0 for the world); its own body
    // is refused, reported. On an active game object the joint is created again.
    void SetConnectedBody(int32_t bodyInstanceID);
    // Loaded when needed; null for none.
    Rigidbody* GetConnectedBody() const;
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    virtual void SetEnableCollision(bool enable);
    void SetEnablePreprocessing(bool enable);
    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    bool GetEnablePreprocessing() const { return m_EnablePreprocessing; }
    // The force and torque the kit joint applied in the last step; zero without one.
    void GetConstraintForce(Vector3f& linear, Vector3f& angular) const;
    physkit::DistanceJoint* GetKitJoint() const { return m_Joint; }

    // The anchor, axis and normal in world space, from the own transform.
    virtual void GetJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Makes the kit joint (or gives the existing one the settings again) and points it at the bodies.
    virtual void Create() = 0;
    // Rebuilds the frames' parts (FrameParts) of a live, unbroken joint on an active game object.
    virtual void UpdateFrames(int32_t parts) = 0;

protected:
    // The common end of every creation: limits, flags, the bodies' current actors and the frames; the
    // own body takes slot `ownSlot`.
    void FinishCreate(uint32_t ownSlot);
    void SetupJointFrames(int32_t parts);
    // The connected anchor in world space; with `autoConfigure` it is first set to where the own
    // anchor stands, in the connected body's space (in world space without one).
    Vector3f GetWorldConnectedAnchor(bool autoConfigure);
    // Releases the kit joint and wakes the bodies it held.
    void Cleanup();
    bool HasLiveJoint() const;
    // The game object's own body; null (reported once for this joint) without one.
    Rigidbody* RequireOwnBody();

    template <class TransferFunction> void TransferConnection(TransferFunction& transfer);
    template <class TransferFunction> void TransferLimits(TransferFunction& transfer);

    physkit::DistanceJoint* m_Joint = nullptr;

private:
    int32_t m_ConnectedBody = 0;
    Vector3f m_Anchor = Vector3f::zero;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_ConnectedAnchor = Vector3f::zero;
    Vector3f m_Axis = Vector3f::xAxis;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();
    bool m_EnableCollision = false;
    bool m_EnablePreprocessing = true;
    bool m_FramesDirty = true;
};
} // namespace Vanto
