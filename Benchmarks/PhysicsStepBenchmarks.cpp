/*
 * Steps a settled field of boxes through the engine's physics manager and, for comparison, through
 * a bare Bullet world. PhysicsStepBenchWorld brings up the message handler, the classes, the
 * managers and then the objects, and takes them down starting with the objects. Both benchmarks
 * use the same positions, step length and settling count, and both put the even boxes to sleep
 * after settling, so the timed loops hold nothing but steps of a half-awake scene.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/PhysicsKit/Actors.h"

// One fixed step of 500 unit boxes resting on a ground, half of them asleep, through the physics
// manager (the simulation, the write-back into the transforms by depth, and the collision-stay reports
// of the awake half delivered to their game objects) beside the same boxes stepped by Bullet directly.
// The difference is what the engine adds to the step.
namespace
{
constexpr int kPhysicsStepBoxes = 500;
constexpr int kPhysicsStepSide = 25; // 25 × 20 boxes
constexpr float kPhysicsStepSeconds = 0.02f;
constexpr int kPhysicsStepSettle = 60;

// Height 0.5 rests a unit box on the ground's top at y = 0, and the spacing leaves 0.5 between
// boxes: index 499 sits at (36, 0.5, 28.5).
Vector3f PhysicsStepBoxPosition(int index)
{
    return Vector3f(1.5f * static_cast<float>(index % kPhysicsStepSide), 0.5f,
                    1.5f * static_cast<float>(index / kPhysicsStepSide));
}

// Asks for the collision messages, as a script handling "OnCollisionStay" does; no one handles them.
class PhysicsStepBenchListener final : public Vanto::Component
{
public:
    explicit PhysicsStepBenchListener(MemLabelIdentifier label) : Component(label) {}
    // Answers with the type record of FlareLayer, as this class declares none of its own; code
    // that goes by the type will take it for one.
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }
    int32_t GetSupportedMessages() override { return kHasCollisionStay | kHasCollisionEnterExit; }
};

// The engine's objects, the time and physics managers, and the boxes; all gone before the kit stops.
class PhysicsStepBenchWorld
{
public:
    PhysicsStepBenchWorld()
    {
        EnsureGameObjectClassesInitialized();
        // The destructor leaves this dispatch standing, and Google Benchmark may run a benchmark
        // function several times in one process, so a later world must find it and not initialise
        // it again.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Collider::InitializeClass();
        Rigidbody::InitializeClass();
        // Comes after Collider and Rigidbody have initialised, so that what they register with the
        // handler is there to resolve.
        handler.ResolveCallbacks();
        m_Time = static_cast<TimeManager*>(Object::Produce(&TypeOf::TimeManager, 0, kMemDefault, kCreateObjectDefault));
        // FixedUpdate takes no time argument; the step length is set here, before the first step,
        // to match Bullet's 0.02 s.
        m_Time->SetFixedDeltaTime(kPhysicsStepSeconds);
        SetManagerByIndex(ManagerContext::kTimeManager, m_Time);
        PhysicsManager::InitializeClass();
        m_Manager = static_cast<PhysicsManager*>(
            Object::Produce(&TypeOf::PhysicsManager, 0, kMemDefault, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);

        BoxCollider& ground = *static_cast<BoxCollider*>(
            AddComponentInternal(Make(Vector3f(20.0f, -0.5f, 15.0f)), TypeOf::BoxCollider.persistentTypeID));
        // These are full sizes; the Bullet ground gives the same box as half extents 30, 0.5 and
        // 30.
        ground.SetSize(Vector3f(60.0f, 1.0f, 60.0f));
        for (int index = 0; index < kPhysicsStepBoxes; ++index)
        {
            GameObject& box = Make(PhysicsStepBoxPosition(index));
            auto* listener = VANTO_NEW(PhysicsStepBenchListener, kMemBaseObject)(kMemBaseObject);
            // The listener is built directly and not through AddComponentInternal, so it gets its
            // instance ID by hand before it is attached.
            Object::AssignNewInstanceID(listener);
            box.AttachComponent(*listener);
            auto* body = static_cast<Rigidbody*>(AddComponentInternal(box, TypeOf::Rigidbody.persistentTypeID));
            AddComponentInternal(box, TypeOf::BoxCollider.persistentTypeID);
            // The odd boxes never sleep; the even ones are put to sleep once settled.
            if (index % 2 == 1)
                body->GetActor()->SetSleepThreshold(0.0f);
            m_Bodies.push_back(body);
        }
        for (int settle = 0; settle < kPhysicsStepSettle; ++settle)
            m_Manager->FixedUpdate();
        // Sleep is forced only after settling, on indices 0, 2 and so on to 498, which makes 250
        // boxes. As boxes don't touch each other, the awake ones don't push against the sleeping
        // ones.
        for (size_t index = 0; index < m_Bodies.size(); index += 2)
            m_Bodies[index]->GetActor()->PutToSleep();
    }
    ~PhysicsStepBenchWorld()
    {
        // The game objects go first, with their bodies and colliders, while the manager still
        // exists; the message handler goes last.
        for (GameObject* made : m_Made)
            DestroyGameObjectHierarchy(*made);
        DestroyAndFreeObject(m_Manager);
        PhysicsManager::CleanupClass();
        DestroyAndFreeObject(m_Time);
        GetMessageHandler().Cleanup();
    }
    PhysicsStepBenchWorld(const PhysicsStepBenchWorld&) = delete;
    PhysicsStepBenchWorld& operator=(const PhysicsStepBenchWorld&) = delete;

    PhysicsManager& Manager() { return *m_Manager; }

private:
    GameObject& Make(const Vector3f& position)
    {
        GameObject& made = CreateGameObject("Box", {"Transform"});
        made.QueryTransform()->SetPosition(position);
        // The destructor destroys what is listed here, so objects of this world should be made
        // through this method.
        m_Made.push_back(&made);
        return made;
    }

    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Made;
    // Holds plain pointers for the sleep pass; the bodies belong to their game objects and go with
    // them.
    std::vector<Rigidbody*> m_Bodies;
};

void BM_PhysicsManagerFixedStep(benchmark::State& state)
{
    PhysicsStepBenchWorld world;
    for (auto _ : state)
        world.Manager().FixedUpdate();
}
BENCHMARK(BM_PhysicsManagerFixedStep)->Unit(benchmark::kMicrosecond);

void BM_BulletStepSimulation(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Set by hand because Bullet's default of 10 iterations would give the solver more work per
    // step.
    world.getSolverInfo().m_numIterations = 6;
    btBoxShape groundShape(btVector3(30.0f, 0.5f, 30.0f));
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(20.0f, -0.5f, 15.0f)));
    world.addCollisionObject(&ground);
    btVector3 inertia;
    // All boxes share one shape and mass, so one inertia does for all: 1/12 · (1 + 1), about 0.167
    // per axis.
    boxShape.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int index = 0; index < kPhysicsStepBoxes; ++index)
    {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
        const Vector3f p = PhysicsStepBoxPosition(index);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // Keeps the odd boxes awake at any speed, the counterpart of the zero sleep threshold on
        // the engine side.
        if (index % 2 == 1)
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    for (int settle = 0; settle < kPhysicsStepSettle; ++settle)
        world.stepSimulation(kPhysicsStepSeconds, 0);
    // Settling lasts 1.2 s, less than the 2 s of rest Bullet waits for by default, so the even
    // boxes are put to sleep by hand.
    for (size_t index = 0; index < bodies.size(); index += 2)
        bodies[index]->setActivationState(ISLAND_SLEEPING);
    for (auto _ : state)
        world.stepSimulation(kPhysicsStepSeconds, 0);
    // bodies and ground are declared after world and die before it, so the world must let go of
    // them here.
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    world.removeCollisionObject(&ground);
}
BENCHMARK(BM_BulletStepSimulation)->Unit(benchmark::kMicrosecond);
} // namespace
