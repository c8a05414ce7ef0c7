/*
 * Checks the deferred light and probe rules, mostly through tables of inputs with the expected
 * result of each, chosen at the limits where a result changes. The pass and mark states are
 * compared field by field, against literal bit values rather than the named stencil bits, so a
 * changed bit layout shows up here. One test builds the sphere and pyramid meshes and checks by
 * geometry that they enclose the volumes they stand for. Another covers the format choice of the
 * reflections buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/DeferredLightRules.h"
#include "Runtime/Camera/RenderLoops/DeferredReflections.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tools/Serialize/MeshWriter.h"

TEST(DeferredLightRulesTest, TheFirstFourExcludedLayersTakeBitsThreeToZeroAndLaterOnesNone)
{
    // Left unset on purpose of the call below: BuildLayerStencilTable writes every field, so no
    // earlier state matters.
    LayerStencilTable table;
    // Layers 1, 3, 4, 8, 9 and 30 are excluded by some light.
    const uint32_t excluded = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 8) | (1u << 9) | (1u << 30);
    BuildLayerStencilTable(table, excluded);
    // The count goes on past the four layers that received a bit.
    EXPECT_EQ(6, table.count);
    EXPECT_EQ(3, table.stencilBit[1]);
    EXPECT_EQ(2, table.stencilBit[3]);
    EXPECT_EQ(1, table.stencilBit[4]);
    EXPECT_EQ(0, table.stencilBit[8]);
    EXPECT_EQ(-1, table.stencilBit[9]);
    EXPECT_EQ(-1, table.stencilBit[30]);
    // A layer no light excludes reads -1 just like the fifth excluded one, so -1 alone does not
    // tell the two apart.
    EXPECT_EQ(-1, table.stencilBit[0]);

    // A light leaving out layer 3 needs bit 2 clear; leaving out only the fifth excluded layer it needs nothing, so it
    // lights that layer anyway.
    EXPECT_EQ(1u << 2, LightLayerStencilMask(table, ~(1u << 3)));
    EXPECT_EQ(0u, LightLayerStencilMask(table, ~(1u << 9)));
    // Layers 1 and 8 hold bits 3 and 0, which gives 0x09; layer 30 holds none and adds nothing.
    EXPECT_EQ((1u << 3) | (1u << 0), LightLayerStencilMask(table, ~((1u << 1) | (1u << 8) | (1u << 30))));
    EXPECT_EQ(0u, LightLayerStencilMask(table, 0xFFFFFFFFu));

    // Rebuilding the same table must wipe the bits of the first build. The mask of 0 below
    // excludes every layer and so walks the whole loop; a bit left over would show in the result.
    BuildLayerStencilTable(table, 0);
    EXPECT_EQ(0, table.count);
    EXPECT_EQ(0u, LightLayerStencilMask(table, 0u)) << "no layer holds a bit";
}

TEST(DeferredLightRulesTest, ExcludedLayersAreWhatSomeNonZeroMaskLeavesOut)
{
    ActiveLights lights;
    EXPECT_EQ(0u, ExcludedLightLayers(lights)) << "no lights";
    // One block of shared data serves all three lights, as only their culling masks differ. The
    // test gives up its own reference with Release once the last light is appended.
    SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
    lights.Append(*data).cullingMask = ~(1u << 5);
    lights.Append(*data).cullingMask = 0; // a light of no layers excludes nothing here
    lights.Append(*data).cullingMask = ~(1u << 2);
    data->Release();
    // The two non-zero masks AND to 0xFFFFFFDB, whose complement is 0x24. Had the zero mask been
    // counted, the result would be all 32 layers.
    EXPECT_EQ((1u << 5) | (1u << 2), ExcludedLightLayers(lights));
}

TEST(DeferredLightRulesTest, PassModesFollowTheTypeTheBakeAndTheLightmappingMode)
{
    struct Case
    {
        int type, baked, mode, expected;
    };
    // The area light has no bake yet gives 2, as its type is tested first. A point light of index
    // 0 counts as baked, since only negative indices mean none, and the same light at -1 gives 0
    // although its lightmapping mode is 1.
    const Case cases[] = {
        {kLightArea, -1, 4, 2},       {kLightPoint, -1, 1, 0}, {kLightPoint, 0, 1, 1},
        {kLightDirectional, 3, 2, 2}, {kLightSpot, 1, 4, 2},   {kLightSpot, -1, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DeferredLightPassMode(c.type, c.baked, c.mode)) << c.type << " " << c.baked;
}

TEST(DeferredLightRulesTest, VolumesAreQuadsThroughBothPlanesAndFineSpheresAboveAQuarterOfTheView)
{
    struct Case
    {
        int type;
        bool nearPlane, farPlane;
        float height;
        LightVolumeShape expected;
    };
    // A height of exactly 0.25 stays coarse because the comparison is strict. Crossing one plane
    // keeps the sphere or pyramid, crossing both forces the quad whatever the height, and
    // directional and area lights are quads without crossing either.
    const Case cases[] = {
        {kLightPoint, false, false, 0.26f, LightVolumeShape::kFineSphere},
        {kLightPoint, false, false, 0.25f, LightVolumeShape::kCoarseSphere},
        {kLightPoint, true, false, 0.1f, LightVolumeShape::kCoarseSphere},
        {kLightPoint, true, true, 0.9f, LightVolumeShape::kQuad},
        {kLightSpot, false, true, 0.9f, LightVolumeShape::kPyramid},
        {kLightSpot, true, true, 0.9f, LightVolumeShape::kQuad},
        {kLightDirectional, false, false, 1.0f, LightVolumeShape::kQuad},
        {kLightArea, false, false, 0.5f, LightVolumeShape::kQuad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ChooseLightVolume(c.type, c.nearPlane, c.farPlane, c.height))
            << c.type << " " << c.nearPlane << c.farPlane << " " << c.height;
}

TEST(DeferredLightRulesTest, PassStencilNeedsAnObjectTheLayersAndForMixedLightsNoLightmap)
{
    // `pass0p` is the operation expected both when the test passes and when depth fails, as each
    // state uses one operation for all outcomes.
    struct Case
    {
        int type, mode, pass;
        uint8_t layers;
        bool nearPlane, farPlane;
        uint8_t read, write;
        int ref;
        uint8_t pass0p;
        int cull, func;
    };
    // In the marked point light's row the read mask is 0x80 | 0x01 | 0x10 = 0x91, while the
    // reference leaves the layer bit out: 128 + 16 = 144. The spot light through both planes keeps
    // back-face culling, because it is drawn as a quad and not from inside its volume.
    const Case cases[] = {
        // A directional light of mode 0 excluding the layer of bit 2.
        {kLightDirectional, 0, 0, 0x04, false, false, 0x84, 0xFF, 128, kStencilOpKeep, kCullBack, kFuncLEqual},
        // Mixed: needs bit 6 too.
        {kLightDirectional, 1, 0, 0, false, false, 0xC0, 0xFF, 192, kStencilOpKeep, kCullBack, kFuncLEqual},
        // Mode 2: the reference's bit 6 on the first pass only, never read.
        {kLightDirectional, 2, 0, 0, false, false, 0x80, 0xFF, 192, kStencilOpKeep, kCullBack, kFuncLEqual},
        {kLightDirectional, 2, 1, 0, false, false, 0x80, 0xFF, 128, kStencilOpKeep, kCullBack, kFuncLEqual},
        // A point light inside the view marks its volume and clears the mark behind it.
        {kLightPoint, 0, 0, 0x01, false, false, 0x91, 0x10, 144, kStencilOpZero, kCullBack, kFuncLEqual},
        // Through the near plane only: back faces, greater, no mark.
        {kLightPoint, 0, 0, 0, true, false, 0x80, 0xFF, 128, kStencilOpKeep, kCullFront, kFuncGreater},
        {kLightSpot, 0, 0, 0, true, true, 0x80, 0xFF, 128, kStencilOpKeep, kCullBack, kFuncLEqual},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " mode " << c.mode << " pass " << c.pass);
        const DeferredLightPassState s =
            MakeDeferredLightPassState(c.type, c.mode, c.pass, c.layers, c.nearPlane, c.farPlane);
        EXPECT_EQ(1, s.stencil.stencilEnable);
        EXPECT_EQ(c.read, s.stencil.readMask);
        EXPECT_EQ(c.write, s.stencil.writeMask);
        EXPECT_EQ(c.ref, s.stencilRef);
        EXPECT_EQ(kFuncEqual, s.stencil.stencilFuncFront);
        EXPECT_EQ(kFuncEqual, s.stencil.stencilFuncBack);
        // Front and back are set as pairs, so pass is sampled on the front and depth fail on the
        // back.
        EXPECT_EQ(c.pass0p, s.stencil.stencilPassOpFront);
        EXPECT_EQ(c.pass0p, s.stencil.stencilZFailOpBack);
        EXPECT_EQ(c.cull, s.raster.cullMode);
        EXPECT_EQ(c.func, s.depth.depthFunc);
        // Depth writes stay off in every row, so a light's own geometry never changes the scene
        // depth that later lights test against.
        EXPECT_EQ(0, s.depth.depthWrite);
    }
}

TEST(DeferredLightRulesTest, TheVolumeMarkInvertsBitFourBehindSurfacesOutsideExcludedLayers)
{
    // A compare value of 0 means no layer is excluded: the test becomes always, and the reference
    // is passed through unchanged.
    const VolumeMarkState all = MakeVolumeMarkState(0, 192);
    EXPECT_EQ(kFuncAlways, all.stencil.stencilFuncFront);
    EXPECT_EQ(192, all.stencilRef);
    EXPECT_EQ(0x10, all.stencil.writeMask);
    // The invert sits on depth fail alone. If passing fragments inverted too, a front face before
    // the surface would cancel the back face behind it, and surfaces inside the volume would end
    // unmarked.
    EXPECT_EQ(kStencilOpInvert, all.stencil.stencilZFailOpFront);
    EXPECT_EQ(kStencilOpKeep, all.stencil.stencilPassOpBack);
    EXPECT_EQ(kCullOff, all.raster.cullMode);
    const VolumeMarkState layered = MakeVolumeMarkState(0x04, 192);
    EXPECT_EQ(kFuncNotEqual, layered.stencil.stencilFuncBack);
    // The compare value is ORed into the reference: 0x04 | 192 = 196.
    EXPECT_EQ(196, layered.stencilRef);
}

// The light volumes drawn for point and spot lights hold what they stand for: every face of the two spheres lies
// outside the unit sphere, the pyramid's faces hold the unit cone (z from 0 to 1, radius z), and each face turns
// as the cube's do (its normal by the right-hand rule points out), so culling back faces leaves the near side.
TEST(DeferredLightRulesTest, TheLightVolumeMeshesHoldTheirUnitVolumesAndFaceOutward)
{
    struct Case
    {
        PrimitiveMeshKind kind;
        size_t triangles;
    };
    for (const Case c : {Case{PrimitiveMeshKind::Icosahedron, 20}, Case{PrimitiveMeshKind::Icosphere, 320},
                         Case{PrimitiveMeshKind::Pyramid, 6}})
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Mesh mesh(kMemTest);
        MakePrimitiveMesh(mesh, c.kind);
        // Sized beforehand, because GetVertices receives only a raw pointer and cannot grow the
        // vector.
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.GetVertices(positions.data());
        std::vector<uint32_t> indices;
        mesh.GetIndices(0, indices);
        // An assert rather than an expect: it ends the test here, before the loop below reads the
        // indices three at a time.
        ASSERT_EQ(c.triangles * 3, indices.size());
        const bool pyramid = c.kind == PrimitiveMeshKind::Pyramid;
        // A point strictly inside each volume, to tell outward from inward. The origin will not do
        // for the pyramid: it is the cone's tip, and for a face passing through it the dot product
        // below would be 0.
        const Vector3f inside = pyramid ? Vector3f(0.0f, 0.0f, 0.75f) : Vector3f::zero;
        for (size_t i = 0; i < indices.size(); i += 3)
        {
            const Vector3f& a = positions[indices[i]];
            const Vector3f& b = positions[indices[i + 1]];
            const Vector3f& d = positions[indices[i + 2]];
            // Unit length makes the dot products below plain distances, which the 1e-4 tolerances
            // rely on.
            const Vector3f n = Normalize(Cross(b - a, d - a));
            EXPECT_GT(Dot(n, (a + b + d) / 3.0f - inside), 0.0f) << "face " << i / 3 << " faces inward";
            if (!pyramid)
            {
                // The dot product of the normal with any corner is the distance of the face's
                // plane from the origin. At 1 or more the flat face stays outside the unit sphere,
                // whereas corners lying on the sphere would let the faces cut into it.
                EXPECT_GE(Dot(n, a), 1.0f - 1e-4f) << "face " << i / 3 << " cuts the unit sphere";
                continue;
            }
            // Steps of 0.3 up to 6.3 go round the full circle of about 6.283 radians. The rings at
            // three heights include the rim at z = 1, the cone's widest part.
            for (float z : {0.25f, 0.5f, 1.0f})
                for (float angle = 0.0f; angle < 6.3f; angle += 0.3f)
                {
                    const Vector3f p(z * std::cos(angle), z * std::sin(angle), z);
                    // The signed distance of the cone's point from the face's plane, positive
                    // outside. The tolerance lets the cone touch a face.
                    EXPECT_LE(Dot(n, p - a), 1e-4f) << "face " << i / 3 << " cuts the cone";
                }
        }
    }
}

TEST(DeferredLightRulesTest, AProbeBoxIsAQuadInsideMarkedOrPlainByItsSphereAgainstThePlanes)
{
    // Near 0.5, far 50: the near test is 1.001 × near >= depth − radius, the far one 0.999 × far <= depth + radius.
    struct Case
    {
        float depth;
        float radius;
        ProbeVolumeCase expected;
    };
    // Each limit is tried from both sides. At radius 9.49 the near side is 10 - 9.49 = 0.51, above
    // 0.5005, so the box is marked; at 4.94 the far side is 49.94, below 49.95. The last sphere
    // spans -6 to -4 and still counts as crossing the near plane, since only its nearer end is
    // compared.
    const Case cases[] = {
        {10.0f, 60.0f, ProbeVolumeCase::kQuad},   {10.0f, 9.4995f, ProbeVolumeCase::kInside}, // exactly at 1.001 × near
        {10.0f, 9.49f, ProbeVolumeCase::kMarked}, {45.0f, 4.95f, ProbeVolumeCase::kBeyond},   // exactly at 0.999 × far
        {45.0f, 4.94f, ProbeVolumeCase::kMarked}, {-5.0f, 1.0f, ProbeVolumeCase::kInside},    // behind the camera
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ClassifyProbeVolume(c.depth, c.radius, 0.5f, 50.0f)) << c.depth << " " << c.radius;
}

TEST(DeferredLightRulesTest, AProbesLitDrawTestsTheObjectBitAndAMarkedOneAlsoClearsItsMark)
{
    // Despite its name, `plain` holds the marked case: object bit 0x80 and mark bit 0x10 make 0x90
    // in both read mask and reference.
    const DeferredLightPassState plain = MakeProbePassState(ProbeVolumeCase::kMarked);
    EXPECT_EQ(0x90, plain.stencil.readMask);
    EXPECT_EQ(0x10, plain.stencil.writeMask);
    EXPECT_EQ(0x90, plain.stencilRef);
    EXPECT_EQ(kFuncEqual, plain.stencil.stencilFuncFront);
    EXPECT_EQ(kFuncEqual, plain.stencil.stencilFuncBack);
    for (uint8_t op :
         {plain.stencil.stencilPassOpFront, plain.stencil.stencilFailOpBack, plain.stencil.stencilZFailOpFront})
        EXPECT_EQ(kStencilOpZero, op);
    // Both unmarked cases test the object bit alone. Their full write mask has no effect, because
    // the operations are keep.
    for (ProbeVolumeCase unmarked : {ProbeVolumeCase::kInside, ProbeVolumeCase::kBeyond})
    {
        const DeferredLightPassState state = MakeProbePassState(unmarked);
        EXPECT_EQ(0x80, state.stencil.readMask);
        EXPECT_EQ(0xFF, state.stencil.writeMask);
        EXPECT_EQ(128, state.stencilRef);
        EXPECT_EQ(kStencilOpKeep, state.stencil.stencilPassOpFront);
    }
    // From inside the box its front faces may be cut away by the near plane, so the back faces are
    // drawn and pass where they lie behind the surface.
    const DeferredLightPassState inside = MakeProbePassState(ProbeVolumeCase::kInside);
    EXPECT_EQ(kCullFront, inside.raster.cullMode);
    EXPECT_EQ(kFuncGreater, inside.depth.depthFunc);
    EXPECT_EQ(0, inside.depth.depthWrite);
}

TEST(DeferredLightRulesTest, ProbesDrawByImportanceThenLargestFirstAndBlendAtLeastAThousandth)
{
    // Importance outranks size: the probe of importance 1 comes first although its extents are far
    // smaller. Size decides only in the equal pairs below.
    EXPECT_TRUE(ProbeDrawsBefore(1, 1.0f, 2, 100.0f));
    EXPECT_FALSE(ProbeDrawsBefore(2, 100.0f, 1, 1.0f));
    EXPECT_TRUE(ProbeDrawsBefore(1, 100.0f, 1, 1.0f));
    EXPECT_FALSE(ProbeDrawsBefore(1, 1.0f, 1, 100.0f));
    EXPECT_FALSE(ProbeDrawsBefore(1, 4.0f, 1, 4.0f)); // a strict order
    EXPECT_EQ(0.001f, ProbeShaderBlendDistance(0.0f));
    // A negative distance is raised to the minimum as well, not turned positive.
    EXPECT_EQ(0.001f, ProbeShaderBlendDistance(-2.0f));
    EXPECT_EQ(0.5f, ProbeShaderBlendDistance(0.5f));
}

TEST(DeferredLightRulesTest, TheReflectionsBufferIsHalfFloatForHighRangeThenTenBitThenEightBit)
{
    // The first two arguments count only together. With just one of them true, the third alone
    // picks between 8 and 0.
    EXPECT_EQ(2, DeferredReflectionsFormat(true, true, true));
    EXPECT_EQ(8, DeferredReflectionsFormat(true, false, true));
    EXPECT_EQ(8, DeferredReflectionsFormat(false, true, true));
    EXPECT_EQ(0, DeferredReflectionsFormat(false, true, false));
    EXPECT_EQ(0, DeferredReflectionsFormat(true, false, false));
}
