// The data tool's writers of particle systems and their renderers: what they store is what the components read,
// byte for byte what the components themselves write.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"
#include "Tools/Serialize/ParticleSystemRendererWriter.h"
#include "Tools/Serialize/ParticleSystemWriter.h"

namespace
{
using particletests::ParticleRendererTest;
using ParticleSystemWritersTest = ParticleRendererTest;

// The record goes out through the tool's writer and comes back through the component's own reader,
// so a field stored at the wrong offset or in the wrong order shows up as a wrong value in one of
// the checks below.
TEST_F(ParticleSystemWritersTest, AWrittenBurstOfBillboardsReadsBackIntoTheComponent)
{
    ParticleSystemRecord record;
    record.gameObject = {0, 7};
    record.lengthInSec = 2.0f;
    record.looping = false;
    record.worldSpace = true;
    record.startLifetime = 1.5f;
    record.startSpeed = 3.0f;
    record.startSize = 0.25f;
    record.startColor[0] = 1.0f;
    record.startColor[1] = 0.5f;
    record.startColor[2] = 0.0f;
    record.maxParticles = 64;
    record.rateOverTime = 0.0f;
    // Each burst is a time and a count. The checks below take the count from the first and the
    // time from the second, so both halves of the pair and the step from one burst to the next are
    // covered.
    record.bursts = {{0.0f, 40}, {0.5f, 8}};
    record.shapeType = 0;
    record.shapeRadius = 0.5f;
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.push_back(0xAB); // what the file held before stays
    WriteParticleSystem(record, bytes);
    ASSERT_EQ(bytes[0], 0xAB);

    dynamic_array<uint8_t> stored(kMemTest);
    // The marker byte is cut off because the component's reader expects its data to begin at the
    // first byte of the buffer.
    stored.assign(bytes.begin() + 1, bytes.end());
    // The owner reference leads: file 0, path 7.
    EXPECT_EQ(stored[0], 0);
    // The file identifier takes the first four bytes, so the path starts at byte 4 with its lowest
    // byte first.
    EXPECT_EQ(stored[4], 7);
    stored[4] = 0; // read without the file, the reference would name path 7 of nothing
    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, stored);
    EXPECT_EQ(read.GetSettings().lengthInSec, 2.0f);
    EXPECT_FALSE(read.GetSettings().looping);
    EXPECT_EQ(read.GetSettings().moveWithTransform, kParticleWorldSpace);
    EXPECT_EQ(read.GetInitialModule().startLifetime.scalar, 1.5f);
    EXPECT_EQ(read.GetInitialModule().startSpeed.scalar, 3.0f);
    EXPECT_EQ(read.GetInitialModule().startSize.scalar, 0.25f);
    // Half green is 0.5 * 255 = 127.5, stored rounded up to 128. The record sets no alpha here, so
    // 255 also checks that its default is opaque.
    EXPECT_EQ(read.GetInitialModule().startColor.maxColor, ColorRGBA32(255, 128, 0, 255));
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 64);
    EXPECT_EQ(read.GetEmissionModule().rateOverTime.scalar, 0.0f);
    EXPECT_EQ(read.GetEmissionModule().burstCountInUse, 2);
    EXPECT_EQ(read.GetEmissionModule().burstCount[0], 40);
    EXPECT_EQ(read.GetEmissionModule().burstTime[1], 0.5f);
    EXPECT_EQ(read.GetShapeModule().type, 0);
    EXPECT_EQ(read.GetShapeModule().radius, 0.5f);
}

// Sets up a component and a record with the same values by separate routes and compares the two
// byte streams, so a missing, extra or misplaced field fails even if a reader would tolerate it.
TEST_F(ParticleSystemWritersTest, TheRendererWriterStoresWhatTheRendererItselfWrites)
{
    ParticleSystemRenderer& renderer = MakeRenderedSystem(0);
    renderer.SetMaterialCount(2);
    ParticleRendererSettings& settings = renderer.GetSettings();
    // The record below names no render mode, so the streams match only if the writer stores
    // billboard mode when nothing is said.
    settings.renderMode = kParticleRenderBillboard;
    settings.sortMode = kParticleSortDistance;
    settings.maxParticleSize = 0.25f;
    settings.normalDirection = 0.5f;
    settings.renderAlignment = kParticleAlignFacing;
    settings.pivot = Vector3f(0.0f, 0.5f, 0.0f);

    ParticleSystemRendererRecord record;
    // Without a file a reference is stored as the instance identifier.
    record.renderer.gameObject = {renderer.GetGameObject().GetInstanceID(), 0};
    // Two empty references stand for the two material slots made above; the number of slots is
    // part of the stream, so it has to agree as well.
    record.renderer.materials.resize_initialized(2, SerializedReference());
    // These two are copied from the live renderer, so the comparison does not depend on what its
    // defaults are.
    record.renderer.lightProbeUsage = static_cast<uint8_t>(renderer.GetLightProbeUsage());
    record.renderer.motionVectors = static_cast<uint8_t>(renderer.GetMotionVectors());
    record.sortMode = kParticleSortDistance;
    record.maxParticleSize = 0.25f;
    record.normalDirection = 0.5f;
    record.renderAlignment = kParticleAlignFacing;
    record.pivot[1] = 0.5f;
    dynamic_array<uint8_t> written(kMemTest);
    WriteParticleSystemRenderer(record, false, written);
    const dynamic_array<uint8_t> expected = WriteObjectBytes(renderer);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
              std::vector<uint8_t>(expected.begin(), expected.end()));
}
} // namespace

namespace
{
// A mesh shape's mesh reference is stored in the shape module's mesh slot, and nowhere else.
TEST_F(ParticleSystemWritersTest, AMeshShapeRecordStoresItsMeshReferenceInTheMeshSlot)
{
    // 0x12345 needs more than 16 bits: a writer that cut it short would store 0x2345. The small 77
    // covers an identifier that fits in one byte.
    for (const int32_t meshID : {0x12345, 77})
    {
        ParticleSystemRecord record;
        record.shapeType = ShapeModule::kMeshShape;
        record.shapePlacement = kMeshPlacementEdge;
        record.shapeMesh = {meshID, 0};
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteParticleSystem(record, bytes);
        ParticleSystem& read = MakeDetachedSystem();
        // The buffer held nothing before the write, so it can be read from its first byte without
        // cutting anything off.
        ReadObjectBytes(read, bytes);
        const ShapeModule& shape = read.GetShapeModule();
        EXPECT_EQ(shape.type, ShapeModule::kMeshShape);
        EXPECT_EQ(shape.placementMode, kMeshPlacementEdge);
        // Read without file identifiers, the stored file identifier is the instance identifier.
        EXPECT_EQ(shape.mesh.GetInstanceID(), meshID);
        // A reference written to a neighbouring slot, or to several, would leave an identifier in
        // one of these two.
        EXPECT_EQ(shape.meshRenderer.GetInstanceID(), 0);
        EXPECT_EQ(shape.skinnedMeshRenderer.GetInstanceID(), 0);
    }
}
} // namespace
