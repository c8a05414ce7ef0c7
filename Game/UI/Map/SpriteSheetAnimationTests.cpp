// The sprite sheet at a fixed frame time: the defaults' frame count, cycle and first tile, a non-looping
// sheet's one cycle that hides its renderer, the start delay (a tiny one is none), a disable during the
// delay that cancels it, and a start frame kept inside the frame count.

#include <gtest/gtest.h>

#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Game/UI/Map/SpriteSheetAnimation.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace spritesheetanimationtests
{
using Game::SpriteSheetAnimation;

class SpriteSheetAnimationTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    // An animated quad whose renderer draws a material without a shader, which keeps what is set on it.
    SpriteSheetAnimation* Sheet(int32_t tilesX, int32_t tilesY, bool loop, float delay = 0.0f)
    {
        VantoEngine::GameObject* holder = MeshObject("Effect");
        auto* material =
            static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
        m_Assets.push_back(material);
        holder->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(material);
        holder->SetActive(false);
        auto* sheet = holder->AddComponent<SpriteSheetAnimation>();
        sheet->tilesX = tilesX;
        sheet->tilesY = tilesY;
        sheet->loop = loop;
        sheet->startDelay = delay;
        sheet->playOnStart = true;
        holder->SetActive(true);
        sheet->Start();
        return sheet;
    }
    static Vector4f ScaleAndOffset(SpriteSheetAnimation* sheet)
    {
        auto* native = static_cast<::Material*>(sheet->material->GetNativePtr());
        return native->GetTextureScaleAndOffset(FastPropertyName(SpriteSheetAnimation::kTextureProperty));
    }
    static bool Shown(SpriteSheetAnimation* sheet) { return sheet->renderer->get_enabled(); }
};

TEST_F(SpriteSheetAnimationTest, TheDefaultsShowSixteenFramesOverAHalfSecondFromTheTopRow)
{
    SpriteSheetAnimation* sheet = Sheet(4, 4, true);
    EXPECT_EQ(16, sheet->frameCount);
    EXPECT_NEAR(16.0f / 30.0f, sheet->cycleDuration, 1e-6f);
    EXPECT_EQ(4, sheet->frame);
    const Vector4f tile = ScaleAndOffset(sheet);
    EXPECT_FLOAT_EQ(0.25f, tile.x);
    EXPECT_FLOAT_EQ(0.25f, tile.y);
    EXPECT_FLOAT_EQ(0.0f, tile.z);
    EXPECT_FLOAT_EQ(0.75f, tile.w);
    // The bottom row comes last: the cycle ends on frame 3 and starts over with the top row.
    for (int frame = 0; frame < 40 && !sheet->cycled; ++frame)
        Frame(0.1);
    EXPECT_TRUE(sheet->cycled);
    EXPECT_EQ(3, sheet->frame);
    EXPECT_FLOAT_EQ(0.75f, ScaleAndOffset(sheet).z);
    EXPECT_FLOAT_EQ(1.0f, ScaleAndOffset(sheet).w);
    for (int frame = 0; frame < 5 && sheet->frame == 3; ++frame)
        Frame(0.1);
    EXPECT_EQ(4, sheet->frame);
    EXPECT_TRUE(Shown(sheet));
}

TEST_F(SpriteSheetAnimationTest, ANonLoopingSheetStepsOneCycleThenHidesItsRenderer)
{
    SpriteSheetAnimation* sheet = Sheet(2, 2, false);
    int steps = 1; // the first step comes with the start
    while (Shown(sheet) && steps < 10)
    {
        const int32_t before = sheet->frame;
        Frame(0.1);
        if (sheet->frame != before)
            ++steps;
    }
    EXPECT_EQ(4, steps);
    EXPECT_FALSE(Shown(sheet));
    EXPECT_FALSE(sheet->started);
}

TEST_F(SpriteSheetAnimationTest, ATinyDelayIsNoneAndHalfASecondHoldsTheFirstStep)
{
    SpriteSheetAnimation* immediate = Sheet(4, 4, true, 0.00005f);
    EXPECT_EQ(4, immediate->frame);
    SpriteSheetAnimation* delayed = Sheet(4, 4, true, 0.5f);
    EXPECT_EQ(3, delayed->frame);
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.1);
    EXPECT_EQ(3, delayed->frame) << "0.4 s in";
    Frame(0.1);
    Frame(0.1);
    EXPECT_NE(3, delayed->frame) << "past 0.5 s";
}

TEST_F(SpriteSheetAnimationTest, ADisableDuringTheDelayCancelsTheDelayedStart)
{
    SpriteSheetAnimation* sheet = Sheet(4, 4, true, 0.5f);
    sheet->get_gameObject()->SetActive(false);
    for (int frame = 0; frame < 8; ++frame)
        Frame(0.1);
    EXPECT_EQ(3, sheet->frame);
    EXPECT_FALSE(sheet->started);
    // Enabled again it starts over from the frame before the top row, after its delay.
    sheet->get_gameObject()->SetActive(true);
    EXPECT_EQ(3, sheet->frame);
    EXPECT_TRUE(sheet->started);
    for (int frame = 0; frame < 7; ++frame)
        Frame(0.1);
    EXPECT_NE(3, sheet->frame);
}

TEST_F(SpriteSheetAnimationTest, AStartFrameBeyondTheCountIsKeptInsideIt)
{
    VantoEngine::GameObject* holder = MeshObject("Effect");
    holder->SetActive(false);
    auto* sheet = holder->AddComponent<SpriteSheetAnimation>();
    sheet->startFrame = 18;
    holder->SetActive(true);
    sheet->Init();
    EXPECT_EQ(2, sheet->startFrame);
}

TEST_F(SpriteSheetAnimationTest, ASheetWithoutTilesFailsItsStartInsteadOfDividingByZero)
{
    struct Case
    {
        int32_t tilesX;
        int32_t tilesY;
    };
    for (const Case& c : {Case{0, 4}, Case{4, 0}, Case{-2, 3}})
    {
        VantoEngine::GameObject* holder = MeshObject("Effect");
        holder->SetActive(false);
        auto* sheet = holder->AddComponent<SpriteSheetAnimation>();
        sheet->tilesX = c.tilesX;
        sheet->tilesY = c.tilesY;
        sheet->playOnStart = true;
        holder->SetActive(true);
        EXPECT_THROW(sheet->Start(), scriptrt::ManagedException) << c.tilesX << " x " << c.tilesY;
        EXPECT_FALSE(sheet->started);
        Frame(0.1);
    }
}
} // namespace spritesheetanimationtests
