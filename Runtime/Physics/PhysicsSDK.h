#pragma once

// The physics kit's process-wide objects: the foundation, the physics object, the cooking object, the
// one scene and the shared default material (the kit's first material, which every shape without a
// material of its own uses). The physics manager's class initialisation creates them and its clean-up
// releases them; when the kit could not start every member stays null and physics does nothing.
// Main thread only.
namespace physkit
{
class ControllerManager;
class Cooking;
class Foundation;
class Material;
class Physics;
class Scene;
} // namespace physkit

struct PhysicsSDK
{
    physkit::Foundation* foundation = nullptr;
    physkit::Physics* physics = nullptr;
    physkit::Cooking* cooking = nullptr;
    physkit::Scene* scene = nullptr;
    physkit::Material* defaultMaterial = nullptr;
    // The scene's character controllers; made and released with the scene.
    physkit::ControllerManager* controllers = nullptr;
};

PhysicsSDK& GetPhysicsSDK();
// Null when physics is unavailable.
inline physkit::Physics* GetPhysicsObject()
{
    return GetPhysicsSDK().physics;
}
inline physkit::Scene* GetPhysicsScene()
{
    return GetPhysicsSDK().scene;
}

// The foundation, physics, extensions, cooking and the scene (adaptive force off, persistent contact
// manifolds on). False, reported as "Couldn't load physics", when the foundation or the physics object
// cannot be made.
bool CreatePhysicsSDK();
// Releases the scene, the cooking object, the extensions, the physics object and the foundation.
void ReleasePhysicsSDK();

// A new scene over the engine's filter shader and job dispatcher; the default material is made when it
// does not exist yet and given friction 1, 1 and restitution 0.01 in either case.
void CreatePhysicsScene(bool adaptiveForce, bool persistentContactManifolds);
void ReleasePhysicsScene();
