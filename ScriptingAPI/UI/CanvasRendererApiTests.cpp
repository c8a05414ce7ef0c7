// Canvas scale and canvas-renderer materials through the API against the engine's natives: the root keeps the
// scale with its floor and ignores NaN, material slots refuse indices outside them with the engine's message,
// the built-in canvas materials come back as one wrapper each, and "moved" reads exactly the bits 0x407 of the
// renderer's change flags.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/UI/CanvasApiTestSupport.h"
#include "Testing/LogCapture.h"

namespace UI
{
struct CanvasRendererTestAccess
{
    static void SetChangeFlags(CanvasRenderer& renderer, uint16_t flags) { renderer.m_ChangeFlags = flags; }
};
} // namespace UI

namespace canvasrendererapitests
{
using ApiCanvas = VantoEngine::Canvas;
using ApiCanvasRenderer = VantoEngine::CanvasRenderer;
using ApiMaterial = VantoEngine::Material;

constexpr const char* kOutOfBoundsMaterial = "Failed setting material. Index is out of bounds.";

class CanvasRendererApiTest : public scriptingapitests::CanvasEngineTest
{
protected:
    CanvasRendererApiTest() : CanvasEngineTest("CanvasRendererApiTests.dll") {}

    // The built-in canvas materials are made on first use and kept for the process: freed after each test,
    // no test sees another's and the process ends without them.
    void TearDown() override
    {
        for (ApiMaterial* material :
             {ApiCanvas::GetDefaultCanvasMaterial(), ApiCanvas::GetETC1SupportedCanvasMaterial()})
            if (material != nullptr)
                DestroyAndFreeObject(static_cast<Object*>(material->GetNativePtr()));
        CanvasEngineTest::TearDown();
    }

    static std::string NameOf(ApiMaterial* material)
    {
        return material != nullptr ? scriptrt::StringToUTF8(material->get_name()) : std::string("<none>");
    }
};

TEST_F(CanvasRendererApiTest, HasMovedReadsEachBitOf0x407AndNoOther)
{
    ApiCanvasRenderer* renderer = MakeLooseRenderer("Moved");
    auto& native = *static_cast<UI::CanvasRenderer*>(renderer->GetNativePtr());
    for (int bit = 0; bit < 16; ++bit)
    {
        UI::CanvasRendererTestAccess::SetChangeFlags(native, uint16_t(1u << bit));
        EXPECT_EQ(((0x407u >> bit) & 1u) != 0, renderer->get_hasMoved()) << "bit " << bit;
    }
    UI::CanvasRendererTestAccess::SetChangeFlags(native, 0);
    EXPECT_FALSE(renderer->get_hasMoved());
}

TEST_F(CanvasRendererApiTest, TheRootKeepsTheScaleWithItsFloorAndIgnoresANaNScaleFactor)
{
    ApiCanvas* root = MakeCanvas("Root");
    ApiCanvas* nested = MakeCanvas("Nested", TransformOf(root));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float set;
        float scale;
        float pixelsPerUnit;
    } cases[] = {{2.5f, 2.5f, 2.5f},          {0.0f, 0.0001f, 0.0001f}, {-3.0f, 0.0001f, 0.0001f},
                 {0.0002f, 0.0002f, 0.0002f}, {nan, 0.0002f, 0.0002f},  {7.0f, 7.0f, 7.0f}};
    for (const auto& c : cases)
    {
        // Set through the nested canvas: both are kept on the root, which every canvas below reads.
        nested->set_scaleFactor(c.set);
        nested->set_referencePixelsPerUnit(c.set);
        EXPECT_EQ(c.scale, root->get_scaleFactor()) << c.set;
        EXPECT_EQ(c.scale, nested->get_scaleFactor()) << c.set;
        EXPECT_EQ(c.pixelsPerUnit, root->get_referencePixelsPerUnit()) << c.set;
        EXPECT_EQ(c.pixelsPerUnit, nested->get_referencePixelsPerUnit()) << c.set;
    }
}

TEST_F(CanvasRendererApiTest, MaterialSlotsRefuseIndicesOutsideThemWithTheEnginesMessage)
{
    ApiMaterial* first = ApiCanvas::GetDefaultCanvasMaterial();
    ApiMaterial* second = ApiCanvas::GetETC1SupportedCanvasMaterial();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ApiCanvasRenderer* renderer = MakeLooseRenderer("Materials");
    renderer->set_materialCount(2);
    renderer->SetMaterial(first, 0);
    renderer->SetMaterial(second, 1);
    EXPECT_EQ(first, renderer->GetMaterial(0));
    EXPECT_EQ(second, renderer->GetMaterial(1));

    for (const int32_t index : {2, -1, std::numeric_limits<int32_t>::min()})
    {
        LogCapture log;
        renderer->SetMaterial(first, index);
        EXPECT_EQ(1u, log.CountOf(kOutOfBoundsMaterial)) << index;
        EXPECT_EQ(nullptr, renderer->GetMaterial(index)) << index;
    }
    EXPECT_EQ(2, renderer->get_materialCount());
    EXPECT_EQ(first, renderer->GetMaterial(0));
    EXPECT_EQ(second, renderer->GetMaterial(1));

    // A count below 0 empties the list.
    renderer->set_materialCount(-4);
    EXPECT_EQ(0, renderer->get_materialCount());
    EXPECT_EQ(nullptr, renderer->GetMaterial(0));
}

TEST_F(CanvasRendererApiTest, TheBuiltInCanvasMaterialsAreOneWrapperEachWithTheirNames)
{
    ApiMaterial* standard = ApiCanvas::GetDefaultCanvasMaterial();
    ApiMaterial* etc1 = ApiCanvas::GetETC1SupportedCanvasMaterial();
    EXPECT_EQ("Default UI Material", NameOf(standard));
    EXPECT_EQ("ETC1 Supported UI Material", NameOf(etc1));
    EXPECT_EQ(standard, ApiCanvas::GetDefaultCanvasMaterial());
    EXPECT_EQ(etc1, ApiCanvas::GetETC1SupportedCanvasMaterial());
    EXPECT_NE(standard, etc1);
}
} // namespace canvasrendererapitests
