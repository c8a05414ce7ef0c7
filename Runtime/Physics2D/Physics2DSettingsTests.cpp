/*
 * Exercises the 2D physics settings object through its defaults, reads, writes, reference
 * remapping, range checks and awakening, and looks at what reaches the solver's tuning record and
 * the module hooks. A typical test fills a plain record, has the data tool's writer turn it into
 * bytes, reads those bytes into a settings object and compares the values. A read keeps what it
 * finds, and a reset or an awake carries the values on to the solver, so tests that look at the
 * tuning awaken the object after reading. Hooks and tuning are shared by the whole program, which
 * is why the fixture saves and restores both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/Physics2DSettingsWriter.h"

namespace
{
// What the module hooks were handed, in order.
std::vector<std::string> s_HookCalls;

// Owns the settings objects a test makes and shields the rest of the program from what the test
// does to shared state. Nothing is destroyed before TearDown, so a test may keep references to an
// object and its values until it ends.
class Physics2DSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // Hooks and tuning are saved by value, so later writes to the shared ones leave the saved
        // copies alone.
        m_PreviousHooks = GetPhysics2DSettingsHooks();
        m_PreviousTuning = b2GetTuning();
        // Default-constructed hooks replace the installed ones, so a test hears only from the
        // hooks it sets itself.
        GetPhysics2DSettingsHooks() = Physics2DSettingsHooks();
        s_HookCalls.clear();
    }
    void TearDown() override
    {
        // The objects go while the test's hooks are still in place, so nothing their destruction
        // sets off can reach the restored ones.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        GetPhysics2DSettingsHooks() = m_PreviousHooks;
        // The solver's tests in this program build shapes from the tuning record.
        b2SetTuning(m_PreviousTuning);
    }

    // Produces a settings object and hands it to the fixture. With reset false the object is left
    // for a read to fill; tests about fields that a read must leave alone need the reset, because
    // they compare those fields with the defaults.
    Physics2DSettings& Make(bool reset = true)
    {
        auto* settings = static_cast<Physics2DSettings*>(
            Object::Produce(&TypeOf::Physics2DSettings, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(settings);
        if (reset)
            settings->Reset();
        return *settings;
    }

    // The bytes come from the data tool's writer, so a read is checked against data the settings
    // object did not produce itself.
    static dynamic_array<uint8_t> Bytes(const Physics2DSettingsRecord& record, bool bigEndian = false)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WritePhysics2DSettings(record, bigEndian, bytes);
        return bytes;
    }

    // A std::vector gives the test macros an element by element comparison and prints the bytes
    // when it fails.
    static std::vector<uint8_t> List(const dynamic_array<uint8_t>& bytes)
    {
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    std::vector<Object*> m_Objects;
    Physics2DSettingsHooks m_PreviousHooks;
    b2Tuning m_PreviousTuning;
};

// Every stored field of the two settings, in stored order.
void ExpectSameValues(const Physics2DSettings::Values& expected, const Physics2DSettings::Values& actual)
{
    EXPECT_EQ(expected.gravity, actual.gravity);
    EXPECT_EQ(expected.defaultMaterial, actual.defaultMaterial);
    EXPECT_EQ(expected.velocityIterations, actual.velocityIterations);
    EXPECT_EQ(expected.positionIterations, actual.positionIterations);
    // Pointers to members let one loop compare the eleven tolerances. The index printed on failure
    // is also the index into the record's tolerances, so "tolerance 5" is
    // minPenetrationForPenalty.
    const float Physics2DSettings::Values::*const tolerances[] = {
        &Physics2DSettings::Values::velocityThreshold,     &Physics2DSettings::Values::maxLinearCorrection,
        &Physics2DSettings::Values::maxAngularCorrection,  &Physics2DSettings::Values::maxTranslationSpeed,
        &Physics2DSettings::Values::maxRotationSpeed,      &Physics2DSettings::Values::minPenetrationForPenalty,
        &Physics2DSettings::Values::baumgarteScale,        &Physics2DSettings::Values::baumgarteTimeOfImpactScale,
        &Physics2DSettings::Values::timeToSleep,           &Physics2DSettings::Values::linearSleepTolerance,
        &Physics2DSettings::Values::angularSleepTolerance,
    };
    // The floats must match exactly, since storing and reading them involves no arithmetic. A NaN
    // on either side would fail here.
    for (size_t i = 0; i < std::size(tolerances); ++i)
        EXPECT_EQ(expected.*tolerances[i], actual.*tolerances[i]) << "tolerance " << i;
    EXPECT_EQ(expected.queriesHitTriggers, actual.queriesHitTriggers);
    EXPECT_EQ(expected.queriesStartInColliders, actual.queriesStartInColliders);
    EXPECT_EQ(expected.changeStopsCallbacks, actual.changeStopsCallbacks);
    // Comparing as vectors makes the length count too: 33 rows against 32 fail even when the first
    // 32 agree.
    EXPECT_EQ(std::vector<uint32_t>(expected.layerCollisionMatrix.begin(), expected.layerCollisionMatrix.end()),
              std::vector<uint32_t>(actual.layerCollisionMatrix.begin(), actual.layerCollisionMatrix.end()));
}

// Settings unlike the defaults in every field.
Physics2DSettingsRecord ChangedRecord()
{
    Physics2DSettingsRecord record;
    record.gravity = {1.5f, -3.0f};
    record.velocityIterations = 11;
    record.positionIterations = 7;
    // Each tolerance gets its own value, from 0.5 at index 0 to 10.5 at index 10, so two fields
    // exchanged on the way show up in a comparison.
    for (size_t i = 0; i < record.tolerances.size(); ++i)
        record.tolerances[i] = 0.5f + static_cast<float>(i);
    record.queriesHitTriggers = false;
    record.queriesStartInColliders = false;
    record.changeStopsCallbacks = true;
    // Row 3 gets a pattern that is easy to recognise, and the extra row makes the matrix 33 long,
    // which shows whether a read keeps the stored length.
    record.layerCollisionMatrix[3] = 0x12345678u;
    record.layerCollisionMatrix.push_back(7u);
    return record;
}

// The defaults are spelled out as numbers and not taken from the class, so a default changed there
// fails here until this list follows.
TEST_F(Physics2DSettingsTest, ResetSettingsHoldTheDefaults)
{
    const Physics2DSettings::Values& values = Make().GetValues();
    EXPECT_EQ(Vector2f(0.0f, -9.81f), values.gravity);
    EXPECT_EQ(0, values.defaultMaterial);
    EXPECT_EQ(8, values.velocityIterations);
    EXPECT_EQ(3, values.positionIterations);
    const float tolerances[] = {
        values.velocityThreshold,    values.maxLinearCorrection,        values.maxAngularCorrection,
        values.maxTranslationSpeed,  values.maxRotationSpeed,           values.minPenetrationForPenalty,
        values.baumgarteScale,       values.baumgarteTimeOfImpactScale, values.timeToSleep,
        values.linearSleepTolerance, values.angularSleepTolerance};
    const float expected[] = {1.0f, 0.2f, 8.0f, 100.0f, 360.0f, 0.01f, 0.2f, 0.75f, 0.5f, 0.01f, 2.0f};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(expected[i], tolerances[i]) << i;
    EXPECT_TRUE(values.queriesHitTriggers);
    EXPECT_TRUE(values.queriesStartInColliders);
    EXPECT_FALSE(values.changeStopsCallbacks);
    // All bits set in all 32 rows means that every pair of layers collides.
    EXPECT_EQ(std::vector<uint32_t>(32, 0xFFFFFFFFu),
              std::vector<uint32_t>(values.layerCollisionMatrix.begin(), values.layerCollisionMatrix.end()));
    // The data tool's defaults are the same settings.
    Physics2DSettings& read = Make(false);
    // This object is filled by the read and not by a reset, which ties the record's defaults to
    // those of the class: a change on one side alone fails here.
    ReadObjectBytes(read, Bytes(Physics2DSettingsRecord()));
    ExpectSameValues(values, read.GetValues());
}

// A reset sends the tunables alone, while an awake sends the gravity and then the tunables.
TEST_F(Physics2DSettingsTest, TheModuleHearsTheTunablesOnResetAndGravityFirstOnAwake)
{
    Physics2DSettingsHooks& hooks = GetPhysics2DSettingsHooks();
    // The lambdas capture nothing and append to the list at file level. Each entry names its hook
    // and carries one value, so a single comparison covers order, number and content of the calls.
    hooks.applyGravity = [](const Vector2f& gravity) { s_HookCalls.push_back("gravity " + std::to_string(gravity.y)); };
    hooks.applyTunables = [](const Physics2DSettings& settings)
    { s_HookCalls.push_back("tunables " + std::to_string(settings.GetValues().velocityIterations)); };
    Physics2DSettings& settings = Make();
    // The 8 is the default iteration count, so the hook ran when the reset had already stored its
    // values.
    EXPECT_EQ(std::vector<std::string>{"tunables 8"}, s_HookCalls);
    // Cleared so that the next comparison covers the read and the awake alone.
    s_HookCalls.clear();
    ReadObjectBytes(settings, Bytes(ChangedRecord()));
    settings.AwakeFromLoad(0);
    // Both sides format the number with to_string, so the digits agree: "gravity -3.000000".
    EXPECT_EQ((std::vector<std::string>{"gravity " + std::to_string(-3.0f), "tunables 11"}), s_HookCalls);
}

// The solver's record takes the stored values whole, angles turned into radians and the speed limits also
// squared; an awake after a read replaces every field.
TEST_F(Physics2DSettingsTest, TheTuningRecordTakesTheTunablesInTheSolversUnits)
{
    Physics2DSettings& settings = Make();
    // A reference to the live record, not a copy, so the later checks see what each awake writes.
    const b2Tuning& tuning = b2GetTuning();
    // The default limit of 360 degrees arrives as 6.2831855 radians, and the squared limit is the
    // square of the radians, about 39.48. The translation limit of 100 gives 10000.
    EXPECT_FLOAT_EQ(tuning.maxRotation, 6.2831855f);
    EXPECT_FLOAT_EQ(tuning.maxRotationSquared, 6.2831855f * 6.2831855f);
    EXPECT_FLOAT_EQ(tuning.maxTranslationSquared, 10000.0f);
    EXPECT_FLOAT_EQ(tuning.maxAngularCorrection, 8.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(tuning.angularSleepTolerance, 2.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(tuning.polygonRadius, 0.01f);

    // Stored tolerances 0.5, 1.5 ... 10.5 in the stored order.
    ReadObjectBytes(settings, Bytes(ChangedRecord()));
    settings.AwakeFromLoad(0);
    const float radians = 0.017453292f;
    // The expected numbers follow from the place in the stored order. The rotation limit is index
    // 4, so it was stored as 4.5 degrees, and the solver should hold about 0.0785 radians and the
    // square of that.
    const struct
    {
        const char* name;
        float actual;
        float expected;
    } fields[] = {
        {"velocityThreshold", tuning.velocityThreshold, 0.5f},
        {"maxLinearCorrection", tuning.maxLinearCorrection, 1.5f},
        {"maxAngularCorrection", tuning.maxAngularCorrection, 2.5f * radians},
        {"maxTranslation", tuning.maxTranslation, 3.5f},
        {"maxTranslationSquared", tuning.maxTranslationSquared, 3.5f * 3.5f},
        {"maxRotation", tuning.maxRotation, 4.5f * radians},
        {"maxRotationSquared", tuning.maxRotationSquared, (4.5f * radians) * (4.5f * radians)},
        {"polygonRadius", tuning.polygonRadius, 5.5f},
        {"baumgarte", tuning.baumgarte, 6.5f},
        {"toiBaumgarte", tuning.toiBaumgarte, 7.5f},
        {"timeToSleep", tuning.timeToSleep, 8.5f},
        {"linearSleepTolerance", tuning.linearSleepTolerance, 9.5f},
        {"angularSleepTolerance", tuning.angularSleepTolerance, 10.5f * radians},
    };
    for (const auto& field : fields)
        EXPECT_FLOAT_EQ(field.actual, field.expected) << field.name;
    // The read's minimum penetration of 5.5 was applied as stored; only the check brings it to 1, and the next
    // awake carries that.
    settings.CheckConsistency();
    EXPECT_FLOAT_EQ(tuning.polygonRadius, 5.5f);
    settings.AwakeFromLoad(0);
    EXPECT_FLOAT_EQ(tuning.polygonRadius, 1.0f);
}

TEST_F(Physics2DSettingsTest, BothByteOrdersReadTheSameAndTheWriteGivesTheStoredBytesBack)
{
    const Physics2DSettingsRecord record = ChangedRecord();
    Physics2DSettings& plain = Make(false);
    ReadObjectBytes(plain, Bytes(record));
    Physics2DSettings& swapped = Make(false);
    // The same record written in the other byte order and read with swapping has to give equal
    // values.
    ReadSwappedObjectBytes(swapped, Bytes(record, true));
    ExpectSameValues(plain.GetValues(), swapped.GetValues());
    // Two reads that went astray in the same way would still agree with each other; these fixed
    // values rule that out.
    EXPECT_EQ(Vector2f(1.5f, -3.0f), plain.GetValues().gravity);
    EXPECT_EQ(33u, plain.GetValues().layerCollisionMatrix.size()) << "kept as stored";
    // Comparing bytes and not values means that field order, padding and the matrix length must
    // all survive the round trip.
    EXPECT_EQ(List(Bytes(record)), List(WriteObjectBytes(plain)));
    EXPECT_FALSE(plain.IsStoredFormDamaged());
}

TEST_F(Physics2DSettingsTest, TheTypeTreeDescribesTheStoredLayoutAndReadsItBack)
{
    Physics2DSettings& stored = Make(false);
    ReadObjectBytes(stored, Bytes(ChangedRecord()));
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Physics2DSettings", root.GetType());
    // Version 2 is the layout written now; the old settings class further down writes version 1.
    // The version is what tells a reader of stored data which of the two it has.
    EXPECT_EQ(2, root.GetNode().m_Version);
    const TypeTreeIterator gravity = root.FindByPath("m_Gravity");
    ASSERT_FALSE(gravity.IsNull());
    EXPECT_STREQ("Vector2f", gravity.GetType());
    EXPECT_NE(0u, gravity.GetNode().m_MetaFlag & kMetaFlagMathVector);
    EXPECT_STREQ("float", root.FindByPath("m_Gravity.y").GetType());
    EXPECT_STREQ("PPtr<PhysicsMaterial2D>", root.FindByPath("m_DefaultMaterial").GetType());
    // The flag sits on the last of the three switches, so the padding before the matrix is part of
    // the described layout.
    EXPECT_NE(0u, root.FindByPath("m_ChangeStopsCallbacks").GetNode().m_MetaFlag & TransferMetaFlags::AlignAfter);
    EXPECT_STREQ("vector", root.FindByPath("m_LayerCollisionMatrix").GetType());
    EXPECT_STREQ("unsigned int", root.FindByPath("m_LayerCollisionMatrix.Array.data").GetType());

    // The reset gives this object gravity, iterations and tolerances unlike the stored ones, so
    // equality afterwards has to come from the read.
    Physics2DSettings& read = Make();
    ASSERT_TRUE(SafeReadObject(stored, read));
    ExpectSameValues(stored.GetValues(), read.GetValues());
}

// Answers each identifier with itself plus 100 and keeps a list of what it was asked. A test can
// thus see which references were visited and that the answer was stored: 5 becomes 105.
class MaterialRemap final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 100;
    }
    std::vector<int32_t> seen;
};

TEST_F(Physics2DSettingsTest, TheRemapVisitsOnlyTheDefaultMaterial)
{
    Physics2DSettingsRecord record = ChangedRecord();
    record.defaultMaterial = {5, 0}; // an instance identifier, outside a file
    Physics2DSettings& settings = Make(false);
    ReadObjectBytes(settings, Bytes(record));
    MaterialRemap remap;
    RemapObjectReferences(settings, remap);
    // A single entry shows that the material was visited once and that no other number was taken
    // for a reference.
    EXPECT_EQ(std::vector<int32_t>{5}, remap.seen);
    EXPECT_EQ(105, settings.GetValues().defaultMaterial);
    // A matrix row is a plain number, so the remap has to leave it alone.
    EXPECT_EQ(0x12345678u, settings.GetValues().layerCollisionMatrix[3]);
}

TEST_F(Physics2DSettingsTest, TheConsistencyCheckHoldsIterationsAndTolerancesInTheirRanges)
{
    // The first three members are the values as stored, the last three what the check makes of
    // them.
    struct Case
    {
        int32_t iterations;
        float tolerance;
        float penetration;
        int32_t checkedIterations;
        float checkedTolerance;
        float checkedPenetration;
    };
    // Iterations are raised to at least 1, tolerances are held between 0.0001 and 1000000, and the
    // penetration between 0.0001 and 1. In the third row 12 and 0.5 lie in range and stay, while
    // 2000000 comes down to 1000000. The last row shows that NaN ends at the lower bound.
    const Case cases[] = {
        {0, 0.0f, 5.0f, 1, 0.0001f, 1.0f},
        {-4, -2.0f, 0.00001f, 1, 0.0001f, 0.0001f},
        {12, 2000000.0f, 0.5f, 12, 1000000.0f, 0.5f},
        {1, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 1, 0.0001f, 0.0001f},
    };
    for (const Case& test : cases)
    {
        Physics2DSettingsRecord record;
        record.velocityIterations = test.iterations;
        record.positionIterations = test.iterations;
        // The fill has to come first, because index 5 is then overwritten with the penetration,
        // which has an upper bound of its own.
        record.tolerances.fill(test.tolerance);
        record.tolerances[5] = test.penetration;
        Physics2DSettings& settings = Make(false);
        ReadObjectBytes(settings, Bytes(record));
        const float stored = settings.GetValues().timeToSleep;
        // NaN does not equal itself, so the last case needs isnan on both sides. The read must not
        // adjust anything before the check runs.
        EXPECT_TRUE(stored == test.tolerance || (std::isnan(stored) && std::isnan(test.tolerance))) << "read as stored";
        settings.CheckConsistency();
        const Physics2DSettings::Values& values = settings.GetValues();
        EXPECT_EQ(test.checkedIterations, values.velocityIterations) << test.iterations;
        EXPECT_EQ(test.checkedIterations, values.positionIterations) << test.iterations;
        for (const float tolerance :
             {values.velocityThreshold, values.maxAngularCorrection, values.timeToSleep, values.angularSleepTolerance})
            EXPECT_EQ(test.checkedTolerance, tolerance) << test.tolerance;
        EXPECT_EQ(test.checkedPenetration, values.minPenetrationForPenalty) << test.penetration;
    }
}

TEST_F(Physics2DSettingsTest, OnlyTheFirstLayersRowIsConsulted)
{
    Physics2DSettingsRecord record;
    // Clears bit 7 in row 3 but leaves bit 3 in row 7, so the answer for this pair depends on
    // which layer is named first.
    record.layerCollisionMatrix[3] &= ~(1u << 7);
    Physics2DSettings& settings = Make(false);
    ReadObjectBytes(settings, Bytes(record));
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(3, 7));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(7, 3)) << "row 7 still has bit 3";
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(3, 6));

    LogCapture log;
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(32, 0));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(0, -1));
    // Layers 32 and -1 are both answered with "not ignored", and each question logs the message
    // once.
    EXPECT_EQ(2u, log.CountOf("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"));
}

TEST_F(Physics2DSettingsTest, RowsAShortStoredMatrixLacksLetEveryLayerCollide)
{
    Physics2DSettingsRecord record;
    // Layers 0 to 2 get rows of zeros and rows 3 to 31 do not exist. Asking (3, 0) therefore finds
    // no row and answers "not ignored", even though row 0 is all zeros.
    record.layerCollisionMatrix.assign(3, 0u);
    Physics2DSettings& settings = Make(false);
    ReadObjectBytes(settings, Bytes(record));
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(2, 2));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(3, 0));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(31, 2));
    EXPECT_EQ(List(Bytes(record)), List(WriteObjectBytes(settings))) << "written back as it was stored";
}

// The settings as layout version 1 stored them: the query switches under their raycast names, the change
// switch under its older name.
class OldPhysics2DSettings final : public Object
{
public:
    explicit OldPhysics2DSettings(MemLabelIdentifier label) : Object(label) {}
    // Reports the type of the current class, so its data passes for an older form of the same
    // settings.
    const TypeRecord* GetType() const override { return &TypeOf::Physics2DSettings; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Physics2DSettings", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    // One body serves both the type tree and the written bytes, so the two cannot disagree about
    // the layout.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        // Each value differs from the current default, 20 against 8 and every switch reversed, so
        // a field the reader failed to match would keep its default and be noticed.
        int32_t iterations = 20;
        bool hitTriggers = false;
        bool startInColliders = false;
        bool deleteStopsCallbacks = true;
        transfer.Transfer(iterations, "m_VelocityIterations");
        transfer.Transfer(hitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(startInColliders, "m_RaycastsStartInColliders");
        transfer.Transfer(deleteStopsCallbacks, "m_DeleteStopsCallbacks");
        transfer.Align();
    }
};

TEST_F(Physics2DSettingsTest, OlderLayoutsFillTheRenamedFieldsAndLeaveTheMissingOnes)
{
    Physics2DSettings::InitializeClass();
    OldPhysics2DSettings old(kMemTest);
    // The reset matters here: position iterations, gravity and the matrix are absent from the old
    // layout and are expected to keep their defaults.
    Physics2DSettings& settings = Make();
    ASSERT_TRUE(SafeReadObject(old, settings));
    const Physics2DSettings::Values& values = settings.GetValues();
    EXPECT_EQ(20, values.velocityIterations);
    EXPECT_FALSE(values.queriesHitTriggers);
    EXPECT_FALSE(values.queriesStartInColliders);
    EXPECT_TRUE(values.changeStopsCallbacks);
    EXPECT_EQ(3, values.positionIterations);
    EXPECT_EQ(Vector2f(0.0f, -9.81f), values.gravity);
    EXPECT_EQ(32u, values.layerCollisionMatrix.size());
}

TEST_F(Physics2DSettingsTest, AStoredFormCutShortChangesNothingAndMarksTheSettingsDamaged)
{
    const dynamic_array<uint8_t> whole = Bytes(ChangedRecord());
    // The cuts fall near the start, further in, and four bytes before the end. Even the last one,
    // with nearly everything present, must change nothing.
    for (const size_t kept : {size_t(4), size_t(60), whole.size() - 4})
    {
        SCOPED_TRACE(kept);
        LogCapture log; // the reader reports the damage
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(whole.begin(), whole.begin() + kept);
        Physics2DSettings& stream = Make();
        ReadObjectBytes(stream, cut);
        EXPECT_TRUE(stream.IsStoredFormDamaged());
        // Compared with a freshly reset object, so values read before the cut must not remain: a
        // read takes effect whole or not at all.
        ExpectSameValues(Make().GetValues(), stream.GetValues());

        Physics2DSettings& stored = Make(false);
        ReadObjectBytes(stored, whole);
        // The same cut taken through the type tree. The tree comes from a whole object, so the
        // layout is complete and only the bytes run short.
        TypeTree tree(kMemTest);
        GenerateTypeTree(stored, tree, 0);
        Physics2DSettings& checked = Make();
        EXPECT_FALSE(SafeReadObjectBytes(tree, cut, checked));
        EXPECT_TRUE(checked.IsStoredFormDamaged());
        ExpectSameValues(Make().GetValues(), checked.GetValues());

        // A whole read afterwards is no longer damaged.
        ReadObjectBytes(stream, whole);
        EXPECT_FALSE(stream.IsStoredFormDamaged());
    }
}
} // namespace
