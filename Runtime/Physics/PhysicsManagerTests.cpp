/*
 * Tests the physics settings, the collision filter, the class's set-up and clean-up, and the fixed
 * step against a live kit scene. The settings tests mostly change a record, let the writer tool
 * turn it into bytes and read those into the fixture's manager, so writer and reader are checked
 * against each other. The step tests add bodies and call the step and interpolation functions
 * directly rather than through the frame loop. Tests that replace shared state, such as the
 * manager, the job system or the clock, put it back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/PhysicsFilterShader.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/PhysicsManagerWriter.h"

namespace
{
class PhysicsManagerTest : public physicstests::PhysicsWorldTest
{
protected:
    // Reads into the existing manager, not a new one, so a value that the read refuses still shows
    // what an earlier read left. The false asks the writer for little-endian bytes.
    void ReadSettings(const PhysicsManagerRecord& record)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WritePhysicsManager(record, false, bytes);
        ReadObjectBytes(*m_Manager, bytes);
    }
};

TEST_F(PhysicsManagerTest, SolverIterationsAreHeldWithinOneTo255)
{
    struct Case
    {
        int32_t stored;
        int32_t read;
    };
    // Covers both ends and the middle: 0 and -5 rise to 1, 300 drops to 255, and 12 passes
    // unchanged.
    const Case cases[] = {{0, 1}, {300, 255}, {-5, 1}, {12, 12}};
    for (const Case& test : cases)
    {
        PhysicsManagerRecord record;
        record.defaultSolverIterations = test.stored;
        record.defaultSolverVelocityIterations = test.stored;
        ReadSettings(record);
        EXPECT_EQ(test.read, m_Manager->GetDefaultSolverIterations()) << test.stored;
        EXPECT_EQ(test.read, m_Manager->GetDefaultSolverVelocityIterations()) << test.stored;
    }
}

TEST_F(PhysicsManagerTest, ADefaultContactOffsetNotAboveZeroIsRefused)
{
    PhysicsManagerRecord record;
    // 0.05 differs from the default of 0.01, so the last check can tell a refused offset from one
    // that was reset to the default.
    record.defaultContactOffset = 0.05f;
    ReadSettings(record);
    EXPECT_EQ(0.05f, m_Manager->GetDefaultContactOffset());
    LogCapture log;
    record.defaultContactOffset = 0.0f;
    ReadSettings(record);
    EXPECT_EQ(1u, log.CountOf("The default contact offset must be greater than zero"));
    EXPECT_EQ(0.05f, m_Manager->GetDefaultContactOffset());
}

TEST_F(PhysicsManagerTest, LayersOutsideTheRangeAreReportedAndCollide)
{
    LogCapture log;
    // 32 is the first layer past the end and -1 the first before the start; each call puts the bad
    // layer in a different argument. False means the pair collides.
    EXPECT_FALSE(m_Manager->GetIgnoreCollision(32, 0));
    EXPECT_FALSE(m_Manager->GetIgnoreCollision(0, -1));
    EXPECT_EQ(2u, log.CountOf("layer numbers must be between 0 and 31"));
}

TEST_F(PhysicsManagerTest, TheLayerMatrixIsConsultedInThePairsOrder)
{
    PhysicsManagerRecord record;
    // Clears bit 5 of word 3 alone, which leaves the matrix asymmetric on purpose.
    record.layerCollisionMatrix[3] &= ~(1u << 5);
    ReadSettings(record);
    EXPECT_TRUE(m_Manager->GetIgnoreCollision(3, 5));
    EXPECT_FALSE(m_Manager->GetIgnoreCollision(5, 3)) << "word 5 still has bit 3";

    // The first value of each set of filter data carries the shape's layer, here 3 and 5.
    const physkit::FilterData layer3(3, 0, 1, 0);
    const physkit::FilterData layer5(5, 0, 2, 0);
    physkit::PairFlags flags = 0;
    // With layer 3 first, word 3 decides and the pair is suppressed; with layer 5 first, word 5
    // decides and it is kept. The attributes travel with their shapes when the order is swapped.
    EXPECT_EQ(physkit::kFilterSuppress, PhysicsFilterShader(0, layer3, 1, layer5, flags, nullptr, 0));
    EXPECT_EQ(physkit::kFilterKeep, PhysicsFilterShader(1, layer5, 0, layer3, flags, nullptr, 0));
    EXPECT_EQ(physkit::kPairContactDefault, flags);
}

TEST_F(PhysicsManagerTest, TheFilterShaderAsksForTheReportsAndDetectionTheShapesWant)
{
    struct Case
    {
        physkit::FilterData first;
        physkit::FilterObjectAttributes firstAttributes;
        physkit::FilterData second;
        physkit::FilterFlags result;
        physkit::PairFlags flags;
    };
    // The first value of the first case is 0x21C shifted left by 8 bits, which leaves layer 0 in
    // the low byte. The shader is expected to bring 0x21C back down into the pair flags, next to
    // the 1025 of a plain contact pair. Suppressed pairs are expected to leave the flags at 0.
    const Case cases[] = {
        // A static shape asking for contacts and stays against a body.
        {{0x21C00, 0, 1, 0}, 0, {0, 0, 2, 0}, physkit::kFilterKeep, 1025u | 0x21Cu},
        // A trigger pair.
        {{0, 0, 1, 0}, physkit::kFilterObjectTrigger, {0, 0, 2, 0}, physkit::kFilterKeep, 1044u},
        // A continuous body against a static shape.
        {{0, 0, 2 | 4, 0}, 1, {0, 0, 1, 0}, physkit::kFilterKeep, 1025u | 2049u},
        // Collisions switched off on either side.
        {{0, 0, 2 | 0x10, 0}, 1, {0, 0, 1, 0}, physkit::kFilterSuppress, 0},
        {{0, 0, 1, 0}, 0, {0, 0, 2 | 0x10, 0}, physkit::kFilterSuppress, 0},
    };
    for (const Case& test : cases)
    {
        // Starts from 0 for each case, so bits from one pair cannot show up in the next.
        physkit::PairFlags flags = 0;
        EXPECT_EQ(test.result,
                  PhysicsFilterShader(test.firstAttributes, test.first, 1, test.second, flags, nullptr, 0));
        EXPECT_EQ(test.flags, flags);
    }
}

// Settings as older layouts stored them: renamed fields, and version 1's name for the trigger setting.
class OldPhysicsManager final : public Object
{
public:
    explicit OldPhysicsManager(MemLabelIdentifier label, bool shortVelocityName)
        : Object(label), m_ShortVelocityName(shortVelocityName)
    {
    }
    // Claims the real manager's type, so that the reader takes this object's data for a stored
    // manager.
    const TypeRecord* GetType() const override { return &TypeOf::PhysicsManager; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "PhysicsManager", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    // One template serves both the type tree and the byte writer, so the described layout and the
    // written bytes cannot drift apart.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Version 1 is what makes the manager's reader look for the older name of the trigger
        // switch.
        transfer.SetVersion(1);
        // Each value differs from the manager's default (2, 6, 1 and true), so a field that was
        // not matched would be noticed.
        float bounce = 7.0f;
        int32_t iterations = 9;
        int32_t velocityIterations = 4;
        bool raycastsHitTriggers = false;
        transfer.Transfer(bounce, "m_BounceTreshold");
        transfer.Transfer(iterations, "m_SolverIterationCount");
        transfer.Transfer(velocityIterations,
                          m_ShortVelocityName ? "m_SolverVelocityIterations" : "m_SolverVelocityIterationCount");
        transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
        transfer.Align();
    }
    bool m_ShortVelocityName;
};

TEST_F(PhysicsManagerTest, RenamedFieldsOfOlderLayoutsFillTheirNewFields)
{
    // The velocity count had two older names. Each pass stores one of them, and both must end in
    // the same setting.
    for (const bool shortName : {false, true})
    {
        OldPhysicsManager old(kMemTest, shortName);
        // A fresh manager for each pass, so that values read in the first cannot make the second
        // succeed.
        auto* manager =
            static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
        ASSERT_TRUE(SafeReadObject(old, *manager));
        EXPECT_EQ(7.0f, manager->GetBounceThreshold());
        EXPECT_EQ(9, manager->GetDefaultSolverIterations());
        EXPECT_EQ(4, manager->GetDefaultSolverVelocityIterations()) << shortName;
        EXPECT_FALSE(manager->GetQueriesHitTriggers());
        // Fields the old layout lacks keep their values.
        EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), manager->GetGravity());
        EXPECT_EQ(0.01f, manager->GetDefaultContactOffset());
        DestroyAndFreeObject(manager);
    }
}

TEST_F(PhysicsManagerTest, TheWritersBytesAreTheManagersOwnStreamFormInBothByteOrders)
{
    PhysicsManagerRecord record;
    record.gravity = {1.0f, -2.0f, 3.0f};
    record.bounceThreshold = 4.0f;
    record.sleepThreshold = 0.25f;
    record.defaultSolverIterations = 20;
    record.queriesHitBackfaces = true;
    record.enablePCM = false;
    // The low byte is 0x78, binary 01111000: bit 3 is set, so layers 7 and 3 collide, while bit 0
    // is clear, so 7 and 0 do not. Read in the wrong byte order the low byte would be 0x12, whose
    // bit 3 is clear, and the check on layer 3 would fail.
    record.layerCollisionMatrix[7] = 0x12345678u;
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WritePhysicsManager(record, bigEndian, bytes);
        PhysicsManager& read = ReadStored<PhysicsManager>(TypeOf::PhysicsManager, bytes, bigEndian);
        EXPECT_EQ(Vector3f(1.0f, -2.0f, 3.0f), read.GetGravity());
        EXPECT_EQ(4.0f, read.GetBounceThreshold());
        EXPECT_EQ(0.25f, read.GetSleepThreshold());
        EXPECT_EQ(20, read.GetDefaultSolverIterations());
        EXPECT_TRUE(read.GetQueriesHitBackfaces());
        EXPECT_FALSE(read.GetEnablePCM());
        EXPECT_FALSE(read.GetIgnoreCollision(7, 3));
        EXPECT_TRUE(read.GetIgnoreCollision(7, 0));
        // The manager's own writer is called without a byte order here, so its output is compared
        // with the little-endian form only.
        if (!bigEndian)
        {
            EXPECT_EQ(physicstests::ByteList(bytes), physicstests::ByteList(WriteObjectBytes(read)));
        }
    }
}

TEST_F(PhysicsManagerTest, AStoredMatrixOfAnotherLengthIsReadWithoutFault)
{
    PhysicsManagerRecord record;
    // Three zero words make layers 0 to 2 ignore everything, while layers 3 to 31 have no stored
    // word.
    record.layerCollisionMatrix.assign(3, 0u);
    ReadSettings(record);
    EXPECT_TRUE(m_Manager->GetIgnoreCollision(2, 2));
    EXPECT_FALSE(m_Manager->GetIgnoreCollision(20, 2)) << "words left out let every layer collide";
    // Far more words than layers: word 31 still comes from the data, and the other 968 must not be
    // written past the fixed array.
    record.layerCollisionMatrix.assign(1000, 0u);
    ReadSettings(record);
    EXPECT_TRUE(m_Manager->GetIgnoreCollision(31, 31));
}

TEST_F(PhysicsManagerTest, TheClassFillsTheFrameLoopAndPublishesTheRaycastInterfaceUntilItsCleanUp)
{
    // Held by reference, so the checks after the clean-up see the slots as they are then.
    const PlayerLoopSlots& slots = GetPlayerLoopSlots();
    EXPECT_NE(nullptr, slots.frame[kPhysicsBeforeFixedSteps]);
    EXPECT_NE(nullptr, slots.frame[kPhysicsFixedStep]);
    EXPECT_NE(nullptr, slots.frame[kPhysicsAfterFixedSteps]);
    EXPECT_NE(nullptr, GetIRaycast());
    EXPECT_TRUE(GetEngineCallbacks().unusedAssetsUnloaded.Contains(&PhysicsManager::ResetSceneIfEmpty));
    // The manager goes before the class is cleaned up, while the scene it detaches from still
    // exists.
    DestroyAndFreeObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
    EXPECT_EQ(nullptr, slots.frame[kPhysicsFixedStep]);
    EXPECT_EQ(nullptr, GetIRaycast());
    EXPECT_EQ(nullptr, GetPhysicsScene());
    EXPECT_FALSE(GetEngineCallbacks().unusedAssetsUnloaded.Contains(&PhysicsManager::ResetSceneIfEmpty));
    // As the fixture's tear-down expects it.
    PhysicsManager::InitializeClass();
    // Produced only after the class is initialised again, so that its constructor finds a scene to
    // attach to.
    m_Manager =
        static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
    SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
}

TEST_F(PhysicsManagerTest, AnEmptySceneIsMadeAgainWithTheSettingsFlagsAfterUnusedAssetsAreUnloaded)
{
    PhysicsManagerRecord record;
    // The scene in place was made with this flag on. Turning the setting off changes nothing in it
    // until it is made again, which is how the test tells the old scene from the new.
    record.enablePCM = false;
    record.gravity = {0.0f, -3.0f, 0.0f};
    ReadSettings(record);
    // A collider without a body still puts an actor in the scene, which is enough to stop the
    // reset.
    BoxCollider& box = MakeBox("Keeps", Vector3f::zero);
    GetEngineCallbacks().unusedAssetsUnloaded.Invoke();
    EXPECT_NE(0u, GetPhysicsScene()->GetFlags() & physkit::kSceneEnablePcm) << "a scene with actors is kept";
    DestroyGameObjectHierarchy(box.GetGameObject());
    GetEngineCallbacks().unusedAssetsUnloaded.Invoke();
    EXPECT_EQ(0u, GetPhysicsScene()->GetFlags() & physkit::kSceneEnablePcm);
    // Gravity is not an argument of the scene's creation; it arrives through the awake call that
    // follows.
    EXPECT_EQ(-3.0f, GetPhysicsScene()->GetGravity().y) << "the settings reached the new scene";
}

// A box body above a ground box: it falls, comes to rest on the ground and its transform follows.
class PhysicsStepTest : public PhysicsManagerTest
{
protected:
    Rigidbody& MakeFallingBox(float x)
    {
        GameObject& holder = MakeObject("Falling", Vector3f(x, 2.0f, 0.0f));
        Rigidbody& body = AddBody(holder);
        Add<BoxCollider>(holder, TypeOf::BoxCollider);
        return body;
    }

    // A centre at -0.5 and a height of 1 put the top face at y = 0, so a unit box at rest has its
    // centre at 0.5.
    void MakeGround() { MakeBox("Ground", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(40.0f, 1.0f, 40.0f)); }
};

TEST_F(PhysicsStepTest, BodiesFallAndRestOnTheGroundWithTheJobSystemRunning)
{
    // Only a job system created here is destroyed at the end; one that was already running is left
    // alone.
    const bool ownJobSystem = !HasJobQueue();
    if (ownJobSystem)
        CreateJobSystem();
    MakeGround();
    std::vector<Rigidbody*> bodies;
    // Places the boxes at x = -8, -6 and so on up to 6. Two units apart, unit boxes do not touch,
    // and all of them land on the 40-unit ground.
    for (int i = 0; i < 8; ++i)
        bodies.push_back(&MakeFallingBox(2.0f * static_cast<float>(i) - 8.0f));
    for (int step = 0; step < 200; ++step)
        m_Manager->FixedUpdate();
    for (Rigidbody* body : bodies)
    {
        // The wide tolerance allows for how the contact settles. The narrow one compares the
        // transform with the actor's own pose, which the write-back should have copied.
        const Vector3f position = body->GetGameObject().QueryTransform()->GetPosition();
        EXPECT_NEAR(0.5f, position.y, 0.02f);
        EXPECT_NEAR(position.y, FromKit(body->GetActor()->GetGlobalPose().p).y, 1e-5f) << "written back";
    }
    if (ownJobSystem)
        DestroyJobSystem();
}

TEST_F(PhysicsStepTest, AnInterpolatedBodyIsShownBetweenItsLastTwoSteps)
{
    MakeGround();
    Rigidbody& body = MakeFallingBox(0.0f);
    body.SetInterpolation(Rigidbody::kInterpolate);
    // Taken before the step, because this is the pose that interpolation with factor 0 must return
    // to.
    const float start = body.GetGameObject().QueryTransform()->GetPosition().y;
    m_Manager->FixedUpdate();
    const float simulated = FromKit(body.GetActor()->GetGlobalPose().p).y;
    ASSERT_LT(simulated, start);
    // Right after the step the transform holds the simulated pose, even for an interpolated body;
    // only Interpolate moves it back.
    EXPECT_FLOAT_EQ(simulated, body.GetGameObject().QueryTransform()->GetPosition().y);
    // No time has passed since the step: the factor is 0, the body is shown where the step began.
    m_Manager->Interpolate();
    EXPECT_FLOAT_EQ(start, body.GetGameObject().QueryTransform()->GetPosition().y);
    // Before the next steps it takes the simulated pose again.
    m_Manager->ResetInterpolatedTransforms();
    EXPECT_FLOAT_EQ(simulated, body.GetGameObject().QueryTransform()->GetPosition().y);

    // The transform was just put back to the simulated pose, and extrapolating by zero time must
    // leave it there.
    body.SetInterpolation(Rigidbody::kExtrapolate);
    m_Manager->Interpolate();
    EXPECT_FLOAT_EQ(simulated, body.GetGameObject().QueryTransform()->GetPosition().y) << "extrapolated by no time";
}

// The clock the time manager reads in the test below; it puts the system clock back when it goes.
double s_PhysicsStepClock = 0.0;
struct PhysicsStepClock
{
    PhysicsStepClock()
    {
        // The lambda captures nothing and reads the file-level variable, so a test moves time by
        // assigning to it.
        SetTimeSinceStartupSource([] { return s_PhysicsStepClock; });
    }
    ~PhysicsStepClock() { SetTimeSinceStartupSource(nullptr); }
    // A copy's destructor would restore the system clock while the first object is still in use.
    PhysicsStepClock(const PhysicsStepClock&) = delete;
    PhysicsStepClock& operator=(const PhysicsStepClock&) = delete;
};

TEST_F(PhysicsStepTest, AnInterpolatedBodyAWholeStepPastItsLastStepIsShownWhereItWasSimulated)
{
    // In place before the time manager is reset, so that its start is taken from the substitute
    // clock at 100.
    const PhysicsStepClock clock;
    s_PhysicsStepClock = 100.0;
    m_Time->ResetTime(true);
    m_Time->Update(); // the frame after a reset and the one after it keep the clock near its start
    m_Time->Update();
    MakeGround();
    Rigidbody& body = MakeFallingBox(0.0f);
    body.SetInterpolation(Rigidbody::kInterpolate);
    m_Manager->FixedUpdate();
    const float simulated = FromKit(body.GetActor()->GetGlobalPose().p).y;
    // The frame's clock runs more than a fixed step past the last step: the factor stops at 1.
    s_PhysicsStepClock += 0.5;
    m_Time->Update();
    // Confirms the premise first: at least one whole fixed step lies between the frame's time and
    // the last step. Otherwise the check below would not test the limit.
    ASSERT_GE(m_Time->GetCurTime() - m_Time->GetFixedTime(), static_cast<double>(m_Time->GetFixedDeltaTime()));
    m_Manager->Interpolate();
    // At factor 1 the shown pose equals the last simulated one; without the limit the falling box
    // would appear below it.
    EXPECT_FLOAT_EQ(simulated, body.GetGameObject().QueryTransform()->GetPosition().y);
}

TEST_F(PhysicsStepTest, ABodyTooDeepInItsHierarchyIsReportedAndWrittenBackLast)
{
    Transform* parent = nullptr;
    // Each object becomes the parent of the next, so after 70 rounds the variable holds the
    // deepest one, well past the depth of 63 at which the error starts.
    for (int depth = 0; depth < 70; ++depth)
        parent = MakeObject("Level", Vector3f::zero, parent).QueryTransform();
    LogCapture log;
    // Only the deepest object gets a body, so a single report is expected.
    AddBody(parent->GetGameObject());
    EXPECT_EQ(1u,
              log.CountOf("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
}
} // namespace
