/*
 * Works out, before each simulation, where the emitter stands and how the rigid body that carries
 * it moves. The transform step turns the scaling mode and the simulation space into the matrices
 * and scales of the play state; the rigid body step records velocity and position there. The
 * update job later reads only this state for them, so both steps run while the update is being
 * prepared.
 */
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// The rigid body (of the given class) on the game object or its nearest ancestor that has one.
Vanto::Component* FindRigidbodyUpwards(GameObject& gameObject, const TypeRecord& type)
{
    // The search starts at the object itself, so its own body wins over one on a parent.
    for (Transform* transform = gameObject.QueryTransform(); transform != nullptr; transform = transform->GetParent())
        if (GameObject* owner = transform->GetGameObjectPtr())
            if (Vanto::Component* body = owner->QueryComponentByType(&type))
                return body;
    return nullptr;
}
} // namespace

void ParticleSystem::UpdateTransformState()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* own = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (own == nullptr)
        return;
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemSettings& settings = *m_Settings;
    Transform* emitter = own;
    int32_t scalingMode = settings.scalingMode;
    if (m_ShapeModule.enabled && (m_ShapeModule.type == ShapeModule::kMeshRendererShape ||
                                  m_ShapeModule.type == ShapeModule::kSkinnedMeshRendererShape))
    {
        // A renderer's mesh is placed with that renderer's whole scale.
        scalingMode = kParticleScaleHierarchy;
        if (m_ShapeModule.type == ShapeModule::kMeshRendererShape)
        {
            // If the renderer does not resolve, the system's own transform stays the emitter, but
            // still with the hierarchy scaling chosen above.
            if (MeshRenderer* renderer = m_ShapeModule.meshRenderer.Resolve())
                emitter = &renderer->GetTransformForBatching();
        }
        else if (SkinnedMeshRenderer* renderer = m_ShapeModule.skinnedMeshRenderer.Resolve())
            emitter = &renderer->GetRootTransform();
    }
    // With a parent scale of 2 and an own scale of 3, unrotated, hierarchy mode gives particles
    // scale 6, local mode gives them 3, and the default case leaves them at 1 and puts the 6 into
    // the shape scale alone.
    switch (scalingMode)
    {
    case kParticleScaleHierarchy:
        state.shapeScale = Vector3f::one;
        state.localToWorld = emitter->GetLocalToWorldMatrix();
        state.particleScale = emitter->GetLossyScale();
        break;
    case kParticleScaleLocal:
        state.particleScale = emitter->GetLocalScale();
        state.shapeScale = Vector3f::one;
        state.localToWorld = emitter->GetLocalToWorldMatrixNoScale();
        state.localToWorld.Scale(state.particleScale);
        break;
    default:
        state.particleScale = Vector3f::one;
        state.localToWorld = emitter->GetLocalToWorldMatrixNoScale();
        state.shapeScale = emitter->GetLossyScale();
        break;
    }
    // Outside custom space this is the plain emitter matrix; the early returns below rely on it
    // being set already.
    state.emitterToSimulation = state.localToWorld;
    if (settings.moveWithTransform != kParticleCustomSpace)
        return;
    if (Transform* custom = PPtr<Transform>(settings.moveWithCustomTransform).Resolve())
    {
        const Matrix4x4f customToWorld = custom->GetLocalToWorldMatrix();
        Matrix4x4f worldToCustom;
        // A custom transform that cannot be inverted, such as one scaled to zero, leaves the
        // emitter's own matrices in place.
        if (!customToWorld.InvertAffine(worldToCustom))
            return;
        // The product needs the emitter's matrix, so it comes before localToWorld is overwritten
        // with the custom space's.
        MultiplyMatrices3x4(worldToCustom, state.localToWorld, state.emitterToSimulation);
        state.localToWorld = customToWorld;
    }
}

void ParticleSystem::UpdateRigidbodyVelocity()
{
    ParticleSystemPlayState& state = *m_PlayState;
    const bool wasMovingWithBody = state.hasRigidbody;
    // Lowered first, so that each early return below means no body; the old value is kept to tell
    // a newly found body from a known one.
    state.hasRigidbody = false;
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Settings->moveWithTransform != kParticleWorldSpace || gameObject == nullptr)
        return;
    IPhysics* physics = GetIPhysics();
    IPhysics2D* physics2D = GetIPhysics2D();
    // A 3D body found anywhere up the hierarchy takes precedence; the 2D search runs only without
    // one.
    Vanto::Component* body = physics != nullptr ? FindRigidbodyUpwards(*gameObject, TypeOf::Rigidbody) : nullptr;
    if (body != nullptr)
    {
        state.rigidbodyVelocity = physics->GetBodyVelocity(*body);
    }
    else
    {
        // A 2D body moved as a kinematic one carries its transform's motion, which the emitter sees anyway.
        body = physics2D != nullptr ? FindRigidbodyUpwards(*gameObject, TypeOf::Rigidbody2D) : nullptr;
        if (body == nullptr || physics2D->IsRigidbodyKinematic(*body))
            return;
        const Vector2f velocity = physics2D->GetRigidbodyVelocity(*body);
        state.rigidbodyVelocity = Vector3f(velocity.x, velocity.y, 0.0f);
    }
    Transform* bodyTransform = body->GetGameObject().QueryTransform();
    const Vector3f position =
        bodyTransform != nullptr ? bodyTransform->GetLocalToWorldMatrix().GetPosition() : Vector3f::zero;
    // On the first update, or when a body has just appeared, both positions are the same, so
    // UpdateJob sees no body movement instead of a jump from a stale position.
    state.previousRigidbodyPosition = state.firstUpdate || !wasMovingWithBody ? position : state.rigidbodyPosition;
    state.rigidbodyPosition = position;
    state.hasRigidbody = true;
}
