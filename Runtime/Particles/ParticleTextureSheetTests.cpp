// Texture-sheet animation: each particle's place on the sheet from its start frame, the frame over its age and the
// cycle count, in whole-sheet and single-row modes, and the settings a read brings into range.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;
using ParticleTextureSheetTest = ParticleWorldTest;

// The sheet places of the store's particles.
std::vector<float> SheetPlaces(const UVModule& module, const ParticleStore& store)
{
    // The module fills whole groups, so the buffer is rounded up to make room for the last one
    // even when the particles only fill part of it.
    std::vector<float> frames(RoundUpToGroup(store.GetCount()));
    module.Evaluate(store, frames.data());
    // The padding places belong to no particle and would spoil checks on the last element or on
    // all places, so they are dropped.
    frames.resize(store.GetCount());
    return frames;
}

// A system with n particles of seeds 1 .. n, all at `age` percent.
ParticleSystem& SheetSystem(ParticleSystem& system, size_t n, float age)
{
    // The particles live 4 seconds, but tests set ages directly as percentages of life, so 100 is
    // the end whatever the lifetime.
    AddParticles(system, n, 4.0f, age);
    return system;
}

// Turns the sheet on with the given tile counts and leaves all other settings as they were. The
// reference points into the system, so later changes through it affect the next evaluation.
UVModule& Sheet(ParticleSystem& system, int32_t tilesX, int32_t tilesY)
{
    UVModule& module = system.GetUVModule();
    module.enabled = true;
    module.tilesX = tilesX;
    module.tilesY = tilesY;
    return module;
}

TEST_F(ParticleTextureSheetTest, AResetSheetRunsFromTheFirstTileAtBirthToTheLastAtTheEnd)
{
    ParticleSystem& system = SheetSystem(MakeDetachedSystem(), 8, 0.0f);
    const UVModule& module = Sheet(system, 4, 4);
    ParticleStore& store = system.GetStore();
    // Eight particles are spread evenly over one life: particle 0 is at 0 percent and particle 7
    // at 100 * 7 / 7 = 100.
    for (size_t i = 0; i < store.GetCount(); ++i)
        store.age[i] = 100.0f * float(i) / 7.0f;
    const std::vector<float> places = SheetPlaces(module, store);
    EXPECT_EQ(places.front(), 0.0f);
    // The end of life stops just short of 1, since 0.9999 * 16 = 15.998 still names tile 15, while
    // a full 1 would name tile 16, which does not exist.
    EXPECT_NEAR(places.back(), 0.9999f, 1e-6f);
    EXPECT_EQ(int(places.back() * 16.0f), 15) << "the last tile, not back to the first";
    // Strictly rising places show that the result is a continuous position and is not rounded to
    // whole tiles.
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_GT(places[i], places[i - 1]) << i;
}

// Two routes set the same fields: CheckConsistency brings them into range, while a property
// binding stores the number as given. The first half checks the limits, the second that a binding
// passes them by.
TEST_F(ParticleTextureSheetTest, ReadSettingsComeIntoRangeButBoundValuesStayAsWritten)
{
    const struct
    {
        // Cycles come out whole and at least 1: 2.7 becomes 2, while 0, -3 and a value that is not
        // a number become 1. 1e20 stays as it is, although it is far too large for an integer.
        float cycles;
        int32_t tilesY;
        // The row is held to the rows that exist after tilesY itself has been corrected: with
        // tilesY 0 raised to 1, row 5 becomes 0, and row 7 of 3 rows becomes 2.
        int32_t rowIndex;
        // The scalar is held to 0 through 0.9999, so 1.5 ends on the last tile instead of one past
        // it, and a value that is not a number becomes 0.
        float frameScalar;
        float expectedCycles;
        int32_t expectedTilesY;
        int32_t expectedRow;
        float expectedFrame;
    } cases[] = {
        {2.7f, 4, 2, 0.5f, 2.0f, 4, 2, 0.5f},   {0.0f, 4, 3, 1.5f, 1.0f, 4, 3, 0.9999f},
        {-3.0f, 0, 5, -0.5f, 1.0f, 1, 0, 0.0f}, {1e20f, 2, -1, 0.25f, 1e20f, 2, 0, 0.25f},
        {NAN, 3, 7, NAN, 1.0f, 3, 2, 0.0f},
    };
    for (const auto& c : cases)
    {
        UVModule module;
        module.cycles = c.cycles;
        module.tilesY = c.tilesY;
        module.rowIndex = c.rowIndex;
        module.frameOverTime.scalar = c.frameScalar;
        module.CheckConsistency();
        EXPECT_EQ(module.cycles, c.expectedCycles) << c.cycles;
        EXPECT_EQ(module.tilesY, c.expectedTilesY) << c.tilesY;
        EXPECT_EQ(module.rowIndex, c.expectedRow) << c.rowIndex;
        EXPECT_EQ(module.frameOverTime.scalar, c.expectedFrame) << c.frameScalar;
    }

    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    // A bound property is found by the CRC of its full dotted name. The entry holds the binding
    // object and the index that object uses to pick the field.
    const PropertyBindingEntry* entry = binding.Find(CRC32OfText("UVModule.frameOverTime.scalar"));
    ASSERT_NE(entry, nullptr);
    // 1.5 is outside the range that CheckConsistency allows, so getting it back unchanged shows
    // that no clamping took place.
    entry->bindings->SetFloatValue(system, entry->index, 1.5f);
    EXPECT_EQ(system.GetUVModule().frameOverTime.scalar, 1.5f);
    EXPECT_EQ(entry->bindings->GetFloatValue(system, entry->index), 1.5f);
    EXPECT_TRUE(system.GetUVModule().frameOverTime.isOptimized) << "prepared again with the new scalar";
}

// Every mode and curve form keeps the place inside the sheet, including ages past the end of life and random curves
// well outside [0, 1].
TEST_F(ParticleTextureSheetTest, PlacesStayInsideTheSheetForEveryModeAndCurve)
{
    ParticleSystem& system = SheetSystem(MakeDetachedSystem(), 400, 0.0f);
    ParticleStore& store = system.GetStore();
    // The remainder runs from 0 to 100, so ages run from 0 to 100 * 1.01 = 101 percent, a little
    // past the end of life.
    for (size_t i = 0; i < store.GetCount(); ++i)
        store.age[i] = float(i % 101) * 1.01f;
    UVModule& module = Sheet(system, 3, 5);
    // A tall sheet: the random row's product may round up to the row count.
    for (const int32_t tilesY : {5, 4095})
        for (const int32_t state :
             {kMinMaxCurveConstant, kMinMaxCurveCurve, kMinMaxCurveTwoCurves, kMinMaxCurveTwoConstants})
            for (const int32_t type : {int32_t(UVModule::kWholeSheet), int32_t(UVModule::kSingleRow)})
                for (const bool prepared : {true, false})
                {
                    module.tilesY = tilesY;
                    module.animationType = type;
                    // Three cycles of a frame near 1 on top of a start at 0.7 run well past one
                    // whole sheet, so the places stay below 1 only if they wrap.
                    module.cycles = 3.0f;
                    module.frameOverTime.minMaxState = static_cast<MinMaxCurveState>(state);
                    module.frameOverTime.scalar = 0.9999f;
                    // The curves are prepared after their mode and scalar change, since
                    // preparation works from the values present at the time.
                    module.frameOverTime.PrepareCurves();
                    module.startFrame.minMaxState = static_cast<MinMaxCurveState>(state);
                    module.startFrame.scalar = 0.7f;
                    module.startFrame.PrepareCurves();
                    // Setting the flag by hand sends the same curves through both the prepared and
                    // the general evaluation, whatever PrepareCurves decided.
                    module.frameOverTime.isOptimized = module.startFrame.isOptimized = prepared;
                    for (const float place : SheetPlaces(module, store))
                    {
                        // ASSERT ends the test at the first bad place; there are 2 * 4 * 2 * 2 =
                        // 32 combinations of 400 particles each, too many to report one by one.
                        ASSERT_GE(place, 0.0f) << state << " " << type << " " << prepared;
                        ASSERT_LT(place, 1.0f) << state << " " << type << " " << prepared;
                    }
                }
}

// Bound values are not clamped: a frame a hair below 0 wraps to the last place, not to 1 (past the last tile), and a
// frame that is not a number (or infinite) is the first place rather than no place at all.
TEST_F(ParticleTextureSheetTest, ABoundFrameBelowZeroOrNotANumberStillNamesATile)
{
    ParticleSystem& system = SheetSystem(MakeSystem(), 4, 0.0f);
    UVModule& module = Sheet(system, 4, 4);
    const ParticleSystemPropertyBinding binding;
    const PropertyBindingEntry* entry = binding.Find(CRC32OfText("UVModule.frameOverTime.scalar"));
    ASSERT_NE(entry, nullptr);
    // With the start frame at 0, the place comes from the bound frame alone.
    module.startFrame.SetConstant(0.0f);
    // Floats just below 1 are about 6e-8 apart, so 1 - 1e-9 rounds to exactly 1 and a plain wrap
    // would leave the sheet. 1e30 is so large that a float holds no fraction of it.
    for (const float written : {-1e-9f, -1e-30f, NAN, INFINITY, -INFINITY, 1e30f})
    {
        entry->bindings->SetFloatValue(system, entry->index, written);
        // One particle stands at the end of its life while the others stay at birth, so each
        // written value is tried at both ends of the curve.
        system.GetStore().age[0] = 100.0f;
        for (const float place : SheetPlaces(module, system.GetStore()))
        {
            // A place that is not a number fails this comparison too, so the pair of checks also
            // rules out such a result.
            ASSERT_GE(place, 0.0f) << written;
            ASSERT_LT(place, 1.0f) << written;
        }
    }
    entry->bindings->SetFloatValue(system, entry->index, -1e-9f);
    EXPECT_EQ(int(SheetPlaces(module, system.GetStore())[0] * 16.0f), 15) << "a hair below the first tile is the last";
}

// In single-row mode the place still counts over the whole sheet, so row 2 of 4 covers 2/4 up to,
// but not including, 3/4.
TEST_F(ParticleTextureSheetTest, ASingleRowKeepsItsPlaceInsideTheRow)
{
    ParticleSystem& system = SheetSystem(MakeDetachedSystem(), 200, 0.0f);
    ParticleStore& store = system.GetStore();
    UVModule& module = Sheet(system, 4, 4);
    module.animationType = UVModule::kSingleRow;
    // The fixed row index is only what decides the row while random rows are off.
    module.randomRow = false;
    module.rowIndex = 2;
    // 99.9 percent is close to the row's end, where an animation that ran on would spill into row
    // 3 at 0.75.
    for (const float age : {0.0f, 30.0f, 99.9f})
    {
        std::fill(store.age.begin(), store.age.end(), age);
        for (const float place : SheetPlaces(module, store))
        {
            EXPECT_GE(place, 0.5f) << age;
            EXPECT_LT(place, 0.75f) << age;
        }
    }

    // A random row stays the particle's for its life; the seeds spread over every row.
    module.randomRow = true;
    std::fill(store.age.begin(), store.age.end(), 0.0f);
    const std::vector<float> born = SheetPlaces(module, store);
    // Only the age changes between the two evaluations, so a row that differed would have to
    // depend on age and not on the seed.
    std::fill(store.age.begin(), store.age.end(), 80.0f);
    const std::vector<float> old = SheetPlaces(module, store);
    std::set<int> rows;
    for (size_t i = 0; i < born.size(); ++i)
    {
        // Each of the four rows takes a quarter of the sheet, so a place of 0.6 gives 2.4, which
        // is row 2.
        const int row = int(born[i] * 4.0f);
        EXPECT_EQ(int(old[i] * 4.0f), row) << i;
        rows.insert(row);
    }
    // An exact set comparison rejects a missing row as well as a row 4 past the sheet. The seeds
    // are fixed, so the outcome does not vary between runs.
    EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3}));
}

// Thirteen particles leave the last evaluation group partly filled, so the tail of the store is
// checked along with the full groups.
TEST_F(ParticleTextureSheetTest, TwoConstantCurvesPutEveryParticleOnOnePlaceForLife)
{
    ParticleSystem& system = SheetSystem(MakeDetachedSystem(), 13, 0.0f);
    ParticleStore& store = system.GetStore();
    UVModule& module = Sheet(system, 4, 4);
    module.startFrame.SetConstant(0.25f);
    module.frameOverTime.SetConstant(0.0f);
    for (const float age : {0.0f, 50.0f, 100.0f})
    {
        // With both curves constant, age must have no influence, not even at 100 percent. 0.25 is
        // exact in a float, so plain equality holds.
        std::fill(store.age.begin(), store.age.end(), age);
        for (const float place : SheetPlaces(module, store))
            EXPECT_EQ(place, 0.25f) << age;
    }
}

TEST_F(ParticleTextureSheetTest, EveryKindReadsTheSheetsSettingsBack)
{
    UVModule written;
    written.enabled = true;
    written.tilesX = 8;
    written.tilesY = 2;
    written.animationType = UVModule::kSingleRow;
    // Row 1 exists in a sheet of two rows and the cycle count is whole, so range checks during a
    // read leave both as they were written.
    written.rowIndex = 1;
    written.cycles = 3.0f;
    written.uvChannelMask = 5;
    written.flipU = 0.25f;
    written.flipV = 1.0f;
    written.randomRow = false;
    written.startFrame.minMaxState = kMinMaxCurveTwoConstants;
    written.startFrame.scalar = 0.5f;
    particletests::ExpectEveryKindReadsWhatWasWritten(written);
    UVModule read;
    // A failed read would leave default settings behind, so the field checks that follow only make
    // sense once this one has passed.
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(WriteAnimationRecord(written), read));
    EXPECT_EQ(read.tilesX, 8);
    EXPECT_EQ(read.rowIndex, 1);
    EXPECT_EQ(read.uvChannelMask, 5);
    EXPECT_EQ(read.flipU, 0.25f);
    EXPECT_FALSE(read.randomRow);
    EXPECT_EQ(read.startFrame.minMaxState, kMinMaxCurveTwoConstants);
}

// Checks the sheet through the full drawing path, from preparation to the vertices the device
// received, and not only through the module's own result.
class ParticleSheetDrawingTest : public particletests::ParticleRendererTest
{
protected:
    // The texture coordinates of the vertices the node of a billboard renderer draws.
    std::vector<std::pair<float, float>> DrawnCoordinates(ParticleSystemRenderer& renderer, Camera& camera)
    {
        // The node draws what Prepare set up for this camera, so the two calls have to stay in
        // this order.
        Prepare({&renderer}, camera);
        DrawNode(renderer, 0);
        std::vector<std::pair<float, float>> coordinates;
        // The test compares vertex counts between calls, which relies on the device holding only
        // the draws of the current one.
        for (const GeometryMemoryDevice::Draw& draw : device.draws)
            for (const std::vector<uint8_t>& vertex : draw.vertices)
            {
                const particletests::ParticleTestVertex read = particletests::ReadDefaultVertex(vertex.data());
                coordinates.emplace_back(read.u, read.v);
            }
        return coordinates;
    }
};

// A billboard on tile 3 of a 2 x 2 sheet (the right tile of the bottom row) shows that tile; a flip of 1 mirrors the
// tile's u on every particle.
TEST_F(ParticleSheetDrawingTest, ABillboardShowsItsTileAndAFlipMirrorsIt)
{
    Camera& camera = MakeCamera();
    ParticleSystemRenderer& renderer = MakeRenderedSystem(1, "Sheet");
    UVModule& sheet = renderer.FindParticleSystem()->GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 2;
    sheet.tilesY = 2;
    sheet.startFrame.SetConstant(0.0f);
    // 3.5 / 4 = 0.875 lies in the middle of tile 3, half a tile from either edge, so rounding
    // cannot tip it into a neighbour.
    sheet.frameOverTime.SetConstant(3.5f / 4.0f);
    const auto plain = DrawnCoordinates(renderer, camera);
    // One particle is one quad, drawn as two triangles of three vertices.
    ASSERT_EQ(plain.size(), 6u);
    for (const auto& [u, v] : plain)
    {
        // The right column spans u from 0.5 to 1, and the bottom row spans v from 0 to 0.5 because
        // v grows upwards. Halves are exact in a float, so the corners can be compared directly.
        EXPECT_TRUE(u == 0.5f || u == 1.0f) << u;
        EXPECT_TRUE(v == 0.0f || v == 0.5f) << v;
    }

    ParticleSystemRenderer& flippedRenderer = MakeRenderedSystem(1, "Flipped");
    UVModule& flipped = flippedRenderer.FindParticleSystem()->GetUVModule();
    flipped.enabled = true;
    flipped.tilesX = 2;
    flipped.tilesY = 2;
    flipped.startFrame.SetConstant(0.0f);
    flipped.frameOverTime.SetConstant(3.5f / 4.0f);
    flipped.flipU = 1.0f;
    const auto mirrored = DrawnCoordinates(flippedRenderer, camera);
    ASSERT_EQ(mirrored.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k)
    {
        // The mirror axis is the middle of the tile, u = 0.75, so u becomes 0.5 + 1 - u: 0.5 turns
        // into 1 and 1 into 0.5. Mirroring over the whole sheet would land in the left column.
        EXPECT_EQ(mirrored[k].first, 1.5f - plain[k].first) << k;
        EXPECT_EQ(mirrored[k].second, plain[k].second) << k;
    }
}
} // namespace
