// Module nodes of older versions read through the checked reader: the plain gravity factor, the one
// typed emission rate, bursts without maximum counts and the on-off random direction.
#include <gtest/gtest.h>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
// The three module nodes as an older version wrote them; a field marked absent is not written.
struct ParticleOldModules
{
    // The defaults let a test lower just the version it is about and leave the other nodes as they
    // are.
    int32_t systemVersion = 5;
    int32_t initialVersion = 3;
    // Tells a field that was never written from a stored gravity of 0; when false, the node has no
    // gravityModifier at all.
    bool hasGravity = true;
    float gravity = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t emissionVersion = 3;
    // When false, m_Type is left out, and the rate has to be read without knowing its kind.
    bool hasType = false;
    // In the cases below, 1 is a rate by distance and 0 a rate over time.
    int32_t rateType = 0;
    float rate = 0.0f;
    int32_t count = 30;
    int32_t shapeVersion = 3;
    int32_t randomDirection = -1; // -1 absent, else the stored bool
};

// One node of the three, named as the module it stands for.
#define VANTO_OLD_PARTICLE_NODE(Class, Name)                                                                           \
    struct Class                                                                                                       \
    {                                                                                                                  \
        static const char* GetTypeString() { return Name; }                                                            \
        const ParticleOldModules* modules = nullptr;                                                                   \
        template <class TransferFunction> void Transfer(TransferFunction& transfer);                                   \
    }
// The three structs differ in their type string and in their Transfer, which is declared by the
// macro and defined for each one below.
VANTO_OLD_PARTICLE_NODE(ParticleOldInitialNode, "InitialModule");
VANTO_OLD_PARTICLE_NODE(ParticleOldEmissionNode, "EmissionModule");
VANTO_OLD_PARTICLE_NODE(ParticleOldShapeNode, "ShapeModule");
#undef VANTO_OLD_PARTICLE_NODE

template <class TransferFunction> void ParticleOldInitialNode::Transfer(TransferFunction& transfer)
{
    // Works on a copy, because transfer functions take their fields by non-const reference while
    // the node points to const data. The values a test has set stay as they are.
    ParticleOldModules stored = *modules;
    transfer.SetVersion(stored.initialVersion);
    bool enabled = true;
    transfer.Transfer(enabled, "enabled");
    // The one-byte bool is padded here, so that the next field starts on an aligned offset.
    transfer.Align();
    // Only version 1 and below write this field. A later initialVersion leaves it out even when
    // the test has set a value.
    if (stored.initialVersion <= 1)
        transfer.Transfer(stored.inheritVelocity, "inheritVelocity");
    if (stored.hasGravity)
        transfer.Transfer(stored.gravity, "gravityModifier");
}

template <class TransferFunction> void ParticleOldEmissionNode::Transfer(TransferFunction& transfer)
{
    ParticleOldModules stored = *modules;
    transfer.SetVersion(stored.emissionVersion);
    bool enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    if (stored.hasType)
        transfer.Transfer(stored.rateType, "m_Type");
    // The rate is a whole curve structure with a constant in it, not a bare float, and it has the
    // single name "rate" whichever kind m_Type says it is.
    MinMaxCurve rate;
    rate.SetConstant(stored.rate);
    transfer.Transfer(rate, "rate");
    // One burst is described by its count and by a burst total of 1. No maximum count is written,
    // so the reader has to supply one.
    transfer.Transfer(stored.count, "cnt0");
    int32_t burstCount = 1;
    transfer.Transfer(burstCount, "m_BurstCount");
}

template <class TransferFunction> void ParticleOldShapeNode::Transfer(TransferFunction& transfer)
{
    ParticleOldModules stored = *modules;
    transfer.SetVersion(stored.shapeVersion);
    bool enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    // At -1 both the field and its padding are left out, and the node ends after the enabled flag.
    if (stored.randomDirection >= 0)
    {
        bool randomDirection = stored.randomDirection != 0;
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }
}

// Stands in for a stored system: its fields are written in the old layout, then read into a real
// ParticleSystem.
class ParticleOldModuleSystem final : public Vanto::Component
{
public:
    explicit ParticleOldModuleSystem(MemLabelIdentifier label) : Vanto::Component(label) {}
    // Reports the type record of the real system, so that the data is taken for a
    // ParticleSystem's.
    const TypeRecord* GetType() const override { return &TypeOf::ParticleSystem; }
    ParticleOldModules stored{};
    VANTO_DECLARE_TRANSFERS;
};

// Writes the component's fields, then the three modules in the order in which the real system has
// them: initial, shape, emission. The nodes point into stored and live only for this call.
template <class TransferFunction> void ParticleOldModuleSystem::Transfer(TransferFunction& transfer)
{
    Vanto::Component::Transfer(transfer);
    transfer.SetVersion(stored.systemVersion);
    ParticleOldInitialNode initial{&stored};
    ParticleOldEmissionNode emission{&stored};
    ParticleOldShapeNode shape{&stored};
    transfer.Transfer(initial, "InitialModule");
    transfer.Transfer(shape, "ShapeModule");
    transfer.Transfer(emission, "EmissionModule");
}
} // namespace

// Each override forwards to the one Transfer template, so the field list exists once and the bytes
// cannot drift from the type tree. They stand after the node templates that the instantiations
// need.
void ParticleOldModuleSystem::TransferWrite(StreamWriter& transfer)
{
    Transfer(transfer);
}
void ParticleOldModuleSystem::TransferRead(StreamReader& transfer)
{
    Transfer(transfer);
}
void ParticleOldModuleSystem::TransferRemap(ReferenceRemapper& transfer)
{
    Transfer(transfer);
}
void ParticleOldModuleSystem::TransferSwappedRead(SwappedStreamReader& transfer)
{
    Transfer(transfer);
}
void ParticleOldModuleSystem::TransferSafeRead(TypeTreeSafeReader& transfer)
{
    Transfer(transfer);
}
// The tree needs a root node around the fields. Begin and end have to stay paired, or the fields
// would not become children of "Base".
void ParticleOldModuleSystem::TransferTypeTree(TypeTreeGenerator& transfer)
{
    transfer.BeginTransfer("Base", "ParticleSystem", this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
// Settings of data that still named the simulation speed "speed".
class ParticleSpeedNamedSystem final : public Vanto::Component
{
public:
    explicit ParticleSpeedNamedSystem(MemLabelIdentifier label) : Vanto::Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::ParticleSystem; }
    float speed = 1.0f;
    VANTO_DECLARE_TRANSFERS;
};

// Apart from the component's fields it writes a length and the speed only; every module node and
// every other setting is missing from the data.
template <class TransferFunction> void ParticleSpeedNamedSystem::Transfer(TransferFunction& transfer)
{
    Vanto::Component::Transfer(transfer);
    // The same version that a current system writes, so the field's name, and not an old version
    // number, has to lead the reader to the simulation speed.
    transfer.SetVersion(5);
    float length = 5.0f;
    transfer.Transfer(length, "lengthInSec");
    transfer.Transfer(speed, "speed");
}
} // namespace

void ParticleSpeedNamedSystem::TransferWrite(StreamWriter& transfer)
{
    Transfer(transfer);
}
void ParticleSpeedNamedSystem::TransferRead(StreamReader& transfer)
{
    Transfer(transfer);
}
void ParticleSpeedNamedSystem::TransferRemap(ReferenceRemapper& transfer)
{
    Transfer(transfer);
}
void ParticleSpeedNamedSystem::TransferSwappedRead(SwappedStreamReader& transfer)
{
    Transfer(transfer);
}
void ParticleSpeedNamedSystem::TransferSafeRead(TypeTreeSafeReader& transfer)
{
    Transfer(transfer);
}
void ParticleSpeedNamedSystem::TransferTypeTree(TypeTreeGenerator& transfer)
{
    transfer.BeginTransfer("Base", "ParticleSystem", this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
using particletests::ParticleWorldTest;
using ParticleModuleConversionTest = ParticleWorldTest;

// The alias above names a suite of its own for this file while using the shared particle fixture
// unchanged.
TEST_F(ParticleModuleConversionTest, APlainGravityFactorBecomesAConstantCurveAndNoneGivesNoGravity)
{
    struct Case
    {
        int32_t version;
        bool hasGravity;
        float gravity;
        float expected;
    };
    // Two cases store a factor, one for each old version, and the third stores none, which has to
    // read as a constant 0.
    for (const Case& c : {Case{2, true, 0.5f, 0.5f}, Case{1, true, -2.0f, -2.0f}, Case{2, false, 0.0f, 0.0f}})
    {
        ParticleOldModuleSystem stored(kMemTest);
        stored.stored.initialVersion = c.version;
        stored.stored.hasGravity = c.hasGravity;
        stored.stored.gravity = c.gravity;
        stored.stored.inheritVelocity = 1.5f;
        ParticleSystem& read = MakeDetachedSystem();
        // Starts from a curve state and a scalar of 9, so a reader that leaves the modifier alone
        // fails, above all in the case without a stored factor.
        read.GetInitialModule().gravityModifier.minMaxState = kMinMaxCurveCurve;
        read.GetInitialModule().gravityModifier.scalar = 9.0f;
        ASSERT_TRUE(SafeReadObject(stored, read));
        const MinMaxCurve& modifier = read.GetInitialModule().gravityModifier;
        EXPECT_EQ(modifier.minMaxState, kMinMaxCurveConstant) << c.version;
        EXPECT_EQ(modifier.scalar, c.expected) << c.version;
        // The value 1.5 is set in each case but written only by version 1, so version 2 has to
        // read 0.
        EXPECT_EQ(read.GetInitialModule().inheritVelocity, c.version <= 1 ? 1.5f : 0.0f) << c.version;
    }
}

TEST_F(ParticleModuleConversionTest, OneTypedRateReadsIntoTheRateItsTypeNames)
{
    struct Case
    {
        int32_t version;
        bool hasType;
        int32_t type;
        float overTime;
        float overDistance;
        int32_t bursts;
        int32_t countMax;
    };
    // The stored rate is 6 and the stored count 12 in each case. With type 1 the 6 goes to the
    // distance rate, while type 0 or no type at all sends it to the rate over time.
    const Case cases[] = {
        {2, true, 1, 0.0f, 6.0f, 0, 30}, // by distance: no bursts
        {2, true, 0, 6.0f, 0.0f, 1, 30},
        {2, false, 0, 6.0f, 0.0f, 1, 30},
        {1, false, 0, 6.0f, 0.0f, 1, 12}, // before maximum counts: the count is also the maximum
    };
    for (const Case& c : cases)
    {
        ParticleOldModuleSystem stored(kMemTest);
        stored.stored.emissionVersion = c.version;
        stored.stored.hasType = c.hasType;
        stored.stored.rateType = c.type;
        stored.stored.rate = 6.0f;
        stored.stored.count = 12;
        ParticleSystem& read = MakeDetachedSystem();
        // A distance rate of 3 is already there, so the cases that fill the rate over time also
        // prove that the other rate is reset to 0.
        read.GetEmissionModule().rateOverDistance.SetConstant(3.0f);
        ASSERT_TRUE(SafeReadObject(stored, read));
        const EmissionModule& emission = read.GetEmissionModule();
        EXPECT_EQ(emission.rateOverTime.scalar, c.overTime) << c.version << " " << c.type;
        EXPECT_EQ(emission.rateOverDistance.scalar, c.overDistance) << c.version << " " << c.type;
        EXPECT_EQ(emission.burstCountInUse, c.bursts) << c.version << " " << c.type;
        // The count is read even in the by-distance case, where no burst is in use.
        EXPECT_EQ(emission.burstCount[0], 12);
        // No case writes a maximum. Version 2 has to give 30, whereas version 1 takes the stored
        // count of 12.
        EXPECT_EQ(emission.burstCountMax[0], c.countMax) << c.version;
    }
}

TEST_F(ParticleModuleConversionTest, TheOnOffRandomDirectionBecomesAnAmount)
{
    // The stored values stand for on, off and absent, and an absent field has to read as fully on.
    // The first element names std::pair to fix the element type; the other braces convert to it.
    for (const auto& [stored, expected] : {std::pair{1, 1.0f}, {0, 0.0f}, {-1, 1.0f}})
    {
        ParticleOldModuleSystem old(kMemTest);
        old.stored.shapeVersion = 2;
        old.stored.randomDirection = stored;
        ParticleSystem& read = MakeDetachedSystem();
        // 0.5 is neither of the possible results, so an amount the reader did not touch would
        // show.
        read.GetShapeModule().randomDirectionAmount = 0.5f;
        ASSERT_TRUE(SafeReadObject(old, read));
        EXPECT_EQ(read.GetShapeModule().randomDirectionAmount, expected) << stored;
    }
}
TEST_F(ParticleModuleConversionTest, TheFirstVersionsInheritedVelocityEnablesTheInheritVelocityModule)
{
    for (const auto& [inherited, enabled] : {std::pair{0.5f, true}, {0.0f, false}})
    {
        ParticleOldModuleSystem stored(kMemTest);
        // Both versions have to be 1: the initial version makes the node write the value, and the
        // system version makes the reader carry it over to the other module.
        stored.stored.systemVersion = 1;
        stored.stored.initialVersion = 1;
        stored.stored.inheritVelocity = inherited;
        ParticleSystem& read = MakeDetachedSystem();
        // Marks the module's curve beforehand. With 0.5 it has to become a constant 0.5, and with
        // 0 this state has to survive.
        read.GetInheritVelocityModule().curve.minMaxState = kMinMaxCurveCurve;
        ASSERT_TRUE(SafeReadObject(stored, read));
        const InheritVelocityModule& module = read.GetInheritVelocityModule();
        EXPECT_EQ(module.enabled, enabled) << inherited;
        EXPECT_EQ(module.mode, 0) << inherited;
        if (enabled)
        {
            EXPECT_EQ(module.curve.minMaxState, kMinMaxCurveConstant);
            EXPECT_EQ(module.curve.scalar, inherited);
        }
        else
            EXPECT_EQ(module.curve.minMaxState, kMinMaxCurveCurve) << "the module stays as it was";
    }

    // A later system version carries its own inherit-velocity module: the initial module's value is not
    // taken over.
    ParticleOldModuleSystem later(kMemTest);
    // The initial node is still at version 1 and does store 0.5, so only the system version keeps
    // the module from being enabled.
    later.stored.systemVersion = 2;
    later.stored.initialVersion = 1;
    later.stored.inheritVelocity = 0.5f;
    ParticleSystem& read = MakeDetachedSystem();
    ASSERT_TRUE(SafeReadObject(later, read));
    EXPECT_FALSE(read.GetInheritVelocityModule().enabled);
}

TEST_F(ParticleModuleConversionTest, AFieldNamedSpeedFillsTheSimulationSpeed)
{
    ParticleSpeedNamedSystem stored(kMemTest);
    // Differs from the member's initial value of 1, so a speed that was not read would be noticed.
    stored.speed = 2.5f;
    ParticleSystem& read = MakeDetachedSystem();
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_EQ(read.GetSettings().simulationSpeed, 2.5f);
    EXPECT_TRUE(read.GetPlayState().needsFullSimulation);
}

TEST_F(ParticleModuleConversionTest, AMissingModuleNodeLeavesTheModuleAsItWas)
{
    // The stored data has the initial, shape and emission nodes only.
    ParticleOldModuleSystem stored(kMemTest);
    ParticleSystem& read = MakeDetachedSystem();
    // Switched on before the read: with no node for either module, nothing in the data may switch
    // them off again.
    read.GetNoiseModule().enabled = true;
    read.GetTrailModule().enabled = true;
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_TRUE(read.GetNoiseModule().enabled);
    EXPECT_TRUE(read.GetTrailModule().enabled);
    // The collision module was not touched by the test, so it shows that a missing node does not
    // enable a module either.
    EXPECT_FALSE(read.GetCollisionModule().enabled);
    // A read marks the system for full simulation, and works out whether it could run in closed form.
    EXPECT_TRUE(read.GetPlayState().needsFullSimulation);
    EXPECT_FALSE(read.GetPlayState().proceduralCapable) << "an enabled noise or trail module forbids it";
}
} // namespace
