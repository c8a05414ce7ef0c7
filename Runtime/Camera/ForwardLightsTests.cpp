/*
 * Checks how AssignForwardLights divides an object's candidate lights between the main light,
 * pixel lights, vertex lights and ambient harmonics, and which constants and keywords the setup
 * functions then write. The fixture builds active lights by hand, so no scene or culling is
 * involved: a test calls Add for its lights, sets the probe ambient if it needs one, then calls
 * Assign and inspects the block. Candidates refer to lights by the order in which they were added.
 * Separate tests check the attenuation formulas and compare a folded point light with a numeric
 * integration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/LightAttenuation.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// The defaults describe an automatic, real-time point light that is on screen and has no cookie.
// Tests fill this struct by position, as in {kLightDirectional, kLightRenderModeAuto, false, true}
// for a cookie, so reordering the fields would silently change them.
struct ForwardLightSpec
{
    int32_t type = kLightPoint;
    int32_t renderMode = kLightRenderModeAuto;
    bool baked = false;
    bool cookie = false;
    bool offScreen = false;
};

// Active lights built directly, one settings record each, as a cull would leave them.
class ForwardLightsTest : public ::testing::Test
{
protected:
    // Returns a reference into m_Lights. Use it before the next Add, which may move the elements.
    ActiveLight& Add(const ForwardLightSpec& spec, const Vector3f& position = Vector3f(0.0f, 0.0f, 5.0f))
    {
        SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        data->m_Type = spec.type;
        data->m_RenderMode = spec.renderMode;
        data->m_BakedIndex = spec.baked ? 0 : -1;
        Matrix4x4f lightToWorld = Matrix4x4f::identity;
        lightToWorld.SetPosition(position);
        Matrix4x4f worldToLight = Matrix4x4f::identity;
        // The light has no rotation or scale, so negating the position is enough to invert its
        // matrix.
        worldToLight.SetPosition(-position);
        data->SetTransform(lightToWorld, worldToLight);
        // Precalc derives values from the fields set above, so it comes after them. A test that
        // changes the settings later has to call it again.
        data->Precalc();
        ActiveLight& active = m_Lights.Append(*data);
        // This gives up the creating reference; the one held by the list keeps the record alive,
        // and tests still reach it through lightData.
        data->Release();
        // These fields repeat the settings on the active light, where the assignment can read them
        // without the shared record. They must agree with the record above.
        active.type = spec.type;
        active.renderMode = spec.renderMode;
        active.bakeType = spec.baked ? 1 : 0;
        active.cullingMask = 0xFFFFFFFFu;
        active.hasCookie = spec.cookie;
        active.offScreen = spec.offScreen;
        return active;
    }

    // The n-th importance belongs to the n-th light added. Nothing is sorted here, so each test
    // chooses the candidate order itself.
    std::vector<ForwardLightCandidate> Candidates(std::initializer_list<float> importances)
    {
        std::vector<ForwardLightCandidate> candidates;
        int index = 0;
        for (const float importance : importances)
            candidates.push_back({index++, importance});
        return candidates;
    }

    // The block is a reference into m_Blocks, which is not emptied between calls. Finish with one
    // block before calling Assign again, since the array may grow and move. The probe context is
    // passed by address, so its ambient must be set before this call.
    const ForwardLightBlock& Assign(const std::vector<ForwardLightCandidate>& candidates, uint8_t flags, int limit,
                                    bool skipOffScreen = false)
    {
        ForwardLightSettings settings;
        settings.flags = flags;
        settings.pixelLightLimit = limit;
        settings.probeContext = &m_Probes;
        const size_t offset = AssignForwardLights(m_Blocks, candidates.data(), static_cast<int>(candidates.size()),
                                                  m_Lights, m_Object, skipOffScreen, settings);
        return GetForwardLightBlock(m_Blocks, offset);
    }

    const ActiveLight* Light(int index) const { return &m_Lights.lights[static_cast<size_t>(index)]; }

    ActiveLights m_Lights;
    dynamic_array<uint8_t> m_Blocks{kMemTest};
    ForwardLightObject m_Object;
    ForwardLightProbeContext m_Probes;
};

TEST_F(ForwardLightsTest, ThePixelLightLimitFadesTheBoundaryLightIntoTheVertexLights)
{
    for (int i = 0; i < 4; ++i)
        Add({});
    const ForwardLightBlock& block = Assign(Candidates({10, 8, 6, 4}), 0, 2);
    EXPECT_EQ(nullptr, block.mainLight);
    ASSERT_EQ(2, block.pixelCount);
    EXPECT_EQ(Light(0), block.GetPixelLight(0));
    EXPECT_EQ(Light(1), block.GetPixelLight(1));
    // The importances fall in steps of 2, and the fade fits one step at the boundary over the two
    // steps from the first pixel light to the first plain vertex light, with 0.001 added to the
    // divisor: 2 / 4.001 = 0.49988.
    EXPECT_NEAR(2.0f / 4.001f, block.pixelFade, 1e-6f);
    EXPECT_NEAR(0.49988f, block.pixelFade, 1e-5f);
    // Light 1 appears in both lists: it is the last pixel light, drawn at reduced strength, and
    // also the first vertex light. That makes three vertex lights out of four candidates.
    ASSERT_EQ(3, block.vertexCount);
    EXPECT_EQ(Light(1), block.GetVertexLight(0));
    EXPECT_EQ(Light(2), block.GetVertexLight(1));
    EXPECT_EQ(Light(3), block.GetVertexLight(2));
    EXPECT_EQ(1.0f, block.vertexFade);
}

TEST_F(ForwardLightsTest, ImportantLightsArePixelLightsPastTheLimitAndUnimportantOnesNever)
{
    Add({kLightPoint, kLightRenderModeImportant});
    Add({kLightPoint, kLightRenderModeImportant});
    Add({kLightPoint, kLightRenderModeNotImportant});
    Add({});
    // The importances already include the render mode's bias: 10 + 1000, 8 + 1000 and 10 − 1000.
    // Both important lights become pixel lights although the limit is 1, and the remaining two
    // keep their candidate order as vertex lights.
    const ForwardLightBlock& block = Assign(Candidates({1010, 1008, -990, 4}), 0, 1);
    ASSERT_EQ(2, block.pixelCount);
    EXPECT_EQ(Light(0), block.GetPixelLight(0));
    EXPECT_EQ(Light(1), block.GetPixelLight(1));
    EXPECT_EQ(1.0f, block.pixelFade) << "no fade next to a forced light";
    ASSERT_EQ(2, block.vertexCount);
    EXPECT_EQ(Light(2), block.GetVertexLight(0));
    EXPECT_EQ(Light(3), block.GetVertexLight(1));
}

TEST_F(ForwardLightsTest, TheFifthVertexLightIsFoldedIntoTheAmbient)
{
    // Each light has its own position, so folding the wrong one would give different coefficients.
    for (int i = 0; i < 5; ++i)
        Add({}, Vector3f(static_cast<float>(i), 1.0f, 2.0f));
    const ForwardLightBlock& block = Assign(Candidates({5, 4, 3, 2, 1}), 0, 0);
    EXPECT_EQ(0, block.pixelCount);
    EXPECT_EQ(4, block.vertexCount);
    SphericalHarmonicsL2 expected;
    // The expected value comes from the same AddLightToSH, so this checks which light is folded
    // and at what weight, not the mathematics. The numeric projection test covers that.
    AddLightToSH(m_Object.boundsCenter, m_Object.boundsExtents, *Light(4)->lightData, expected, 1.0f);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(expected.m_Coefficients[i], block.ambient.m_Coefficients[i]);
    // Guards against a comparison in which both sides are merely zero.
    EXPECT_NE(0.0f, block.ambient.m_Coefficients[0]);
}

TEST_F(ForwardLightsTest, ALightmappedObjectGetsNoVertexOrFoldedLights)
{
    for (int i = 0; i < 6; ++i)
        Add({});
    Add({kLightDirectional});
    m_Probes.ambient.m_Coefficients[0] = 0.25f;
    // The first candidate takes the single pixel slot. The other six are dropped rather than moved
    // to the vertex lights or the ambient, so the harmonics stay exactly as the probe context
    // supplied them.
    const ForwardLightBlock& block = Assign(Candidates({7, 6, 5, 4, 3, 2, 1}), kForwardLightLightmapped, 1);
    EXPECT_EQ(1, block.pixelCount);
    EXPECT_EQ(0, block.vertexCount);
    EXPECT_EQ(nullptr, block.mainLight) << "a real-time directional light on a lightmapped object is not the main one";
    EXPECT_EQ(0.25f, block.ambient.m_Coefficients[0]);
    for (int i = 1; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(0.0f, block.ambient.m_Coefficients[i]);
}

TEST_F(ForwardLightsTest, AMainDirectionalLightWithACookieBecomesAPixelLight)
{
    m_Lights.hasMainLight = true;
    Add({kLightDirectional, kLightRenderModeAuto, false, true});
    Add({});
    // The cookie moves the directional light from the main slot into the pixel lights, where it
    // takes one of the two places.
    const ForwardLightBlock& block = Assign(Candidates({10, 5}), 0, 2);
    EXPECT_EQ(nullptr, block.mainLight);
    ASSERT_EQ(2, block.pixelCount);
    EXPECT_EQ(Light(0), block.GetPixelLight(0));

    ActiveLights plain;
    // The same pair follows without the cookie. The flag is set again after Clear, and the one
    // pixel light left is the point light.
    m_Lights.Clear();
    m_Lights.hasMainLight = true;
    Add({kLightDirectional});
    Add({});
    const ForwardLightBlock& main = Assign(Candidates({10, 5}), 0, 2);
    EXPECT_EQ(Light(0), main.mainLight);
    EXPECT_EQ(1, main.pixelCount) << "element 0 is not placed twice";
}

TEST_F(ForwardLightsTest, AVertexLitObjectTakesTheFirstEightOfTenCandidates)
{
    for (int i = 0; i < 10; ++i)
        Add({kLightPoint, kLightRenderModeAuto, false, false, i == 3});
    m_Probes.ambient.m_Coefficients[0] = 1.0f;
    // Vertex-lit objects have room for eight lights instead of four, and the pixel limit of 4
    // plays no part. The last two candidates are dropped, not folded, and the probe ambient of 1
    // is not copied into the block.
    const ForwardLightBlock& block =
        Assign(Candidates({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), kForwardLightVertexLit, 4, true);
    EXPECT_EQ(0, block.pixelCount);
    ASSERT_EQ(8, block.vertexCount);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Light(i), block.GetVertexLight(i)) << "off-screen lights stay for the vertex-lit pass";
    EXPECT_EQ(0.0f, block.ambient.m_Coefficients[0]);
}

TEST_F(ForwardLightsTest, OffScreenCandidatesAreSkippedWhenAsked)
{
    Add({kLightPoint, kLightRenderModeAuto, false, false, true});
    Add({});
    // Light 0 is the more important one, but it is off screen and is skipped, so light 1 is the
    // only pixel light.
    const ForwardLightBlock& block = Assign(Candidates({10, 5}), 0, 4, true);
    ASSERT_EQ(1, block.pixelCount);
    EXPECT_EQ(Light(1), block.GetPixelLight(0));
}

TEST_F(ForwardLightsTest, AShaderWithoutLightsKeepsOnlyItsAmbientAndThePresetMainLight)
{
    m_Lights.hasMainLight = true;
    Add({kLightDirectional});
    Add({});
    // Index 9 is the constant term of the green channel, as each channel has nine coefficients.
    m_Probes.ambient.m_Coefficients[9] = 0.5f;
    const ForwardLightBlock& block = Assign(Candidates({10, 5}), kForwardLightShaderTakesNoLights, 4);
    EXPECT_EQ(Light(0), block.mainLight);
    EXPECT_EQ(0, block.pixelCount);
    EXPECT_EQ(0, block.vertexCount);
    EXPECT_EQ(0.5f, block.ambient.m_Coefficients[9]);
}

TEST(ForwardLightMathTest, LightAttenuationCurve)
{
    EXPECT_EQ(1.0f, LightAttenuation(0.0f));
    // The argument is squared distance over squared range, and the curve is 1 / (1 + 25t): 0.64
    // gives 1 / (1 + 16). At t = 1 the formula would still give 1/26, but this function cuts off
    // to 0 there.
    EXPECT_NEAR(1.0f / 17.0f, LightAttenuation(0.64f), 1e-6f);
    EXPECT_EQ(0.0f, LightAttenuation(1.0f));
    EXPECT_EQ(0.0f, LightAttenuation(1.5f));
    EXPECT_EQ(1000.0f, GetLightImportanceBias(kLightRenderModeImportant));
    EXPECT_EQ(-1000.0f, GetLightImportanceBias(kLightRenderModeNotImportant));
    EXPECT_EQ(0.0f, GetLightImportanceBias(kLightRenderModeAuto));
    // The first vector holds squared distances and the second squared ranges. The four-light form
    // has no cut-off: at the edge of the range it returns 1/26, and 9 over 25 gives 1 / (1 + 9).
    const Vector4f a = ComputeLightAttenuation4(Vector4f(0, 1, 4, 9), Vector4f(1, 1, 4, 25));
    EXPECT_FLOAT_EQ(1.0f, a.x);
    EXPECT_FLOAT_EQ(1.0f / 26.0f, a.y);
    EXPECT_FLOAT_EQ(1.0f / 26.0f, a.z);
    EXPECT_FLOAT_EQ(1.0f / 10.0f, a.w);
}

// Real spherical harmonics of band 0-2 at a unit direction, in the order of the stored coefficients.
void RealSHBasis(double x, double y, double z, double out[9])
{
    const double pi = 3.14159265358979323846;
    // Each factor scales its function so that its square integrates to 1 over the sphere. The test
    // below repeats these factors in its normalisation table, in the same order.
    out[0] = std::sqrt(1.0 / (4.0 * pi));
    out[1] = std::sqrt(3.0 / (4.0 * pi)) * y;
    out[2] = std::sqrt(3.0 / (4.0 * pi)) * z;
    out[3] = std::sqrt(3.0 / (4.0 * pi)) * x;
    out[4] = std::sqrt(15.0 / (4.0 * pi)) * x * y;
    out[5] = std::sqrt(15.0 / (4.0 * pi)) * y * z;
    out[6] = std::sqrt(5.0 / (16.0 * pi)) * (3.0 * z * z - 1.0);
    out[7] = std::sqrt(15.0 / (4.0 * pi)) * x * z;
    out[8] = std::sqrt(15.0 / (16.0 * pi)) * (x * x - y * y);
}

// The folded point light against a numeric projection of its clamped-cosine lobe onto the nine basis
// functions: coefficient i = colour × 16/17 × N_i × ∫ max(0, ω·d) Y_i(ω) dω, N_i the basis' normalisation.
TEST(ForwardLightMathTest, FoldingAPointLightMatchesANumericProjection)
{
    SharedLightData* light = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
    light->m_Color = ColorRGBAf(0.8f, 0.5f, 0.2f, 1.0f);
    light->m_Range = 6.0f;
    Matrix4x4f lightToWorld = Matrix4x4f::identity;
    lightToWorld.SetPosition(Vector3f(3.0f, 2.0f, -1.0f));
    light->SetTransform(lightToWorld, Matrix4x4f::identity);
    light->Precalc();
    const Vector3f center(0.5f, -0.5f, 0.25f);
    const Vector3f extents(0.5f, 0.25f, 0.5f);
    SphericalHarmonicsL2 folded;
    AddLightToSH(center, extents, *light, folded, 0.75f);

    // The offset is (2.5, 2.5, −1.25) with length 3.75, so the unit direction is (2/3, 2/3, −1/3).
    // All three axes take part, which leaves none of the nine terms trivially untested by a zero
    // axis.
    const Vector3f toLight = light->GetWorldPosition() - center;
    const double length = Magnitude(toLight);
    const double d[3] = {toLight.x / length, toLight.y / length, toLight.z / length};
    const double t = 36.0;
    const double q = SqrMagnitude(extents);
    // The squared distance is kept from falling below the squared extents, which matters when a
    // light is inside the bounds. Here 14.0625 exceeds 0.5625, so the distance counts: 1 /
    // 10.765625 × 0.75 is about 0.0697. The 0.75 is the weight passed to AddLightToSH.
    const double attenuation = 1.0 / (1.0 + 25.0 / t * std::max(length * length, q)) * 0.75;

    const double pi = 3.14159265358979323846;
    const int thetaSteps = 720;
    const int phiSteps = 1440;
    double projection[9] = {};
    for (int i = 0; i < thetaSteps; ++i)
    {
        const double theta = (i + 0.5) * pi / thetaSteps;
        // The area of a patch on the sphere is sin θ dθ dφ. Samples sit at the middle of each
        // step, which keeps the sum well within the tolerance of 1e-4.
        const double weight = std::sin(theta) * (pi / thetaSteps) * (2.0 * pi / phiSteps);
        for (int j = 0; j < phiSteps; ++j)
        {
            const double phi = (j + 0.5) * 2.0 * pi / phiSteps;
            const double w[3] = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            const double lobe = std::max(0.0, w[0] * d[0] + w[1] * d[1] + w[2] * d[2]);
            // The half of the sphere facing away from the light adds nothing, so its basis need
            // not be evaluated.
            if (lobe == 0.0)
                continue;
            double basis[9];
            RealSHBasis(w[0], w[1], w[2], basis);
            for (int k = 0; k < 9; ++k)
                projection[k] += lobe * basis[k] * weight;
        }
    }
    const double normalisation[9] = {
        std::sqrt(1.0 / (4.0 * pi)),  std::sqrt(3.0 / (4.0 * pi)),  std::sqrt(3.0 / (4.0 * pi)),
        std::sqrt(3.0 / (4.0 * pi)),  std::sqrt(15.0 / (4.0 * pi)), std::sqrt(15.0 / (4.0 * pi)),
        std::sqrt(5.0 / (16.0 * pi)), std::sqrt(15.0 / (4.0 * pi)), std::sqrt(15.0 / (16.0 * pi))};
    for (int channel = 0; channel < 3; ++channel)
    {
        const double colour = light->m_LinearColor[channel] * attenuation;
        for (int k = 0; k < 9; ++k)
        {
            // The stored coefficients multiply the bare polynomials, such as 1, y and z, so the
            // basis factor is applied a second time. For term 0 the lobe integrates to π, giving π
            // / (4π) = 1/4, and 16/17 of that is colour × 4/17.
            const double expected = colour * (16.0 / 17.0) * normalisation[k] * projection[k];
            EXPECT_NEAR(expected, folded.GetCoefficient(channel, k), 1e-4) << "channel " << channel << " term " << k;
        }
    }
    light->Release();
}

// The base and add passes' constants on a device: a point main light is not possible, so the base pass uses a
// directional one; the vertex lights fill the four-light vectors.
TEST_F(ForwardLightsTest, BaseAndAddPassConstantsReachTheDevice)
{
    NullGfxDevice device;
    ShaderPassContext pass;
    m_Lights.hasMainLight = true;
    ActiveLight& sun = Add({kLightDirectional});
    sun.lightData->m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    // Add already ran Precalc with the default colour, so the derived colour has to be refreshed
    // before the constants are read.
    sun.lightData->Precalc();
    Add({kLightPoint}, Vector3f(1.0f, 2.0f, 3.0f));
    // A limit of 0 sends the point light to the vertex lights, while the directional light stays
    // the main one.
    const ForwardLightBlock& block = Assign(Candidates({10, 5}), 0, 0);
    ASSERT_EQ(1, block.vertexCount);
    SetupForwardBaseLights(device, block, pass, nullptr, nullptr);
    // Reads a constant back by name. A missing name records a failure and yields a default vector,
    // so the remaining checks still run.
    auto vector = [&device](const char* name)
    {
        int index = -1;
        for (int i = 0; i < kBuiltinVectorCount; ++i)
            if (std::string(GetBuiltinVectorParamName(i)) == name)
                index = i;
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? device.GetBuiltinVector(index) : Vector4f();
    };
    // An unrotated light shines along +z, so the direction back to it is (0, 0, −1), with w = 0
    // for a directional light.
    EXPECT_EQ(Vector4f(0, 0, -1, 0), vector("_WorldSpaceLightPos0"));
    EXPECT_EQ(Vector4f(0.5f, 0.5f, 0.5f, 1.0f), vector("_LightColor0"));
    EXPECT_EQ(Vector4f(1, 0, 0, 0), vector("vanto_4LightPosX0"));
    // The first component is 25 over the squared range: 25 / 100 = 0.25 for a range of 10. Empty
    // slots hold 1.
    EXPECT_EQ(Vector4f(0.25f, 1, 1, 1), vector("vanto_4LightAtten0"));
    EXPECT_TRUE(pass.keywords.IsEnabled(19)) << "VERTEXLIGHT_ON";
    EXPECT_TRUE(pass.keywords.IsEnabled(1)) << "DIRECTIONAL";

    // The weight of 0.5 scales the light's colour, alpha included. Position now has w = 1, and the
    // reused pass context must lose its directional keyword when the point one is set.
    SetupForwardAddLight(device, *Light(1), pass, nullptr, nullptr, 0.5f);
    EXPECT_EQ(Vector4f(1, 2, 3, 1), vector("_WorldSpaceLightPos0"));
    EXPECT_EQ(Vector4f(0.5f, 0.5f, 0.5f, 0.5f), vector("_LightColor0"));
    EXPECT_TRUE(pass.keywords.IsEnabled(3)) << "POINT";
    EXPECT_FALSE(pass.keywords.IsEnabled(1));

    const ActiveLight* vertexLit[2] = {Light(0), Light(1)};
    SetupVertexLitLights(device, 2, vertexLit, pass);
    EXPECT_EQ(Vector4f(2, 0, 1, 0), vector("vanto_VertexLightParams"));
    // Two lights fill slots 0 and 1, so slot 2 shows the value written for an empty slot.
    EXPECT_EQ(Vector4f(0, 0, 1, 0), vector("vanto_LightPosition2"));
    // Slot 1 is the point light: z is again 25 / 100 and w is the squared range, 100.
    EXPECT_EQ(Vector4f(-1, 1, 0.25f, 100.0f), vector("vanto_LightAtten1"));
    EXPECT_TRUE(pass.keywords.IsEnabled(3));
}
} // namespace
