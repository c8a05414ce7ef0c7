/*
 * Tests how render settings become shader state and how they are stored, loaded and converted. The
 * fixture installs a null graphics device and makes sure a global shader pass context exists, so
 * what the settings push can be read back as a named device vector or a keyword. Stored data comes
 * from two sides, a plain record written by the tools' writer and the engine's own transfer code,
 * and comparing them ties both to one layout. A field list in stored order supports the type tree
 * test, and a small class that writes older versions feeds the conversion test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tools/Serialize/RenderSettingsWriter.h"

namespace
{
// Render settings over a null device and a global pass context of the test's own.
class RenderSettingsTest : public ::testing::Test
{
protected:
    // The fixture's members, m_Settings among them, are already constructed when this runs. Types
    // come first, then the device, then the context, and only then are the settings brought to
    // their defaults.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        RenderSettings::InitializeClass();
        m_Swap.Install(m_Device);
        // A context that already exists is used as it is. The flag remembers who made it, so
        // TearDown destroys only one made here.
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        m_Settings.Reset();
    }
    // Undoes SetUp in reverse: the context goes while the null device is still installed.
    // m_Settings is destroyed later, with the fixture, when a context made here no longer exists.
    void TearDown() override
    {
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        m_Swap.Restore();
    }

    // Finds the vector's index by comparing names, then reads that slot of the null device, so a
    // test sees what the last push left there. An unknown name records a failure and yields a
    // default vector, and the test goes on.
    Vector4f DeviceVector(const char* name)
    {
        for (int i = 0; i < kBuiltinVectorCount; ++i)
            if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
                return m_Device.GetBuiltinVector(i);
        ADD_FAILURE() << name;
        return Vector4f();
    }
    // Reads through the global context pointer, so it may be called only between SetUp and
    // TearDown.
    bool Keyword(int index) const { return gShaderPassContext->keywords.IsEnabled(index); }

    // Declared before the swap and the settings, so it is destroyed after both.
    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    bool m_OwnsContext = false;
    RenderSettings m_Settings{kMemTest};
};

// One push of the fog state: the settings given, then the vectors and the keyword that must
// result.
struct FogCase
{
    bool fog;
    int32_t mode;
    float start, end, density;
    // x and y come from the density, z and w from the linear range. Density 0.5 gives about 0.6006
    // and 0.7213; start 2 and end 6 give z = -1 / (6 - 2) = -0.25 and w = 6 / (6 - 2) = 1.5.
    Vector4f params;
    // Read from the w component of the start vector and the x component of the end vector.
    float expectedStart, expectedEnd;
    int keyword; // -1 none
};

TEST_F(RenderSettingsTest, FogVectorsAndKeywordsFollowTheMode)
{
    // Mode 0 and a cleared fog flag give the same result: zero parameters and a range of 10000 to
    // 20000. In linear mode a range of only 0.00005 gives zero z and w, not a division by almost
    // nothing, yet the keyword stays on. The exponential modes leave z and w at zero even with a
    // usable range, while start and end still reach the device as stored.
    const FogCase cases[] = {
        {true, 0, 2, 8, 0.5f, Vector4f(0, 0, 0, 0), 10000, 20000, -1},
        {false, 1, 2, 8, 0.5f, Vector4f(0, 0, 0, 0), 10000, 20000, -1},
        {true, 1, 5, 5.00005f, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 5, 5.00005f,
         kShaderKeywordFogLinear},
        {true, 1, 2, 6, 0.0f, Vector4f(0, 0, -0.25f, 1.5f), 2, 6, kShaderKeywordFogLinear},
        {true, 2, 2, 6, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 2, 6, kShaderKeywordFogExp},
        {true, 3, 2, 6, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 2, 6, kShaderKeywordFogExp2},
        // An unknown mode switches no fog keyword on.
        {true, 7, 2, 6, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 2, 6, -1},
    };
    // The cases share one settings object and one context, so a push must also take back what the
    // case before it set, such as the linear keyword when Exp comes next.
    for (const FogCase& test : cases)
    {
        m_Settings.m_Fog = test.fog;
        m_Settings.m_FogMode = test.mode;
        m_Settings.m_LinearFogStart = test.start;
        m_Settings.m_LinearFogEnd = test.end;
        m_Settings.m_FogDensity = test.density;
        // The fields are assigned directly, so nothing reaches the device before this call.
        m_Settings.PushFog();
        const std::string label = "fog " + std::to_string(test.fog) + " mode " + std::to_string(test.mode);
        EXPECT_EQ(test.params, DeviceVector("vanto_FogParams")) << label;
        EXPECT_EQ(test.expectedStart, DeviceVector("vanto_FogStart").w) << label;
        EXPECT_EQ(test.expectedEnd, DeviceVector("vanto_FogEnd").x) << label;
        // The expected keyword must be on and the other two off. With -1 nothing matches, so the
        // three must be off.
        for (const int keyword : {kShaderKeywordFogLinear, kShaderKeywordFogExp, kShaderKeywordFogExp2})
            EXPECT_EQ(keyword == test.keyword, Keyword(keyword)) << label << " keyword " << keyword;
    }
    m_Settings.SetUseFog(false);
    EXPECT_FALSE(Keyword(kShaderKeywordFogExp2));
}

// Writes out-of-range values with the tools' writer, reads them into a fresh object and expects
// the limits after CheckConsistency: density 3 becomes 1, halo strength -1 becomes 0, resolution 1
// becomes 2.
TEST_F(RenderSettingsTest, LoadingClampsTheStoredValues)
{
    RenderSettingsRecord record;
    // The end lies before the start, so it is moved just past it: 10 + 0.01 = 10.01. That keeps
    // the linear range above zero.
    record.linearFogStart = 10.0f;
    record.linearFogEnd = 5.0f;
    record.fogDensity = 3.0f;
    record.haloStrength = -1.0f;
    record.defaultReflectionResolution = 1;
    // The stored count and the count after loading: 0 is raised to 1, 9 is lowered to 5, and 3
    // lies between the limits and is kept.
    const std::pair<int32_t, int32_t> bounces[] = {{0, 1}, {9, 5}, {3, 3}};
    for (const auto& [stored, loaded] : bounces)
    {
        record.reflectionBounces = stored;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteRenderSettings(record, false, bytes);
        RenderSettings read(kMemTest);
        read.Reset();
        // Both writers must give the same number of bytes. Checked before the read, so a layout
        // mismatch shows as a size and not only as odd field values.
        EXPECT_EQ(WriteObjectBytes(read).size(), bytes.size());
        ReadObjectBytes(read, bytes);
        read.CheckConsistency();
        EXPECT_EQ(loaded, read.m_ReflectionBounces);
        EXPECT_FLOAT_EQ(10.01f, read.m_LinearFogEnd);
        EXPECT_EQ(2, read.m_DefaultReflectionResolution);
        EXPECT_EQ(1.0f, read.m_FogDensity);
        EXPECT_EQ(0.0f, read.m_HaloStrength);
    }
}

// NaN fails every ordered comparison, so a clamp built on comparisons can let it through; such
// values have to be replaced. Scalars fall back to a default, such as 0.01 for the density, while
// a colour or the probe loses only the bad component.
TEST_F(RenderSettingsTest, NonFiniteStoredValuesLoadAsDefaultsAndKeepFogFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RenderSettingsRecord record;
    // Fog is on in linear mode so that the push at the end uses the start and end of the range.
    record.fog = true;
    record.fogMode = kFogLinear;
    record.fogDensity = nan;
    record.linearFogStart = nan;
    record.linearFogEnd = inf;
    record.haloStrength = nan;
    record.ambientIntensity = nan;
    record.flareStrength = -inf;
    record.fogColor = ColorRGBAf(nan, 0.5f, 0.5f, 1.0f);
    record.ambientSkyColor = ColorRGBAf(0.25f, inf, 0.25f, 1.0f);
    record.ambientProbe[0] = 0.5f;
    // Nine coefficients are stored per channel, so index 9 is coefficient 0 of channel 1. The
    // valid value at index 0 must survive beside it.
    record.ambientProbe[9] = nan;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteRenderSettings(record, false, bytes);
    RenderSettings read(kMemTest);
    read.Reset();
    ReadObjectBytes(read, bytes);
    read.CheckConsistency();
    EXPECT_EQ(0.01f, read.m_FogDensity);
    EXPECT_EQ(0.0f, read.m_LinearFogStart);
    EXPECT_EQ(300.0f, read.m_LinearFogEnd);
    EXPECT_EQ(0.5f, read.m_HaloStrength);
    EXPECT_EQ(1.0f, read.m_AmbientIntensity);
    EXPECT_EQ(1.0f, read.m_FlareStrength);
    EXPECT_EQ(ColorRGBAf(0.0f, 0.5f, 0.5f, 1.0f), read.m_FogColor);
    EXPECT_EQ(ColorRGBAf(0.25f, 0.0f, 0.25f, 1.0f), read.m_AmbientSkyColor);
    EXPECT_EQ(0.5f, read.m_AmbientProbe.GetCoefficient(0, 0));
    EXPECT_EQ(0.0f, read.m_AmbientProbe.GetCoefficient(1, 0));
    // This is a separate object, but it pushes to the same installed device, so DeviceVector sees
    // its result.
    read.PushFog();
    const Vector4f params = DeviceVector("vanto_FogParams");
    for (const float value : {params.x, params.y, params.z, params.w})
        EXPECT_TRUE(std::isfinite(value));
}

// Saves one set of values in two ways, through a type tree and as plain stream bytes, and expects
// the same fields from both reads.
TEST_F(RenderSettingsTest, SettingsRoundTripThroughStreamAndTypeTree)
{
    m_Settings.m_Fog = true;
    m_Settings.m_FogMode = kFogLinear;
    m_Settings.m_AmbientMode = kAmbientFlat;
    // The last of the 27 floats: channel 2, coefficient 8, since 2 * 9 + 8 = 26. A probe cut short
    // would lose it.
    m_Settings.m_AmbientProbe.m_Coefficients[26] = 0.75f;
    m_Settings.m_ReflectionIntensity = 0.5f;
    RenderSettings checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(m_Settings, checked));
    RenderSettings streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(m_Settings));
    for (const RenderSettings* read : {&checked, &streamed})
    {
        EXPECT_TRUE(read->m_Fog);
        EXPECT_EQ(kFogLinear, read->m_FogMode);
        EXPECT_EQ(kAmbientFlat, read->m_AmbientMode);
        EXPECT_EQ(0.75f, read->m_AmbientProbe.m_Coefficients[26]);
        EXPECT_EQ(0.5f, read->m_ReflectionIntensity);
    }
}

// Without a skybox material the skybox mode lights flatly with the sky colour, as the flat mode does.
TEST_F(RenderSettingsTest, SkyboxModeWithoutASkyboxGivesAFlatAmbientFromTheSky)
{
    m_Settings.m_AmbientMode = kAmbientSkybox;
    m_Settings.RebuildAmbientProbe();
    // A copy is needed: the probe is rebuilt for the flat mode below, and a reference could then
    // end up comparing that probe with itself.
    const SphericalHarmonicsL2 skybox = m_Settings.GetAmbientProbeForRendering();
    m_Settings.m_AmbientMode = kAmbientFlat;
    m_Settings.RebuildAmbientProbe();
    const SphericalHarmonicsL2& flat = m_Settings.GetAmbientProbeForRendering();
    // A flat ambient has no direction: coefficient 0 of a channel is the sky colour in linear
    // space, and the other eight are zero.
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_NEAR(GammaToLinearSpace(m_Settings.m_AmbientSkyColor[channel]), skybox.GetCoefficient(channel, 0),
                    1e-6f);
        for (int i = 1; i < 9; ++i)
            EXPECT_NEAR(0.0f, skybox.GetCoefficient(channel, i), 1e-7f);
    }
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(flat.m_Coefficients[i], skybox.m_Coefficients[i]);
}

TEST_F(RenderSettingsTest, AmbientModeTwoActsAsThreeColours)
{
    m_Settings.m_AmbientMode = kAmbientTrilight;
    m_Settings.RebuildAmbientProbe();
    // Copied before the mode changes, because the next rebuild replaces the settings' probe.
    const SphericalHarmonicsL2 trilight = m_Settings.GetAmbientProbeForRendering();
    m_Settings.m_AmbientMode = 2;
    m_Settings.RebuildAmbientProbe();
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(trilight.m_Coefficients[i], m_Settings.GetAmbientProbeForRendering().m_Coefficients[i]);
    // Without this check, two flat or empty probes would pass the comparison above.
    EXPECT_NE(0.0f, trilight.GetCoefficient(0, 1)) << "sky and ground differ: a vertical gradient";
}

// The stored colours are gamma values: gamma space sends them to the device unchanged, linear
// space converts them. The probe for rendering must still come out the same in both. The indirect
// specular colour goes the other way: it comes from the stored probe, whose values are linear, and
// is converted only for gamma space.
TEST_F(RenderSettingsTest, GammaSpaceKeepsStoredVectorsButBuildsTheProbeFromLinearColours)
{
    // The identifier of a live object is enough here for a skybox to count as set, so a texture
    // serves in place of a material.
    auto* skybox = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    m_Settings.m_SkyboxMaterial = skybox->GetInstanceID();
    m_Settings.m_AmbientProbe.GetCoefficient(0, 0) = 0.5f;
    m_Settings.m_AmbientProbe.GetCoefficient(1, 0) = 0.25f;
    m_Settings.m_AmbientMode = kAmbientTrilight;
    SphericalHarmonicsL2 gammaProbe;
    {
        ScopedLightColorSpace gamma(0);
        m_Settings.ApplyToGlobalState();
        m_Settings.PushAmbientVectors();
        const ColorRGBAf sky = m_Settings.m_AmbientSkyColor;
        EXPECT_EQ(Vector4f(sky.r, sky.g, sky.b, sky.a), DeviceVector("vanto_AmbientSky"));
        // This vector holds half the sky colour, while vanto_AmbientSky holds it whole.
        EXPECT_EQ(Vector4f(sky.r * 0.5f, sky.g * 0.5f, sky.b * 0.5f, 0.5f), DeviceVector("glstate_lightmodel_ambient"));
        gammaProbe = m_Settings.GetAmbientProbeForRendering();
        const ColorRGBAf specular = m_Settings.GetIndirectSpecularColor();
        EXPECT_NEAR(LinearToGammaSpace(0.5f), specular.r, 1e-6f);
        EXPECT_NEAR(LinearToGammaSpace(0.25f), specular.g, 1e-6f);
        EXPECT_EQ(1.0f, specular.a);
        EXPECT_EQ(Vector4f(specular.r, specular.g, specular.b, specular.a), DeviceVector("vanto_IndirectSpecColor"));
    }
    {
        ScopedLightColorSpace linear(1);
        m_Settings.ApplyToGlobalState();
        m_Settings.PushAmbientVectors();
        EXPECT_NEAR(GammaToLinearSpace(m_Settings.m_AmbientSkyColor.g), DeviceVector("vanto_AmbientSky").y, 1e-6f);
        EXPECT_EQ(0.5f, m_Settings.GetIndirectSpecularColor().r);
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            EXPECT_EQ(m_Settings.GetAmbientProbeForRendering().m_Coefficients[i], gammaProbe.m_Coefficients[i]);
    }
    // Read before the destruction, as the object cannot be asked afterwards.
    const int32_t skyboxID = skybox->GetInstanceID();
    DestroyAndFreeObject(skybox);
    // Makes sure the settings name the destroyed object and not 0. The specular colour must then
    // be black, although the stored probe still holds 0.5 and 0.25.
    m_Settings.m_SkyboxMaterial = skyboxID;
    m_Settings.ApplyToGlobalState();
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), m_Settings.GetIndirectSpecularColor()) << "a skybox that is gone";
}

// The active scene's settings reach global state on load and whenever the active scene changes.
TEST_F(RenderSettingsTest, TheActiveSceneSettingsAreApplied)
{
    // Kept for the end of the test: the table is about to point at an object of this fixture, so
    // it must be put back before that object is destroyed.
    Object* previous = GetManagerByIndex(ManagerContext::kRenderSettings);
    SetManagerByIndex(ManagerContext::kRenderSettings, &m_Settings);
    m_Settings.m_Fog = true;
    m_Settings.m_FogMode = kFogExp;
    m_Settings.AwakeFromLoad(0);
    EXPECT_TRUE(Keyword(kShaderKeywordFogExp));
    m_Settings.m_FogMode = kFogLinear;
    // Only the event runs between the mode change and the checks, so its handler must have pushed
    // the fog again.
    GetSceneCallbacks().activeSceneChanged.Invoke(1, 2);
    EXPECT_TRUE(Keyword(kShaderKeywordFogLinear));
    EXPECT_FALSE(Keyword(kShaderKeywordFogExp));

    // Its mode differs from the linear one now applied, so a push from this instance would show as
    // the Exp2 keyword.
    RenderSettings other(kMemTest);
    other.Reset();
    other.m_FogMode = kFogExp2;
    other.m_Fog = true;
    other.AwakeFromLoad(0);
    EXPECT_FALSE(Keyword(kShaderKeywordFogExp2)) << "only the instance in the manager table applies";
    SetManagerByIndex(ManagerContext::kRenderSettings, previous);
}

// Uses no device, hence no fixture. 0.5 * 2 = 1, and 1 squared is 1, so the amount is 1 - e^-1,
// about 0.632.
TEST(RenderSettingsMathTest, Exp2FogAmount)
{
    const Vector4f amount = Exp2FogAmount(0.5f, 2.0f);
    EXPECT_NEAR(1.0f - std::exp(-1.0f), amount.x, 1e-6f);
    EXPECT_EQ(1.0f, amount.y);
}
} // namespace

namespace
{
// The stored field list, in order: name, type, whether alignment follows, the meta flags besides it.
struct StoredField
{
    const char* name;
    const char* type;
    // True adds kAlignFlag to the expected flags, as for the one-byte m_Fog, which has a colour
    // stored after it.
    bool alignAfter;
    uint32_t metaFlags;
};

// Colours carry the math-vector mark of every float colour.
constexpr uint32_t kColorFlags = 0x200000;
constexpr uint32_t kAlignFlag = 0x4000;

// Order matters as much as the names: the type tree test compares by index, so a field added,
// removed or moved in the settings needs the same change here.
const StoredField kRenderSettingsFields[] = {
    {"m_Fog", "bool", true, 0},
    {"m_FogColor", "ColorRGBA", false, kColorFlags},
    {"m_FogMode", "int", false, 0},
    {"m_FogDensity", "float", false, 0},
    {"m_LinearFogStart", "float", false, 0},
    {"m_LinearFogEnd", "float", false, 0},
    {"m_AmbientSkyColor", "ColorRGBA", false, kColorFlags},
    {"m_AmbientEquatorColor", "ColorRGBA", false, kColorFlags},
    {"m_AmbientGroundColor", "ColorRGBA", false, kColorFlags},
    {"m_AmbientIntensity", "float", false, 0},
    {"m_AmbientMode", "int", true, 0},
    {"m_SkyboxMaterial", "PPtr<Material>", false, 0},
    {"m_HaloStrength", "float", false, 0},
    {"m_FlareStrength", "float", false, 0},
    {"m_FlareFadeSpeed", "float", false, 0},
    {"m_HaloTexture", "PPtr<Texture2D>", false, 0},
    {"m_SpotCookie", "PPtr<Texture2D>", false, 0},
    {"m_DefaultReflectionMode", "int", false, 0},
    {"m_DefaultReflectionResolution", "int", false, 0},
    {"m_ReflectionBounces", "int", false, 0},
    {"m_ReflectionIntensity", "float", false, 0},
    {"m_CustomReflection", "PPtr<Cubemap>", false, 0},
    {"m_AmbientProbe", "SphericalHarmonicsL2", false, 0},
    {"m_GeneratedSkyboxReflection", "PPtr<Cubemap>", false, 0},
    {"m_Sun", "PPtr<Light>", false, 0},
    {"m_IndirectSpecularColor", "ColorRGBA", false, kColorFlags},
};

// Gives the size of the plain types and -2 for the rest, which tells the caller to skip the size
// check: float gives 4, ColorRGBA gives -2.
int32_t ExpectedByteSize(const char* type)
{
    const std::string name = type;
    return name == "bool" ? 1 : name == "int" || name == "float" ? 4 : -2;
}

// Render settings as an older version stored them: only the fields that version's conversions read, the ambient
// colour of version 1 under its old name.
class OldRenderSettings final : public LevelGameManager
{
public:
    OldRenderSettings(MemLabelIdentifier label, int version) : LevelGameManager(label), m_Version(version) {}
    // Poses as the real type, so the data is taken for stored RenderSettings.
    const TypeRecord* GetType() const override { return &TypeOf::RenderSettings; }
    // Wraps the shared field list in a root node. The tree and the bytes of TransferWrite come
    // from the same Transfer, so they agree on fields and order.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "RenderSettings", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    ColorRGBAf ambientLight{0, 0, 0, 1};
    ColorRGBAf sky{0, 0, 0, 1};
    ColorRGBAf equator{0, 0, 0, 1};
    ColorRGBAf ground{0, 0, 0, 1};
    float ambientIntensity = 1.0f;
    int32_t ambientMode = kAmbientSkybox;
    float reflectionIntensity = 1.0f;

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Announces the old number in place of the current 7, which is what lets the reader choose
        // its conversions.
        transfer.SetVersion(m_Version);
        if (m_Version <= 1)
            transfer.Transfer(ambientLight, "m_AmbientLight");
        else
        {
            transfer.Transfer(sky, "m_AmbientSkyColor");
            transfer.Transfer(equator, "m_AmbientEquatorColor");
            transfer.Transfer(ground, "m_AmbientGroundColor");
            transfer.Transfer(ambientIntensity, "m_AmbientIntensity");
            transfer.Transfer(ambientMode, "m_AmbientMode");
        }
        transfer.Transfer(reflectionIntensity, "m_ReflectionIntensity");
    }

    int m_Version;
};

// Every identifier plus 1000, in the order asked.
struct RecordingRemap final : GenerateIDFunctor
{
    // Records the identifier before answering, so a reference of 0 is noted too.
    int32_t GenerateInstanceID(int32_t id, uint32_t) override
    {
        asked.push_back(id);
        return id == 0 ? 0 : id + 1000;
    }
    std::vector<int32_t> asked;
};
} // namespace

TEST_F(RenderSettingsTest, TheTypeTreeFollowsTheStoredFieldList)
{
    TypeTree tree(kMemTest);
    GenerateTypeTree(m_Settings, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("RenderSettings", root.GetType());
    // Has to agree with the newest version in the conversion test, whose data is taken as stored.
    EXPECT_EQ(7, root.GetNode().m_Version);
    size_t index = 0;
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.Next(), ++index)
    {
        // More nodes than listed fields would read past the array, so this ends the test first.
        // Too few nodes are caught by the count after the loop.
        ASSERT_LT(index, std::size(kRenderSettingsFields)) << child.GetName();
        const StoredField& field = kRenderSettingsFields[index];
        EXPECT_STREQ(field.name, child.GetName());
        EXPECT_STREQ(field.type, child.GetType()) << field.name;
        // The flags are compared as a whole, so an extra one fails as well: m_Fog expects 0x4000,
        // m_FogColor 0x200000.
        const uint32_t expectedFlags = field.metaFlags | (field.alignAfter ? kAlignFlag : 0u);
        EXPECT_EQ(expectedFlags, child.GetNode().m_MetaFlag) << field.name;
        if (ExpectedByteSize(field.type) == -2)
            continue;
        EXPECT_EQ(ExpectedByteSize(field.type), child.GetNode().m_ByteSize) << field.name;
    }
    EXPECT_EQ(std::size(kRenderSettingsFields), index);

    std::vector<std::string> probe;
    for (TypeTreeIterator c = root.FindByPath("m_AmbientProbe").FirstChild(); !c.IsNull(); c = c.Next())
    {
        EXPECT_STREQ("float", c.GetType());
        probe.push_back(c.GetName());
    }
    ASSERT_EQ(27u, probe.size());
    // The index is padded to two characters, so one-digit names contain a space; 9 and 10 cover
    // the change.
    EXPECT_EQ("sh[ 0]", probe[0]);
    EXPECT_EQ("sh[ 9]", probe[9]);
    EXPECT_EQ("sh[10]", probe[10]);
    EXPECT_EQ("sh[26]", probe[26]);
    // Joined into one string, so a single comparison covers the names, types, order and number of
    // the channels.
    std::string channels;
    for (TypeTreeIterator c = root.FindByPath("m_FogColor").FirstChild(); !c.IsNull(); c = c.Next())
        channels += std::string(c.GetName()) + ":" + c.GetType() + " ";
    EXPECT_EQ("r:float g:float b:float a:float ", channels);
}

TEST_F(RenderSettingsTest, OlderVersionsConvertTheirAmbientAndReflectionFields)
{
    struct Case
    {
        const char* name;
        int version;
        int colorSpace;
        ColorRGBAf ambientLight, sky, equator;
        float intensity;
        int32_t mode;
        float reflection;
        ColorRGBAf expectedSky, expectedEquator;
        float expectedIntensity;
        int32_t expectedMode;
        float expectedReflection;
    };
    const ColorRGBAf none(0, 0, 0, 1);
    const ColorRGBAf half(0.5f, 0.5f, 0.5f, 1);
    const ColorRGBAf light(0.2f, 0.3f, 0.4f, 1);
    // The sRGB curve for 0.5, written out: 0.5 to the power 1 / 2.4 is about 0.749, times 1.055 is
    // 0.790, less 0.055 is 0.735. This keeps the expected values independent of the engine's own
    // conversion.
    const float gammaHalf = 1.055f * std::pow(0.5f, 1.0f / 2.4f) - 0.055f; // about 0.7354
    // Version 5 in linear space with a skybox converts the intensity first and scales the colours
    // by the result: 0.5 becomes 0.7354, and the colour 0.5 * 0.7354 = 0.3677. In trilight mode
    // the intensity stays 0.5 and the colour becomes 0.25. The scaling covers alpha too, so
    // version 6 with intensity 2 ends at alpha 2. Version 7 keeps its colours despite the same
    // intensity.
    const Case cases[] = {
        {"version 1: one colour, flat", 1, 0, light, none, none, 1, 0, 1, light, light, 1, kAmbientFlat, 1},
        {"version 1, linear", 1, 1, light, none, none, 1, 0, 1, light, light, 1, kAmbientFlat, 1},
        {"version 4 flat: the equator's colour", 4, 0, none, half, light, 1, kAmbientFlat, 1, light, light, 1,
         kAmbientFlat, 1},
        {"version 5 gamma: only the reflection", 5, 0, none, half, half, 0.5f, kAmbientSkybox, 0.5f,
         ColorRGBAf(0.25f, 0.25f, 0.25f, 0.5f), ColorRGBAf(0.25f, 0.25f, 0.25f, 0.5f), 0.5f, kAmbientSkybox, gammaHalf},
        {"version 5 linear: the intensity too", 5, 1, none, half, half, 0.5f, kAmbientSkybox, 0.5f, half * gammaHalf,
         half * gammaHalf, gammaHalf, kAmbientSkybox, gammaHalf},
        {"version 5 linear trilight keeps its intensity", 5, 1, none, half, half, 0.5f, kAmbientTrilight, 1,
         ColorRGBAf(0.25f, 0.25f, 0.25f, 0.5f), ColorRGBAf(0.25f, 0.25f, 0.25f, 0.5f), 0.5f, kAmbientTrilight, 1},
        {"version 6: colours times the intensity", 6, 0, none, half, half, 2, kAmbientSkybox, 1, ColorRGBAf(1, 1, 1, 2),
         ColorRGBAf(1, 1, 1, 2), 2, kAmbientSkybox, 1},
        {"version 7 as stored", 7, 1, none, half, light, 2, kAmbientFlat, 0.5f, half, light, 2, kAmbientFlat, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the read, because the conversion depends on the active colour space.
        ScopedLightColorSpace space(c.colorSpace);
        OldRenderSettings old(kMemTest, c.version);
        old.ambientLight = c.ambientLight;
        old.sky = c.sky;
        old.equator = c.equator;
        // Ground shares the equator's colour, so one expected value serves for both below.
        old.ground = c.equator;
        old.ambientIntensity = c.intensity;
        old.ambientMode = c.mode;
        old.reflectionIntensity = c.reflection;
        RenderSettings read(kMemTest);
        read.Reset();
        ASSERT_TRUE(SafeReadObject(old, read));
        for (const auto& [expected, actual] : {std::pair{c.expectedSky, read.m_AmbientSkyColor},
                                               std::pair{c.expectedEquator, read.m_AmbientEquatorColor},
                                               std::pair{c.expectedEquator, read.m_AmbientGroundColor}})
        {
            EXPECT_NEAR(expected.r, actual.r, 1e-5f);
            EXPECT_NEAR(expected.g, actual.g, 1e-5f);
            EXPECT_NEAR(expected.b, actual.b, 1e-5f);
            EXPECT_NEAR(expected.a, actual.a, 1e-5f);
        }
        EXPECT_NEAR(c.expectedIntensity, read.m_AmbientIntensity, 1e-5f);
        EXPECT_EQ(c.expectedMode, read.m_AmbientMode);
        EXPECT_NEAR(c.expectedReflection, read.m_ReflectionIntensity, 1e-5f);
    }
    EXPECT_NEAR(0.7354f, gammaHalf, 1e-4f);
}

// Every transfer kind over one set of non-default values: the stream, the other byte order (from the tools'
// writer), the type-tree-checked read, and the reference remap in its order, writing back only when asked.
TEST_F(RenderSettingsTest, EveryTransferKindCarriesEveryField)
{
    // The values lie inside the loading limits, for example 3 bounces and a fog end after its
    // start, so clamping would not alter them.
    RenderSettingsRecord record;
    record.fog = true;
    record.fogColor = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    record.fogMode = kFogLinear;
    record.fogDensity = 0.5f;
    record.linearFogStart = 2;
    record.linearFogEnd = 20;
    record.ambientSkyColor = ColorRGBAf(0.6f, 0.5f, 0.4f, 1);
    record.ambientEquatorColor = ColorRGBAf(0.3f, 0.2f, 0.1f, 1);
    record.ambientGroundColor = ColorRGBAf(0.05f, 0.04f, 0.03f, 1);
    record.ambientIntensity = 1.5f;
    record.ambientMode = kAmbientTrilight;
    // The references are numbered 11 to 16 in stored order, which lets the remap check confirm the
    // order as well as the values.
    record.skyboxMaterial = {11, 0};
    record.haloStrength = 0.25f;
    record.flareStrength = 0.75f;
    record.flareFadeSpeed = 4;
    record.haloTexture = {12, 0};
    record.spotCookie = {13, 0};
    record.defaultReflectionMode = 1;
    record.defaultReflectionResolution = 256;
    record.reflectionBounces = 3;
    record.reflectionIntensity = 0.8f;
    record.customReflection = {14, 0};
    // Gives 0.01 to 0.27, so a shifted or missing coefficient shows.
    for (int i = 0; i < 27; ++i)
        record.ambientProbe[i] = 0.01f * static_cast<float>(i + 1);
    record.generatedSkyboxReflection = {15, 0};
    record.sun = {16, 0};
    record.indirectSpecularColor = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.9f);

    // Compares exactly, since a transfer should carry a value without arithmetic on it.
    const auto expectStored = [&](const RenderSettings& read)
    {
        EXPECT_TRUE(read.m_Fog);
        EXPECT_EQ(record.fogColor, read.m_FogColor);
        EXPECT_EQ(kFogLinear, read.m_FogMode);
        EXPECT_EQ(0.5f, read.m_FogDensity);
        EXPECT_EQ(2.0f, read.m_LinearFogStart);
        EXPECT_EQ(20.0f, read.m_LinearFogEnd);
        EXPECT_EQ(record.ambientSkyColor, read.m_AmbientSkyColor);
        EXPECT_EQ(record.ambientEquatorColor, read.m_AmbientEquatorColor);
        EXPECT_EQ(record.ambientGroundColor, read.m_AmbientGroundColor);
        EXPECT_EQ(1.5f, read.m_AmbientIntensity);
        EXPECT_EQ(kAmbientTrilight, read.m_AmbientMode);
        EXPECT_EQ(11, read.m_SkyboxMaterial);
        EXPECT_EQ(0.25f, read.m_HaloStrength);
        EXPECT_EQ(0.75f, read.m_FlareStrength);
        EXPECT_EQ(4.0f, read.m_FlareFadeSpeed);
        EXPECT_EQ(12, read.m_HaloTexture);
        EXPECT_EQ(13, read.m_SpotCookie);
        EXPECT_EQ(1, read.m_DefaultReflectionMode);
        EXPECT_EQ(256, read.m_DefaultReflectionResolution);
        EXPECT_EQ(3, read.m_ReflectionBounces);
        EXPECT_EQ(0.8f, read.m_ReflectionIntensity);
        EXPECT_EQ(14, read.m_CustomReflection);
        for (int i = 0; i < 27; ++i)
            EXPECT_EQ(record.ambientProbe[i], read.m_AmbientProbe.m_Coefficients[i]) << i;
        EXPECT_EQ(15, read.m_GeneratedSkyboxReflection);
        EXPECT_EQ(16, read.m_Sun);
        EXPECT_EQ(record.indirectSpecularColor, read.m_IndirectSpecularColor);
    };
    // References to objects of no file: the instance identifier in the file slot.
    dynamic_array<uint8_t> little(kMemTest);
    WriteRenderSettings(record, false, little);
    RenderSettings streamed(kMemTest);
    ReadObjectBytes(streamed, little);
    expectStored(streamed);
    dynamic_array<uint8_t> big(kMemTest);
    WriteRenderSettings(record, true, big);
    RenderSettings swapped(kMemTest);
    ReadSwappedObjectBytes(swapped, big);
    expectStored(swapped);
    RenderSettings checked(kMemTest);
    // Its source is the object just read from the stream, so this result rests on the first check.
    ASSERT_TRUE(SafeReadObject(streamed, checked));
    expectStored(checked);
    const dynamic_array<uint8_t> rewritten = WriteObjectBytes(checked);
    EXPECT_EQ(std::vector<uint8_t>(little.begin(), little.end()),
              std::vector<uint8_t>(rewritten.begin(), rewritten.end()))
        << "the stream writer gives the tools' bytes back";

    // The pass without write-back must come first: had it changed the references, the second pass
    // would be asked for 1011 and not 11.
    for (const bool writeBack : {false, true})
    {
        RecordingRemap remap;
        ReferenceRemapper remapper(0, writeBack);
        remapper.SetGenerateIDFunctor(&remap);
        checked.TransferRemap(remapper);
        // The inner parentheses keep the commas of the list from splitting the macro's arguments.
        EXPECT_EQ((std::vector<int32_t>{11, 12, 13, 14, 15, 16}), remap.asked);
    }
    EXPECT_EQ(1011, checked.m_SkyboxMaterial);
    EXPECT_EQ(1016, checked.m_Sun);
    EXPECT_EQ(1014, checked.m_CustomReflection);
}
