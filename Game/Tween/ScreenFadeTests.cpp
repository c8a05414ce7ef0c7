// The screen-fade object: made once, where and how it stands, its depth and texture changed, removed
// and made afresh, and the solid texture of the screen's size.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Game/Tween/TweenTestSupport.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/Settings/Screen.h"

namespace screenfadetests
{
using Game::TweenEngine;
using tweentestsupport::SameVector;
using VantoEngine::Color;
using VantoEngine::GameObject;
using VantoEngine::Vector3;

// The fader pointer is a static of TweenEngine and the screen manager is global, so both outlive a
// test; SetUp and TearDown give each test a clean pair and put the global one back.
class ScreenFadeTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        // AddScreenFadeObject refuses while a fader exists, so a test must begin with none.
        TweenEngine::screenFadeObject = nullptr;
        // A small screen of its own: the solid texture is of its size.
        m_Screen.SetScreenSize(64, 48);
        // Kept for TearDown to restore: m_Screen is a member of the fixture, and the global
        // pointer must not point at it once the fixture is gone.
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        // The fader and the textures are the test's: none stays for the next.
        if (VantoEngine::IsAlive(TweenEngine::screenFadeObject))
            VantoEngine::Object::DestroyImmediate(TweenEngine::screenFadeObject);
        // Cleared even when the object was already dead, since the static would otherwise keep its
        // stale address.
        TweenEngine::screenFadeObject = nullptr;
        for (VantoEngine::Texture* texture : m_Textures)
            if (VantoEngine::IsAlive(texture))
                VantoEngine::Object::DestroyImmediate(texture);
        m_Textures.clear();
        // The tests' own objects go before the base teardown, and the screen goes back last, so
        // everything before that still sees the 64 by 48 screen.
        TweenEngineTest::TearDown();
        GUITexture::CleanupClass();
        SetScreenManager(m_PreviousScreen);
    }

    static VantoEngine::GUITexture* FadeTexture(GameObject* fader)
    {
        return fader->GetComponent<VantoEngine::GUITexture>();
    }
    // The fader's texture, to be destroyed with the test.
    VantoEngine::Texture* Keep(VantoEngine::Texture* texture)
    {
        // Hands its argument back so that a call can be wrapped where the texture is obtained.
        m_Textures.push_back(texture);
        return texture;
    }
    VantoEngine::Texture2D* SmallTexture()
    {
        // 4 by 4 cannot be mistaken for the solid texture, which has the screen's size.
        auto* texture = VantoEngine::Texture2D::New(4, 4);
        Keep(texture);
        return texture;
    }

private:
    std::vector<VantoEngine::Texture*> m_Textures;
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
};

TEST_F(ScreenFadeTest, TheFaderIsMadeOnceInvisibleAtTheMiddleAtItsDepthWithABlackScreenTexture)
{
    GameObject* fader = TweenEngine::AddScreenFadeObject();
    ASSERT_NE(nullptr, fader);
    EXPECT_EQ("ScreenFader", gametestsupport::Utf8(fader->get_name()));
    // x and y at 0.5 are the middle of the screen, and z carries the depth, here the one used when
    // the call names none.
    EXPECT_TRUE(SameVector(Vector3{0.5f, 0.5f, 999999.0f}, TransformOf(fader)->get_position()));
    VantoEngine::GUITexture* guiTexture = FadeTexture(fader);
    ASSERT_TRUE(VantoEngine::IsAlive(guiTexture));
    const Color colour = guiTexture->get_color();
    EXPECT_EQ(0.5f, colour.r);
    EXPECT_EQ(0.0f, colour.a) << "invisible until a fade raises its alpha";
    // Handed to Keep before any check on it, so a failing assertion below still leaves it to
    // TearDown.
    auto* texture = static_cast<VantoEngine::Texture2D*>(Keep(guiTexture->get_texture()));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(VantoEngine::Screen::get_width(), texture->get_width());
    EXPECT_EQ(VantoEngine::Screen::get_height(), texture->get_height());
    // The last pixel of a 64 by 48 texture, so a fill that stops short would show.
    const Color pixel = texture->GetPixel(63, 47);
    EXPECT_EQ(0.0f, pixel.r + pixel.g + pixel.b);
    EXPECT_EQ(1.0f, pixel.a);

    // A second one is refused and the first stays as it was.
    EXPECT_EQ(nullptr, TweenEngine::AddScreenFadeObject(SmallTexture(), 7));
    // Compared by address: the small texture passed to the refused call must not have replaced the
    // first one.
    EXPECT_EQ(texture, guiTexture->get_texture());
    EXPECT_EQ(999999.0f, TransformOf(fader)->get_position().z);
}

TEST_F(ScreenFadeTest, DepthAndTextureChangeAndARemovedFaderIsMadeAfresh)
{
    VantoEngine::Texture2D* first = SmallTexture();
    GameObject* fader = TweenEngine::AddScreenFadeObject(first);
    TweenEngine::SetScreenFadeDepth(5);
    // Only z takes the new depth; x and y stay at the middle.
    EXPECT_TRUE(SameVector(Vector3{0.5f, 0.5f, 5.0f}, TransformOf(fader)->get_position()));
    VantoEngine::Texture2D* second = SmallTexture();
    TweenEngine::SetScreenFadeTexture(second);
    EXPECT_EQ(second, FadeTexture(fader)->get_texture());

    TweenEngine::RemoveScreenFadeObject();
    // The fader is checked after a whole frame, so the test does not ask that the removal be
    // immediate.
    TweenFrame();
    EXPECT_FALSE(VantoEngine::IsAlive(fader));
    // Without a fader these change nothing and raise nothing.
    TweenEngine::SetScreenFadeDepth(3);
    TweenEngine::SetScreenFadeTexture(first);
    TweenEngine::RemoveScreenFadeObject();
    GameObject* fresh = TweenEngine::AddScreenFadeObject(first, 12);
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(fader, fresh);
    // The depth comes from this call: neither the 5 of the removed fader nor the 3 set while there
    // was none carries over.
    EXPECT_EQ(12.0f, TransformOf(fresh)->get_position().z);
}

TEST_F(ScreenFadeTest, TheSolidTextureIsOfTheScreensSizeInARGB32WithEveryPixelInTheColour)
{
    const Color tint{0.25f, 0.5f, 1.0f, 1.0f};
    VantoEngine::Texture2D* texture = TweenEngine::MakeSolidScreenTexture(tint);
    Keep(texture);
    const int32_t width = VantoEngine::Screen::get_width();
    const int32_t height = VantoEngine::Screen::get_height();
    // Pins the width to the fixture's screen; the comparisons below would also hold for some other
    // screen that both sides read.
    ASSERT_EQ(64, width);
    EXPECT_EQ(width, texture->get_width());
    EXPECT_EQ(height, texture->get_height());
    EXPECT_EQ(5, static_cast<::Texture2D*>(texture->GetNativePtr())->GetTextureFormat());
    // The first pixel, the last at 63, 47, and one halfway along row 0 at 32, 0.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, height - 1}, std::pair{width / 2, 0}})
    {
        const Color pixel = texture->GetPixel(x, y);
        // 0.25 of 255 is 63.75, which no byte holds, so red and green may be off by up to one step
        // of 1/255; blue at 1.0 is exactly 255.
        EXPECT_NEAR(0.25f, pixel.r, 1.0f / 255.0f) << x << ", " << y;
        EXPECT_NEAR(0.5f, pixel.g, 1.0f / 255.0f) << x << ", " << y;
        EXPECT_EQ(1.0f, pixel.b) << x << ", " << y;
    }
}
} // namespace screenfadetests
