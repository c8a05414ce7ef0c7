// GUI textures and the GUI layer through the API against the engine's natives.

#include <gtest/gtest.h>

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace guielementapitests
{
using scriptrt::StringNew;
using VantoEngine::Color;
using VantoEngine::Rect;
using VantoEngine::Vector3;

class GUIElementApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    GUIElementApiTest() : ScriptingApiEngineTest("GUIElementApiTests.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        GUILayer::InitializeClass();
    }
    void TearDown() override
    {
        ScriptingApiEngineTest::TearDown();
        GUILayer::CleanupClass();
        GUITexture::CleanupClass();
    }

    VantoEngine::GameObject* Make(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(StringNew(name));
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made;
    }
};

TEST_F(GUIElementApiTest, ColourAndInsetRoundTripAndANullTextureReadsBackNull)
{
    auto* texture = Make("Badge")->AddComponent<VantoEngine::GUITexture>();
    ASSERT_NE(nullptr, texture);
    texture->set_color(Color{0.125f, 0.25f, 0.5f, 1.0f});
    const Color colour = texture->get_color();
    EXPECT_EQ(0.125f, colour.r);
    EXPECT_EQ(0.25f, colour.g);
    EXPECT_EQ(0.5f, colour.b);
    EXPECT_EQ(1.0f, colour.a);
    texture->set_pixelInset(Rect{-8.0f, 4.0f, 16.0f, 32.0f});
    const Rect inset = texture->get_pixelInset();
    EXPECT_EQ(-8.0f, inset.m_XMin);
    EXPECT_EQ(4.0f, inset.m_YMin);
    EXPECT_EQ(16.0f, inset.m_Width);
    EXPECT_EQ(32.0f, inset.m_Height);
    texture->set_texture(nullptr);
    EXPECT_EQ(nullptr, texture->get_texture());
}

TEST_F(GUIElementApiTest, TheElementHitTestUsesTheScreenWithoutACamera)
{
    VantoEngine::GameObject* holder = Make("Badge");
    auto* texture = holder->AddComponent<VantoEngine::GUITexture>();
    ASSERT_NE(nullptr, texture);
    // A fixed 20 × 10 pixel rectangle at the screen's origin.
    holder->get_transform()->set_localScale(Vector3{0.0f, 0.0f, 1.0f});
    texture->set_pixelInset(Rect{0.0f, 0.0f, 20.0f, 10.0f});
    EXPECT_TRUE(texture->HitTest(Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(texture->HitTest(Vector3{19.5f, 9.5f, 0.0f}));
    EXPECT_FALSE(texture->HitTest(Vector3{20.0f, 5.0f, 0.0f}));
    EXPECT_FALSE(texture->HitTest(Vector3{5.0f, 10.0f, 0.0f}));
}
} // namespace guielementapitests
