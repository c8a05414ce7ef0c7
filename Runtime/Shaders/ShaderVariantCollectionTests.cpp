#include "Runtime/Shaders/ShaderVariantCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Tools/Serialize/ShaderVariantCollectionWriter.h"

namespace
{
using namespace ShaderSketch;

constexpr int32_t kWarmUpForwardBase = 4;
constexpr int32_t kWarmUpShadowCaster = 8;

// A dynamic vertex buffer over plain memory that writes down what it draws: one chunk at a time.
class WarmUpTestVBO : public DynamicVBO
{
public:
    struct Draw
    {
        uint32_t stride;
        uint32_t vertexCount;
        uint32_t channels;
        std::vector<uint8_t> vertices;
    };
    std::vector<Draw> draws;

protected:
    DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle&, bool) override { return &m_Record; }
    void* AllocateVertices(uint32_t bytes, const DynamicVBOChunkHandle&) override
    {
        m_Vertices.assign(bytes, 0xCD); // what the caller does not write shows
        return m_Vertices.data();
    }
    void DrawRecord(const DynamicVBOChunkHandle&, const uint32_t* channels, uint32_t, VertexDeclaration*,
                    const DrawBuffersRange* ranges, int, uint32_t stride) override
    {
        draws.push_back({stride, ranges[0].vertexCount, channels != nullptr ? channels[0] : 0, m_Vertices});
    }

private:
    DynamicVBOChunk m_Record;
    std::vector<uint8_t> m_Vertices;
};

// The test device with that buffer, able to open a frame unless told not to.
class WarmUpTestDevice : public ShaderTestDevice
{
public:
    explicit WarmUpTestDevice(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x) : ShaderTestDevice(renderer) {}
    DynamicVBO* CreateDynamicVBO() override { return VANTO_NEW(WarmUpTestVBO, kMemGfxDevice)(); }
    const std::vector<WarmUpTestVBO::Draw>& Draws() { return static_cast<WarmUpTestVBO*>(GetDynamicVBO())->draws; }
    void BeginFrame() override
    {
        ShaderTestDevice::BeginFrame();
        m_InsideFrame = opensFrames;
    }
    void EndFrame() override
    {
        ShaderTestDevice::EndFrame();
        m_InsideFrame = false;
    }
    size_t Count(const char* call) const
    {
        const std::vector<std::string> texts = CallTexts();
        return static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                                 [call](const std::string& text) { return text.rfind(call, 0) == 0; }));
    }

    bool opensFrames = true;
};

// A pass of that light mode whose vertex program has one variant per keyword text ("" for none) and whose
// fragment program has one variant for every set; each vertex variant's text names its keywords.
SerializedPass WarmUpPass(const char* lightMode, const std::vector<const char*>& keywordTexts, const char* tag = "")
{
    SerializedPass pass = SketchPass("", {{"LIGHTMODE", lightMode}});
    auto& vertex = pass.m_Programs.m_Programs[1].m_SubPrograms;
    vertex.clear();
    for (const char* keywords : keywordTexts)
    {
        SerializedSubProgram variant = Variant(kSupportedType, std::string("vertex ") + tag + " " + keywords);
        variant.m_KeywordSet = ShaderKeywordSet::FromString(keywords);
        vertex.push_back(std::move(variant));
    }
    return pass;
}

class ShaderVariantCollectionTest : public testing::Test
{
protected:
    ShaderVariantCollectionTest() { EnsureAllTypesInitialized(); }
    ~ShaderVariantCollectionTest() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    ShaderVariantCollection&
    MakeCollection(const std::vector<std::pair<int32_t, ShaderVariantCollection::ShaderVariant>>& variants)
    {
        auto* collection = static_cast<ShaderVariantCollection*>(
            Object::Produce(&TypeOf::ShaderVariantCollection, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(collection);
        for (const auto& [shader, variant] : variants)
            collection->GetShaders()[shader].push_back(variant);
        return *collection;
    }
    Shader& ForwardShader()
    {
        return *shaders.Add(Parsed(
            "WarmUp/Forward", {SketchSubShader({WarmUpPass("ForwardBase", {"", "WARMUP_A", "WARMUP_A WARMUP_B"})})}));
    }

    WarmUpTestDevice device;
    Shaders shaders;

private:
    std::vector<Object*> m_Objects;
};

// Each listed variant's program is made once, by the first warm-up, and a later draw with it makes none; every
// listed variant is applied and drawn once, inside a frame the warm-up opened and closed, with the device's
// matrices put back.
TEST_F(ShaderVariantCollectionTest, EachListedVariantIsMadeOnceByTheFirstWarmUp)
{
    Shader& shader = ForwardShader();
    const int32_t id = shader.GetInstanceID();
    ShaderVariantCollection& collection = MakeCollection({{id, {"", kWarmUpForwardBase}},
                                                          {id, {"WARMUP_A", kWarmUpForwardBase}},
                                                          {id, {"WARMUP_B WARMUP_A", kWarmUpForwardBase}},
                                                          {id, {"WARMUP_A", kWarmUpForwardBase}}});
    const int loaded = device.creations; // the first variant of each program is made at load
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 2.0f, 0.0f, 3.0f, 0.5f, 9.0f);
    device.SetProjectionMatrix(projection);
    device.ClearCalls();

    collection.WarmUp();
    EXPECT_TRUE(collection.IsWarmedUp());
    EXPECT_EQ(loaded + 2, device.creations) << "the two vertex variants not made at load";
    EXPECT_EQ(4u, device.Count("RecordSetPassCall("));
    ASSERT_EQ(4u, device.Draws().size());
    for (const WarmUpTestVBO::Draw& draw : device.Draws())
    {
        EXPECT_EQ(60u, draw.stride);
        EXPECT_EQ(3u, draw.vertexCount);
        EXPECT_EQ(std::vector<uint8_t>(180, 0), draw.vertices) << "the triangle is all zeros";
        EXPECT_EQ(0x9u, draw.channels) << "the channels the pass reads";
    }
    EXPECT_EQ(1u, device.Count("BeginFrame("));
    EXPECT_EQ(1u, device.Count("EndFrame("));
    EXPECT_FALSE(device.IsInsideFrame());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], device.GetProjectionMatrix()[i]) << i;

    device.ClearCalls();
    collection.WarmUp();
    EXPECT_TRUE(device.GetCalls().empty()) << "a second warm-up did something";

    ShaderPassContext context;
    context.keywords = ShaderKeywordSet::FromString("WARMUP_A WARMUP_B");
    shader.GetIntShader()->subShaders[0]->GetPass(0)->Apply(0, nullptr, context, shader.GetInstanceID(), nullptr);
    EXPECT_EQ(loaded + 2, device.creations) << "drawing a warmed variant made its program again";
}

// Variants that name no usable pass are skipped and the rest are still warmed: pass types above 12, a light
// mode the shader has no pass of, a grab pass, shaders that do not resolve and objects of another class.
TEST_F(ShaderVariantCollectionTest, VariantsWithoutAPassAndReferencesWithoutAShaderAreSkipped)
{
    const GraphicsCaps savedCaps = GetGraphicsCaps();
    GetGraphicsCaps().supportsRenderTextures = 1; // grab passes need them
    SerializedPass grab;
    grab.m_Type = kSerializedPassGrab;
    SetTags(grab.m_State.m_Tags, {{"LIGHTMODE", "Always"}});
    const int32_t id =
        shaders.Add(Parsed("WarmUp/Skips", {SketchSubShader({grab, WarmUpPass("ForwardBase", {"", "WARMUP_C"})})}))
            ->GetInstanceID();
    auto* texture = static_cast<Texture2D*>(Object::Produce(&TypeOf::Texture2D, 0, kMemTest, kCreateObjectDefault));
    const int32_t textureID = texture->GetInstanceID();
    const int32_t missing = textureID + 1000;
    ShaderVariantCollection& collection = MakeCollection({{id, {"WARMUP_C", 13}},
                                                          {id, {"WARMUP_C", 99}},
                                                          {id, {"WARMUP_C", kWarmUpShadowCaster}},
                                                          {id, {"", 0}},
                                                          {missing, {"WARMUP_C", kWarmUpForwardBase}},
                                                          {textureID, {"WARMUP_C", kWarmUpForwardBase}},
                                                          {id, {"WARMUP_C", kWarmUpForwardBase}}});
    const int before = device.creations;
    device.ClearCalls();
    collection.WarmUp();
    EXPECT_EQ(before + 1, device.creations);
    EXPECT_EQ(1u, device.Count("RecordSetPassCall("));
    EXPECT_EQ(1u, device.Draws().size());
    DestroyAndFreeObject(texture);
    GetGraphicsCaps() = savedCaps;
}

// A sub-shader above the maximum level of detail is passed over: the next one's matching pass is warmed.
TEST_F(ShaderVariantCollectionTest, SubShadersAboveTheMaximumLevelOfDetailArePassedOver)
{
    const int32_t id =
        shaders
            .Add(Parsed("WarmUp/Levels",
                        {SketchSubShader({WarmUpPass("ForwardBase", {"", "WARMUP_D"}, "high")}, {}, 300),
                         SketchSubShader({WarmUpPass("ForwardBase", {"", "WARMUP_D"}, "low")}, {}, 100)}))
            ->GetInstanceID();
    // Set after the shader is made: the process's first shader starts the global level at its default.
    const int32_t previousLOD = ShaderLab::GetGlobalMaximumShaderLOD();
    ShaderLab::SetGlobalMaximumShaderLOD(200);
    ShaderVariantCollection& collection = MakeCollection({{id, {"WARMUP_D", kWarmUpForwardBase}}});
    device.createdTexts.clear();
    collection.WarmUp();
    ShaderLab::SetGlobalMaximumShaderLOD(previousLOD);
    EXPECT_EQ((std::vector<std::string>{"vertex low WARMUP_D"}), device.createdTexts);
}

// On the null device, and on a device that cannot open a frame, nothing is applied or drawn; the collection
// still counts as warmed up.
TEST(ShaderVariantCollectionDevices, NullDeviceAndRefusedFrameWarmNothingButMarkTheCollection)
{
    EnsureAllTypesInitialized();
    for (const bool nullDevice : {true, false})
    {
        SCOPED_TRACE(nullDevice ? "null device" : "refused frame");
        WarmUpTestDevice device(nullDevice ? kGfxRendererNull : kGfxRendererOpenGLES3x);
        device.opensFrames = nullDevice;
        Shaders shaders;
        Shader* shader =
            shaders.Add(Parsed("WarmUp/Devices", {SketchSubShader({WarmUpPass("ForwardBase", {"", "X"})})}));
        auto* collection = static_cast<ShaderVariantCollection*>(
            Object::Produce(&TypeOf::ShaderVariantCollection, 0, kMemTest, kCreateObjectDefault));
        collection->GetShaders()[shader->GetInstanceID()].push_back({"X", kWarmUpForwardBase});
        const int before = device.creations;
        device.ClearCalls();
        collection->WarmUp();
        EXPECT_TRUE(collection->IsWarmedUp());
        EXPECT_EQ(before, device.creations);
        EXPECT_EQ(0u, device.Count("RecordSetPassCall("));
        EXPECT_EQ(0u, device.Draws().size());
        EXPECT_FALSE(device.IsInsideFrame());
        DestroyAndFreeObject(collection);
    }
}

// Keyword names of stored variants are looked up, never registered: a damaged or foreign name leaves the
// process-wide registry as it was, and the variant warms with the names the registry knows.
TEST_F(ShaderVariantCollectionTest, StoredKeywordNamesAreNeverRegistered)
{
    Shader& shader = ForwardShader();
    const int registered = GetShaderKeywordMap().GetKeywordCount();
    ShaderVariantCollection& collection =
        MakeCollection({{shader.GetInstanceID(), {"WARMUP_A WARMUP_NOT_DECLARED_ANYWHERE", kWarmUpForwardBase}}});
    const int before = device.creations;
    collection.WarmUp();
    EXPECT_EQ(registered, GetShaderKeywordMap().GetKeywordCount());
    EXPECT_EQ(kNoShaderKeyword, GetShaderKeywordMap().Find("WARMUP_NOT_DECLARED_ANYWHERE"));
    EXPECT_EQ(before + 1, device.creations) << "the WARMUP_A variant";
}

// The tools' record is the class's own stored form; it reads back through the stream and the checked reader,
// and two entries of one shader keep all their variants.
TEST_F(ShaderVariantCollectionTest, WriterRecordIsTheStoredFormAndReadsBack)
{
    ShaderVariantCollectionRecord record;
    record.name = "Preloaded";
    record.shaders = {{{41, 0}, {{"A B", 4}, {"", 0}}}, {{42, 0}, {{"C", 8}}}};
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteShaderVariantCollection(record, false, bytes);

    ShaderVariantCollection& expected = MakeCollection({{41, {"A B", 4}}, {41, {"", 0}}, {42, {"C", 8}}});
    expected.SetName("Preloaded");
    const dynamic_array<uint8_t> own = WriteObjectBytes(expected);
    EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.end()), std::vector<uint8_t>(bytes.begin(), bytes.end()));

    ShaderVariantCollection& streamed = MakeCollection({{7, {"stale", 1}}});
    ReadObjectBytes(streamed, bytes);
    ShaderVariantCollection& checked = MakeCollection({});
    ASSERT_TRUE(SafeReadObject(expected, checked));
    for (ShaderVariantCollection* read : {&streamed, &checked})
    {
        EXPECT_STREQ("Preloaded", read->GetName());
        ASSERT_EQ(2u, read->GetShaders().size());
        const ShaderVariantCollection::VariantList& first = read->GetShaders().at(41);
        ASSERT_EQ(2u, first.size());
        EXPECT_EQ("A B", first[0].keywords);
        EXPECT_EQ(4, first[0].passType);
        EXPECT_EQ(0, first[1].passType);
        EXPECT_EQ("C", read->GetShaders().at(42)[0].keywords);
        EXPECT_FALSE(read->IsWarmedUp());
    }

    record.shaders.push_back({{41, 0}, {{"D", 5}}});
    bytes.clear();
    WriteShaderVariantCollection(record, false, bytes);
    ReadObjectBytes(streamed, bytes);
    ASSERT_EQ(3u, streamed.GetShaders().at(41).size());
    EXPECT_EQ("D", streamed.GetShaders().at(41)[2].keywords);
}

// The graphics settings warm up every preloaded reference that is a collection, in list order, and skip the
// rest; an empty list warms nothing.
TEST_F(ShaderVariantCollectionTest, GraphicsSettingsWarmUpTheirPreloadedCollections)
{
    const int32_t id = ForwardShader().GetInstanceID();
    ShaderVariantCollection& first = MakeCollection({{id, {"WARMUP_A", kWarmUpForwardBase}}});
    ShaderVariantCollection& second = MakeCollection({{id, {"WARMUP_A WARMUP_B", kWarmUpForwardBase}}});
    ShaderVariantCollection& unlisted = MakeCollection({{id, {"", kWarmUpForwardBase}}});
    auto* texture = static_cast<Texture2D*>(Object::Produce(&TypeOf::Texture2D, 0, kMemTest, kCreateObjectDefault));
    GraphicsSettings settings(kMemTest);
    ShaderVariantCollection::InitializeClass();
    settings.WarmUpPreloadedShaders();
    EXPECT_FALSE(first.IsWarmedUp());
    for (int32_t listed :
         {first.GetInstanceID(), texture->GetInstanceID(), texture->GetInstanceID() + 1000, second.GetInstanceID()})
        settings.m_PreloadedShaders.push_back(PPtr<ShaderVariantCollectionReference>(listed));
    const int before = device.creations;
    settings.WarmUpPreloadedShaders();
    ShaderVariantCollection::CleanupClass();
    EXPECT_TRUE(first.IsWarmedUp());
    EXPECT_TRUE(second.IsWarmedUp());
    EXPECT_FALSE(unlisted.IsWarmedUp());
    EXPECT_EQ(before + 2, device.creations);
    DestroyAndFreeObject(texture);
}
} // namespace
