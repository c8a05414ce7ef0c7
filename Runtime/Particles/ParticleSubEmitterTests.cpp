#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Time/TimeManager.h"
#include "Testing/LogCapture.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;

// A script stand-in that logs the particle messages its game object hears ("receiver<-argument" and "receiver:trigger")
// and runs an optional action on each. It poses as a class the particle tests never create.
class ParticleMessageProbe : public Vanto::Component
{
public:
    explicit ParticleMessageProbe(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }

    static ParticleMessageProbe& Attach(GameObject& gameObject)
    {
        auto* probe = VANTO_NEW(ParticleMessageProbe, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        return *probe;
    }

    static void Register(MessageHandler& handler)
    {
        handler.RegisterMessageCallback(&TypeOf::FlareLayer, kOnParticleCollision, &OnCollision, &TypeOf::GameObject);
        handler.RegisterMessageCallback(&TypeOf::FlareLayer, kOnParticleTrigger, &OnTrigger, nullptr);
        handler.ResolveCallbacks();
    }

    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }

    std::function<void()> action;

private:
    static void OnCollision(Object* receiver, int, const MessageData& data)
    {
        auto& probe = *static_cast<ParticleMessageProbe*>(receiver);
        const auto* other = data.GetData<GameObject*>();
        Log().push_back(std::string(probe.GetGameObject().GetName()) + "<-" + (other ? other->GetName() : "null"));
        if (probe.action)
            probe.action();
    }
    static void OnTrigger(Object* receiver, int, const MessageData&)
    {
        auto& probe = *static_cast<ParticleMessageProbe*>(receiver);
        Log().push_back(std::string(probe.GetGameObject().GetName()) + ":trigger");
        if (probe.action)
            probe.action();
    }
};

class ParticleSubEmitterTest : public ParticleWorldTest
{
protected:
    void SetUp() override
    {
        ParticleWorldTest::SetUp();
        ParticleMessageProbe::Register(GetMessageHandler());
        ParticleMessageProbe::Log().clear();
    }

    // A playing parent that emits nothing by itself, and a child with one burst of lo .. hi (none when lo < 0) that
    // fires on the parent's particles of `kind`.
    std::pair<ParticleSystem*, ParticleSystem*> MakePair(int32_t kind, int32_t lo, int32_t hi)
    {
        ParticleSystem& parent = MakeSystem("Parent");
        parent.GetEmissionModule().rateOverTime.scalar = 0.0f;
        parent.GetInitialModule().maxNumParticles = 20000;
        ParticleSystem& child = MakeSystem("Child");
        child.Stop(kParticleStopEmittingAndClear);
        child.GetEmissionModule().rateOverTime.scalar = 0.0f;
        child.GetInitialModule().maxNumParticles = 100000;
        child.GetEmissionModule().burstCountInUse = lo < 0 ? 0 : 1;
        child.GetEmissionModule().burstCount[0] = lo;
        child.GetEmissionModule().burstCountMax[0] = hi;
        parent.GetSubModule().enabled = true;
        parent.GetSubModule().subEmitters.push_back(
            SubEmitterData{PPtr<ParticleSystem>(child.GetInstanceID()), kind, 0});
        return {&parent, &child};
    }
};

// Each dying particle fires its death sub-emitter's first burst: lo .. hi new particles on the child, which starts
// playing for them; a child without bursts gets nothing.
TEST_F(ParticleSubEmitterTest, ADeathSubEmitterEmitsItsFirstBurstPerDeath)
{
    auto [parent, child] = MakePair(kSubEmitterDeath, 2, 5);
    std::set<size_t> counts;
    for (int frame = 0; frame < 40; ++frame)
    {
        // One particle that dies within the frame.
        AddParticles(*parent, 1, 1.0f, 99.9f);
        const size_t before = child->GetParticleCount();
        RunFrame(1.0f / 30.0f);
        const size_t emitted = child->GetParticleCount() - before;
        EXPECT_GE(emitted, 2u) << frame;
        EXPECT_LE(emitted, 5u) << frame;
        counts.insert(emitted);
        EXPECT_EQ(parent->GetParticleCount(), 0u) << frame;
    }
    EXPECT_GT(counts.size(), 1u) << "the counts are drawn";
    EXPECT_TRUE(child->IsInRegistry());
    EXPECT_EQ(child->GetPlayState().playState, kParticlePlaying);
    EXPECT_TRUE(child->GetPlayState().isSubEmitter);

    auto [quietParent, quietChild] = MakePair(kSubEmitterDeath, -1, 0);
    AddParticles(*quietParent, 10, 1.0f, 99.9f);
    RunFrame(1.0f / 30.0f);
    EXPECT_EQ(quietParent->GetParticleCount(), 0u);
    EXPECT_EQ(quietChild->GetParticleCount(), 0u);
}

// A child destroyed since it was named, and a system named as its own sub-emitter, are passed over.
TEST_F(ParticleSubEmitterTest, MissingAndSelfSubEmittersArePassedOver)
{
    auto [parent, child] = MakePair(kSubEmitterDeath, 1, 1);
    parent->GetSubModule().subEmitters.push_back(
        SubEmitterData{PPtr<ParticleSystem>(parent->GetInstanceID()), kSubEmitterDeath, 0});
    DestroyObjectWithChecks(&child->GetGameObject());
    AddParticles(*parent, 5, 1.0f, 99.9f);
    RunFrame(1.0f / 30.0f);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_FALSE(parent->GetPlayState().isSubEmitter);
    EXPECT_TRUE(parent->GetPlayState().subEmitters.snapshots.empty());
}

// 10,000 deaths in one frame fill the request buffer and no further: at most 1024 requests, carried out in full.
TEST_F(ParticleSubEmitterTest, TenThousandDeathsWriteAtMost1024Requests)
{
    auto [parent, child] = MakePair(kSubEmitterDeath, 1, 1);
    AddParticles(*parent, 10000, 1.0f, 99.9f);
    parent->PrepareUpdate(0.1f);
    EXPECT_EQ(parent->GetPlayState().subEmitters.requestCapacity, 1024);
    parent->UpdateJob(0, 0, 0.1f);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_EQ(parent->GetPlayState().subEmitters.requests.size(), 1024u);
    parent->FinishUpdate();
    EXPECT_EQ(child->GetParticleCount(), 1024u);
    EXPECT_TRUE(parent->GetPlayState().subEmitters.requests.empty());
}

// The cap is per parent: three parents on workers, each with 10,000 deaths, give their shared child 1024 each.
TEST_F(ParticleSubEmitterTest, EveryParentOfASharedChildHasARequestCapOfItsOwn)
{
    CullingTestWorkers pool(4);
    auto [first, child] = MakePair(kSubEmitterDeath, 1, 1);
    std::vector<ParticleSystem*> parents = {first};
    for (int p = 0; p < 2; ++p)
    {
        ParticleSystem& other = MakeSystem("Parent");
        other.GetEmissionModule().rateOverTime.scalar = 0.0f;
        other.GetInitialModule().maxNumParticles = 20000;
        other.GetSubModule().enabled = true;
        other.GetSubModule().subEmitters.push_back(
            SubEmitterData{PPtr<ParticleSystem>(child->GetInstanceID()), kSubEmitterDeath, 0});
        parents.push_back(&other);
    }
    for (ParticleSystem* parent : parents)
        AddParticles(*parent, 10000, 1.0f, 99.9f);
    RunFrame(0.1f);
    for (ParticleSystem* parent : parents)
    {
        EXPECT_EQ(parent->GetParticleCount(), 0u);
        EXPECT_TRUE(parent->GetPlayState().subEmitters.requests.empty());
    }
    EXPECT_EQ(child->GetParticleCount(), 3u * 1024u);
}

// A child or a parent destroyed while the frame's jobs run on workers with requests being written: the jobs are
// waited for, the requests of a destroyed child are passed over, and nothing freed is touched.
TEST_F(ParticleSubEmitterTest, DestroyingAChildOrAParentWithJobsInFlightIsSafe)
{
    CullingTestWorkers pool(4);
    for (const bool destroyChild : {true, false})
    {
        auto [parent, child] = MakePair(kSubEmitterDeath, 2, 2);
        AddParticles(*parent, 5000, 1.0f, 99.9f);
        ParticleSystem* survivor = destroyChild ? parent : child;
        ParticleSystem::BeginUpdate(1.0f / 30.0f);
        DestroyObjectWithChecks(&(destroyChild ? child : parent)->GetGameObject());
        ParticleSystem::EndUpdateAll();
        if (destroyChild)
        {
            EXPECT_EQ(survivor->GetParticleCount(), 0u);
            EXPECT_TRUE(survivor->GetPlayState().subEmitters.requests.empty());
        }
        RunFrame(1.0f / 30.0f);
        DestroyObjectWithChecks(&survivor->GetGameObject());
    }
}

// A request ages with every step its parent takes after writing it; the child then simulates its new particles over
// that age in fixed steps.
TEST_F(ParticleSubEmitterTest, ARequestIsSimulatedOnTheChildForItsAge)
{
    constexpr float kStep = 1.0f / 32.0f;
    m_Time->SetFixedDeltaTime(kStep);
    auto [parent, child] = MakePair(kSubEmitterDeath, 1, 1);
    child->GetInitialModule().startLifetime.scalar = 5.0f;
    // Dies in the first of five steps: four more, 0.125 s, follow its death.
    AddParticles(*parent, 1, 1.0f, 99.0f);
    parent->Step(kParticleUseFixedStep, 5.0f * kStep);
    ASSERT_EQ(child->GetParticleCount(), 1u);
    EXPECT_NEAR(child->GetStore().age[0], 100.0f * 0.125f / 5.0f, 1e-3f);
}

// The parent's particle hands its position, and by the entry's mask its colour and size, to the child's particles.
TEST_F(ParticleSubEmitterTest, ChildParticlesStartWhereTheParentDiedWithWhatTheyInherit)
{
    auto [parent, child] = MakePair(kSubEmitterDeath, 1, 1);
    child->GetSettings().moveWithTransform = kParticleWorldSpace;
    child->GetInitialModule().startSpeed.scalar = 0.0f;
    child->GetShapeModule().enabled = false;
    parent->GetSettings().moveWithTransform = kParticleWorldSpace;
    parent->GetSubModule().subEmitters.back().properties = kSubEmitterInheritColor | kSubEmitterInheritSize;
    AddParticles(*parent, 1, 1.0f, 99.99f);
    ParticleStore& store = parent->GetStore();
    store.positionX[0] = 3.0f;
    store.positionY[0] = -2.0f;
    store.color[0] = 0x80FF4020u;
    store.sizeX[0] = 0.5f;
    RunFrame(1.0f / 30.0f);
    ASSERT_EQ(child->GetParticleCount(), 1u);
    const ParticleStore& born = child->GetStore();
    EXPECT_NEAR(born.positionX[0], 3.0f, 1e-4f);
    EXPECT_NEAR(born.positionY[0], -2.0f, 1e-4f);
    EXPECT_EQ(born.color[0], 0x80FF4020u);
    EXPECT_NEAR(born.sizeX[0], 0.5f * child->GetInitialModule().startSize.scalar, 1e-5f);
}

// A chain of sub-emitters that leads back to its start lengthens a restart's window by a bounded amount.
TEST_F(ParticleSubEmitterTest, ACyclicChainIsFollowedEightDeep)
{
    auto [first, second] = MakePair(kSubEmitterBirth, 1, 1);
    second->GetSubModule().enabled = true;
    second->GetSubModule().subEmitters.push_back(
        SubEmitterData{PPtr<ParticleSystem>(first->GetInstanceID()), kSubEmitterBirth, 0});
    first->GetInitialModule().startLifetime.scalar = 1.0f;
    second->GetInitialModule().startLifetime.scalar = 1.0f;
    EXPECT_FLOAT_EQ(first->MaxSubEmitterLifetime(0.0f), 8.0f);
}

// Birth sub-emitters run the child's emission along each parent particle's life.
TEST_F(ParticleSubEmitterTest, ABirthSubEmitterEmitsOverItsParentsLife)
{
    auto [parent, child] = MakePair(kSubEmitterBirth, -1, 0);
    child->GetEmissionModule().rateOverTime.scalar = 30.0f;
    AddParticles(*parent, 2, 10.0f);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame(1.0f / 30.0f);
    // 30 per second for one second, per parent particle, give or take the fraction carried over.
    EXPECT_GE(child->GetParticleCount(), 58u);
    EXPECT_LE(child->GetParticleCount(), 60u);
}

// Parents on the job system's workers write their requests side by side into children they share: the children get
// exactly what they get when every job runs on this thread.
TEST_F(ParticleSubEmitterTest, ParentsOnWorkersFillSharedChildrenAsOneThreadDoes)
{
    std::vector<std::vector<float>> results;
    for (const int workers : {0, 4})
    {
        CullingTestWorkers pool(workers);
        std::vector<ParticleSystem*> children;
        std::vector<ParticleSystem*> parents;
        for (int c = 0; c < 2; ++c)
        {
            auto [parent, child] = MakePair(c == 0 ? kSubEmitterDeath : kSubEmitterBirth, 1, 3);
            child->GetEmissionModule().rateOverTime.scalar = c == 0 ? 0.0f : 20.0f;
            child->GetSettings().autoRandomSeed = false;
            child->GetInitialModule().ResetSeed(7u + uint32_t(c));
            children.push_back(child);
            parents.push_back(parent);
            for (int p = 0; p < 5; ++p)
            {
                ParticleSystem& other = MakeSystem("Parent");
                other.GetEmissionModule().rateOverTime.scalar = 0.0f;
                other.GetInitialModule().maxNumParticles = 20000;
                other.GetSubModule().enabled = true;
                other.GetSubModule().subEmitters.push_back(SubEmitterData{
                    PPtr<ParticleSystem>(child->GetInstanceID()), c == 0 ? kSubEmitterDeath : kSubEmitterBirth, 0});
                parents.push_back(&other);
            }
        }
        for (size_t p = 0; p < parents.size(); ++p)
        {
            // Seeds of their own, so that both runs draw the same values.
            ParticleSystem& parent = *parents[p];
            parent.GetSettings().autoRandomSeed = false;
            parent.GetSettings().randomSeed = 100u + uint32_t(p);
            parent.Stop(kParticleStopEmittingAndClear);
            parent.Play();
            AddParticles(parent, 3000, 0.2f + 0.05f * float(p % 4), 0.0f, uint32_t(1000 * p + 1));
        }
        for (int frame = 0; frame < 12; ++frame)
            RunFrame(1.0f / 30.0f);
        std::vector<float> result;
        for (ParticleSystem* child : children)
        {
            result.push_back(float(child->GetParticleCount()));
            for (size_t i = 0; i < child->GetParticleCount(); ++i)
                result.push_back(child->GetStore().age[i]);
        }
        results.push_back(result);
        for (ParticleSystem* system : parents)
            DestroyObjectWithChecks(&system->GetGameObject());
        for (ParticleSystem* system : children)
            DestroyObjectWithChecks(&system->GetGameObject());
    }
    ASSERT_GT(results[0][0], 0.0f);
    EXPECT_EQ(results[0], results[1]);
}

// A trigger handler that switches its own system off takes that system out of the registry in the middle of the
// frame's finishing pass: every other system still finishes its frame (here a parent's deaths reach its child).
TEST_F(ParticleSubEmitterTest, ASystemSwitchedOffByItsHandlerLeavesTheOthersFinishing)
{
    ParticleSystem& first = MakeSystem("First");
    first.GetEmissionModule().rateOverTime.scalar = 0.0f;
    first.GetTriggerModule().enabled = true;
    GameObject& firstObject = first.GetGameObject();
    ParticleMessageProbe::Attach(firstObject).action = [&firstObject] { firstObject.SetActive(false); };
    auto [parent, child] = MakePair(kSubEmitterDeath, 3, 3);
    // The parent last in the registry: the switched-off system's slot goes to it.
    if (child->IsInRegistry())
        child->RemoveFromRegistry();
    ASSERT_EQ(Registered().size(), 2u);
    ASSERT_EQ(Registered()[0], &first);
    ASSERT_EQ(Registered()[1], parent);
    AddParticles(*parent, 2, 1.0f, 99.9f);
    RunFrame(1.0f / 30.0f);
    EXPECT_EQ(ParticleMessageProbe::Log(), std::vector<std::string>{"First:trigger"});
    EXPECT_FALSE(first.IsInRegistry());
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_EQ(child->GetParticleCount(), 6u) << "the parent's requests ran";
    EXPECT_TRUE(parent->GetPlayState().subEmitters.requests.empty());
}

class ParticleMessagesTest : public ParticleSubEmitterTest
{
protected:
    // A frame of the system with the given collision events recorded during its job.
    static void FrameWithEvents(ParticleSystem& system, const std::vector<int32_t>& colliders)
    {
        system.PrepareUpdate(0.01f);
        system.UpdateJob(0, 0, 0.01f);
        ParticleStore& store = system.GetStore();
        for (const int32_t collider : colliders)
        {
            ParticleCollisionEvent event{};
            event.colliderInstanceID = collider;
            event.otherInstanceID = collider; // a collider without a rigid body
            const auto* bytes = reinterpret_cast<const uint8_t*>(&event);
            for (size_t b = 0; b < sizeof event; ++b)
                store.collisionEvents.push_back(bytes[b]);
        }
        system.FinishUpdate();
    }
};

// Events on A, B, A, A send one pair per hit object, the smaller identifier first: to the system's game object with
// the collider's, then to the collider's with the system's.
TEST_F(ParticleMessagesTest, CollisionMessagesGoOncePerHitObjectInIdentifierOrder)
{
    ParticleSystem& system = MakeSystem("Parent");
    system.GetCollisionModule().enabled = true;
    system.GetCollisionModule().collisionMessages = true;
    ParticleMessageProbe::Attach(system.GetGameObject());
    GameObject& a = MakeObject("A");
    GameObject& b = MakeObject("B");
    const int32_t idA = ParticleMessageProbe::Attach(a).GetInstanceID();
    const int32_t idB = ParticleMessageProbe::Attach(b).GetInstanceID();
    FrameWithEvents(system, {idA, idB, idA, idA});
    const std::string low = idA < idB ? "A" : "B";
    const std::string high = idA < idB ? "B" : "A";
    const std::vector<std::string> expected = {"Parent<-" + low, low + "<-Parent", "Parent<-" + high,
                                               high + "<-Parent"};
    EXPECT_EQ(ParticleMessageProbe::Log(), expected);

    // Without collision messages nothing is sent.
    ParticleMessageProbe::Log().clear();
    system.GetCollisionModule().collisionMessages = false;
    FrameWithEvents(system, {idA});
    EXPECT_TRUE(ParticleMessageProbe::Log().empty());
}

// A handler that destroys the system's game object in the middle of the messages is refused immediate destruction:
// the dispatch carries on to the other collider, and the setting is back afterwards.
TEST_F(ParticleMessagesTest, AHandlerDestroyingTheSystemMidMessageLeavesTheDispatchSound)
{
    ParticleSystem& system = MakeSystem("Parent");
    system.GetCollisionModule().enabled = true;
    system.GetCollisionModule().collisionMessages = true;
    GameObject& owner = system.GetGameObject();
    ParticleMessageProbe& own = ParticleMessageProbe::Attach(owner);
    own.action = [&owner] { DestroyObjectWithChecks(&owner); };
    const int32_t idA = ParticleMessageProbe::Attach(MakeObject("A")).GetInstanceID();
    const int32_t idB = ParticleMessageProbe::Attach(MakeObject("B")).GetInstanceID();
    const int32_t before = GetDisableImmediateDestruction();
    LogCapture log;
    FrameWithEvents(system, {idB, idA});
    EXPECT_EQ(ParticleMessageProbe::Log().size(), 4u);
    EXPECT_EQ(log.CountOf("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead."),
              2u);
    EXPECT_EQ(GetDisableImmediateDestruction(), before);
    // Once the messages are over the system can go.
    own.action = nullptr;
    const int32_t ownerID = owner.GetInstanceID();
    DestroyObjectWithChecks(&owner);
    EXPECT_EQ(FindObjectInRegistry(ownerID), nullptr);
}

// "OnParticleTrigger" goes to the system's game object while the trigger module is on; particles its handler kills
// are left just past dead, as every other dead particle is.
TEST_F(ParticleMessagesTest, ParticlesKilledInTheTriggerHandlerAreClampedJustAboveAHundred)
{
    ParticleSystem& system = MakeSystem("Parent");
    system.GetEmissionModule().rateOverTime.scalar = 0.0f;
    system.GetTriggerModule().enabled = true;
    ParticleMessageProbe& probe = ParticleMessageProbe::Attach(system.GetGameObject());
    AddParticles(system, 3, 5.0f);
    probe.action = [&system]
    {
        ParticleStore& store = system.GetStore();
        for (size_t i = 0; i < store.GetCount(); ++i)
            store.age[i] = 1e6f;
    };
    FrameWithEvents(system, {});
    EXPECT_EQ(ParticleMessageProbe::Log(), std::vector<std::string>{"Parent:trigger"});
    const ParticleStore& store = system.GetStore();
    ASSERT_EQ(store.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(store.age[i], std::nextafter(100.0f, 200.0f)) << i;

    // A system on no game object has no one to tell, and still leaves no particle older than dead.
    ParticleSystem& detached = MakeDetachedSystem();
    detached.GetTriggerModule().enabled = true;
    detached.GetCollisionModule().enabled = true;
    detached.GetCollisionModule().collisionMessages = true;
    AddParticles(detached, 1, 5.0f);
    detached.GetStore().age[0] = 500.0f;
    detached.GetStore().triggerEnter.push_back(0);
    detached.DispatchCallbacks();
    EXPECT_EQ(detached.GetStore().age[0], std::nextafter(100.0f, 200.0f));
    EXPECT_TRUE(detached.GetStore().triggerEnter.empty());
}
} // namespace

namespace
{
// Systems whose trigger messages are still owed when another system's game object is destroyed with the frame's jobs
// on workers: the wait runs every system's finishing pass, the messages included, while that game object goes.
TEST_F(ParticleMessagesTest, TriggerMessagesOwedWhileASystemIsDestroyedWithJobsInFlight)
{
    CullingTestWorkers pool(4);
    for (const bool handlerDestroysSurvivor : {false, true})
    {
        ParticleMessageProbe::Log().clear();
        ParticleSystem& doomed = MakeSystem("Doomed");
        ParticleSystem& survivor = MakeSystem("Survivor");
        for (ParticleSystem* system : {&doomed, &survivor})
        {
            system->GetEmissionModule().rateOverTime.scalar = 0.0f;
            system->GetTriggerModule().enabled = true;
            AddParticles(*system, 2000, 5.0f);
        }
        ParticleMessageProbe::Attach(doomed.GetGameObject());
        ParticleMessageProbe& probe = ParticleMessageProbe::Attach(survivor.GetGameObject());
        GameObject& survivorObject = survivor.GetGameObject();
        if (handlerDestroysSurvivor)
            probe.action = [&survivorObject] { DestroyObjectWithChecks(&survivorObject); };
        const int32_t survivorID = survivor.GetInstanceID();
        const int32_t before = GetDisableImmediateDestruction();
        LogCapture log;
        ParticleSystem::BeginUpdate(1.0f / 30.0f);
        DestroyObjectWithChecks(&doomed.GetGameObject());
        ParticleSystem::EndUpdateAll();
        EXPECT_EQ(GetDisableImmediateDestruction(), before);
        ASSERT_EQ(FindObjectInRegistry(survivorID), &survivor) << "immediate destruction is refused in the handler";
        EXPECT_NE(std::find(ParticleMessageProbe::Log().begin(), ParticleMessageProbe::Log().end(), "Survivor:trigger"),
                  ParticleMessageProbe::Log().end());
        probe.action = nullptr;
        RunFrame(1.0f / 30.0f);
        DestroyObjectWithChecks(&survivorObject);
    }
}
} // namespace
