#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Graphics/BaseRenderer.h"

namespace
{
// Nodes along the camera's forward axis (+z), one unit boxes at the given depths; node 1 is lightmapped.
struct ClassifyFixture
{
    std::vector<RenderNode> nodes;
    dynamic_array<RenderObjectData> objects{kMemTest};
    dynamic_array<int32_t> order{kMemTest};

    void Add(float depth, int16_t subShader, bool lightmapped)
    {
        RenderNode node;
        node.worldAABB.m_Center = Vector3f(0.0f, 0.0f, depth);
        node.worldAABB.m_Extent = Vector3f(0.5f, 0.5f, 0.5f);
        node.settings.lightmapIndex = lightmapped ? 0 : 0xFFFF;
        nodes.push_back(node);
        RenderObjectData object{};
        object.nodeIndex = static_cast<uint32_t>(nodes.size() - 1);
        object.subShaderIndex = subShader;
        object.viewDepth = depth;
        objects.push_back(object);
        order.push_back(static_cast<int32_t>(objects.size() - 1));
    }
};
} // namespace

// A shader without a deferred sub-shader sends its object forward; a mixed main light also sends lightmapped ones
// (flagged, so the G-buffer skips them), any other main light keeps them; the receivers' box holds what lies within
// the shadow distance, an object half across it included.
TEST(DeferredShadingLoopTest, ClassificationSendsWhatTheGBufferCannotTakeForward)
{
    for (const bool mixed : {false, true})
    {
        SCOPED_TRACE(mixed ? "mixed main light" : "realtime main light");
        ClassifyFixture f;
        f.Add(2.0f, 0, false);   // G-buffer, within the shadows
        f.Add(5.0f, 0, true);    // lightmapped
        f.Add(10.3f, -1, false); // no deferred sub-shader (no shader at all), half within the distance
        f.Add(30.0f, 0, false);  // beyond the shadow distance
        DeferredClassifyInput input;
        input.nodes = f.nodes.data();
        input.shadowDistance = 10.0f;
        input.mainLightMixed = mixed;
        dynamic_array<uint8_t> flags(kMemTest);
        DeferredReceivers receivers;
        dynamic_array<RenderObjectData> forward(kMemTest);
        ClassifyDeferredObjects(f.objects, f.order, input, flags, receivers, forward);

        ASSERT_EQ(mixed ? 2u : 1u, forward.size());
        EXPECT_EQ(mixed ? 1u : 2u, forward[0].nodeIndex);
        EXPECT_EQ(kDeferredObjectWithinShadows, flags[0]);
        EXPECT_EQ(mixed ? kDeferredObjectWithinShadows | kDeferredObjectForward : kDeferredObjectWithinShadows,
                  flags[1]);
        EXPECT_EQ(kDeferredObjectWithinShadows, flags[2]) << "its near half lies within the distance";
        EXPECT_EQ(0, flags[3]);
        EXPECT_TRUE(receivers.forwardReceivers);
        EXPECT_FLOAT_EQ(1.5f, receivers.bounds[2]);
        EXPECT_FLOAT_EQ(10.8f, receivers.bounds[5]) << "the far object is not a receiver";
        EXPECT_FALSE(receivers.Empty());
    }
}

TEST(DeferredShadingLoopTest, NothingWithinTheShadowDistanceLeavesTheReceiversEmpty)
{
    ClassifyFixture f;
    f.Add(50.0f, 0, false);
    DeferredClassifyInput input;
    input.nodes = f.nodes.data();
    input.shadowDistance = 10.0f;
    dynamic_array<uint8_t> flags(kMemTest);
    DeferredReceivers receivers;
    dynamic_array<RenderObjectData> forward(kMemTest);
    ClassifyDeferredObjects(f.objects, f.order, input, flags, receivers, forward);
    EXPECT_TRUE(receivers.Empty());
    EXPECT_FALSE(receivers.forwardReceivers);
    EXPECT_TRUE(forward.empty());
}

// Every G-buffer object marks bit 7; bit 6 without lightmap or probes; bit 5 beyond the shadow distance; its layer's
// bit when some light excludes that layer (the fifth excluded layer has none).
TEST(DeferredShadingLoopTest, TheGBufferStencilValueCarriesTheObjectsBits)
{
    LayerStencilTable layers;
    BuildLayerStencilTable(layers, (1u << 1) | (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7));
    struct Case
    {
        int layer;
        uint8_t flags;
        bool lightmapped;
        uint8_t expected;
    };
    const Case cases[] = {
        {0, kDeferredObjectWithinShadows, false, 0xC0},
        {0, 0, false, 0xE0},
        {0, kDeferredObjectWithinShadows, true, 0x80},
        {3, kDeferredObjectWithinShadows, false, 0xC4},
        {1, 0, true, 0xA8},
        {7, kDeferredObjectWithinShadows, false, 0xC0},
    };
    for (const Case& c : cases)
    {
        RenderNode node;
        node.layer = c.layer;
        EXPECT_EQ(c.expected, GBufferStencilValue(node, c.flags, c.lightmapped, layers)) << "layer " << c.layer;
    }
}
