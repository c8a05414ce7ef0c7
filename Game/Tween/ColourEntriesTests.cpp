// The colour entries: one tween per object of a hierarchy (children marked), the start colour set at
// once by the from forms with "amount" or "alpha" as its alpha, and the screen fades, which need the
// screen-fade object.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenTestSupport.h"
#include "Runtime/Camera/GUITexture.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "Testing/LogCapture.h"

namespace colourentriestests
{
using Game::TweenEngine;
using VantoEngine::Color;
using VantoEngine::GameObject;

// Builds small lit hierarchies and looks at three places: the light's colour, the table held by
// the started tween, and the count of registered tweens. An entry call creates its tweens at once,
// while their steps run only in TweenFrames, so a check placed before TweenFrames sees what the
// entry itself did.
class ColourEntriesTest : public tweentestsupport::TweenFamilyTest
{
protected:
    void SetUp() override
    {
        TweenFamilyTest::SetUp();
        // The fader is a static of the engine, shared by all tests, so each test starts without
        // one and must add its own.
        TweenEngine::screenFadeObject = nullptr;
    }
    void TearDown() override
    {
        // A test may leave no fader or one already destroyed, so only a live one is destroyed; the
        // static is then cleared so that no later test sees a dead object.
        if (VantoEngine::IsAlive(TweenEngine::screenFadeObject))
            VantoEngine::Object::DestroyImmediate(TweenEngine::screenFadeObject);
        TweenEngine::screenFadeObject = nullptr;
        TweenFamilyTest::TearDown();
        GUITexture::CleanupClass();
    }

    // Declaring this overload hides the inherited ones, so the using line below brings them back
    // for floats and bools.
    static scriptrt::ManagedObject* Boxed(Color value) { return scriptrt::ValueBox(Color::StaticClass(), &value); }
    using TweenFamilyTest::Boxed;

    // The light is the one colour slot put on the object, and it starts opaque white, so any
    // channel below 1 was written by a tween entry.
    GameObject* LitObject(const char* name, GameObject* parent = nullptr)
    {
        GameObject* object = MakeObject(name);
        if (parent != nullptr)
            TransformOf(object)->SetParent(TransformOf(parent));
        object->AddComponent<VantoEngine::Light>()->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
        return object;
    }
    static Color LightColour(GameObject* object) { return object->GetComponent<VantoEngine::Light>()->get_color(); }
    // Reads the first tween component, so it suits objects that carry a single running tween.
    static scriptrt::Hashtable* TableOf(GameObject* object) { return object->GetComponent<TweenEngine>()->arguments; }
    static bool Holds(scriptrt::Hashtable* table, Game::TweenKey key)
    {
        return Game::TweenArguments::Contains(table, key);
    }
};

TEST_F(ColourEntriesTest, ATintReachesEveryObjectOfTheHierarchyOnceAndMarksTheChildren)
{
    GameObject* root = LitObject("Root");
    std::vector<GameObject*> below;
    for (const char* name : {"Left", "Right"})
    {
        GameObject* child = LitObject(name, root);
        below.push_back(child);
        below.push_back(LitObject("Grandchild", child));
    }
    TweenEngine::TintTo(root, Color{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
    // One root, two children and two grandchildren give 5. The mark is stored in each child's copy
    // of the table, which is why the root's own table stays without it.
    EXPECT_EQ(5, RegistryCount());
    EXPECT_FALSE(Holds(TableOf(root), Game::TweenKey::IsChild));
    for (GameObject* object : below)
        EXPECT_TRUE(Holds(TableOf(object), Game::TweenKey::IsChild)) << gametestsupport::Utf8(object->get_name());
    TweenFrames(6);
    // Exact equality holds because the last step, at percentage 1, writes the end row itself after
    // the eased one.
    for (GameObject* object : below)
        EXPECT_EQ(0.0f, LightColour(object).g) << gametestsupport::Utf8(object->get_name());

    GameObject* alone = LitObject("Alone");
    LitObject("Left out", alone);
    TweenEngine::TintTo(alone, Table({{"g", Boxed(0.0f)}, {"include_children", Boxed(false)}}));
    // Counts only the new root's tween, so the five earlier ones must have left the registry by
    // now.
    EXPECT_EQ(1, RegistryCount());
}

TEST_F(ColourEntriesTest, TintFromStartsAtOnceWithTheAmountAsAlphaAndTakesOnlyThatKey)
{
    GameObject* object = LitObject("Lit");
    // Both alpha keys are given on purpose: "amount" is looked up first and ends the search, so
    // the start is blue with alpha 0.25 and "alpha" stays in the table.
    TweenEngine::TintFrom(
        object,
        Table({{"color", Boxed(Color{0.0f, 0.0f, 1.0f, 1.0f})}, {"amount", Boxed(0.25f)}, {"alpha", Boxed(0.5f)}}));
    const Color now = LightColour(object);
    EXPECT_EQ(1.0f, now.b);
    EXPECT_EQ(0.0f, now.r);
    EXPECT_EQ(0.25f, now.a);
    scriptrt::Hashtable* table = TableOf(object);
    EXPECT_FALSE(Holds(table, Game::TweenKey::Amount));
    EXPECT_TRUE(Holds(table, Game::TweenKey::Alpha)) << "left for the tween's end alpha";
    TweenFrames(6);
    // Back to white, with the alpha the tween reads from "alpha".
    const Color end = LightColour(object);
    EXPECT_EQ(1.0f, end.r);
    EXPECT_EQ(0.5f, end.a);
}

TEST_F(ColourEntriesTest, AlphaFromZeroOnAnOpaqueTextureClearsItAtOnceAndBringsItBack)
{
    GameObject* object = MakeObject("Badge");
    VantoEngine::GUITexture* texture = object->AddComponent<VantoEngine::GUITexture>();
    texture->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
    // The start alpha 0 is taken out of the table; if it stayed, the preparation would read it as
    // the end alpha too and the texture would never come back to 1.
    TweenEngine::AlphaFrom(object, 0.0f, 1.0f);
    EXPECT_EQ(0.0f, texture->get_color().a);
    EXPECT_EQ(1.0f, texture->get_color().r);
    TweenFrames(6);
    EXPECT_EQ(1.0f, texture->get_color().a);
}

TEST_F(ColourEntriesTest, TintFromOnNothingToColourEndsOnTransparentBlack)
{
    GameObject* object = MakeObject();
    // With no slot to read, the present colour is transparent black, and that is stored as the
    // "color" to tween back to; the white given is only the start.
    TweenEngine::TintFrom(object, Color{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
    TweenEngine* tween = StartedOn(object);
    ASSERT_NE(nullptr, tween->colourTargets);
    const Color end = (*(*tween->colourTargets)[0])[1];
    EXPECT_EQ(0.0f, end.r + end.g + end.b + end.a);
}

TEST_F(ColourEntriesTest, AScreenFadeNeedsTheFaderAndThenTintsIt)
{
    LogCapture log;
    TweenEngine::ScreenFadeTo(1.0f, 1.0f);
    TweenEngine::ScreenFadeFrom(Table({{"amount", Boxed(1.0f)}}));
    // The float form checks for the fader before it calls the table form, so each of the two calls
    // reports once, not twice.
    EXPECT_EQ(2u, Logged(log, Game::Keys::kTweenWithoutScreenFadeText));
    EXPECT_EQ(0, RegistryCount());

    GameObject* fader = TweenEngine::AddScreenFadeObject(nullptr);
    ASSERT_NE(nullptr, fader);
    TweenEngine::ScreenFadeTo(1.0f, 1.0f);
    EXPECT_EQ(1, RegistryCount());
    TweenFrames(6);
    // The table holds only "amount", so the end colour is the fader's present one with its alpha
    // replaced by 1.
    const Color colour = fader->GetComponent<VantoEngine::GUITexture>()->get_color();
    EXPECT_EQ(1.0f, colour.a);
    EXPECT_EQ(0.5f, colour.r) << "only the alpha fades";
}
} // namespace colourentriestests
