// GUI textures, GUI texts and the GUI layer through the API against the engine's natives.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Testing/LogCapture.h"

namespace guielementapitests
{
using scriptrt::StringNew;
using VantoEngine::Color;
using VantoEngine::Rect;
using VantoEngine::Vector3;

// Runs the tests with the layer's class-wide setup in place, on objects created through the API
// and tracked by their native side.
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
        // The base goes down first and the class-wide cleanups follow, the reverse of the order in
        // SetUp.
        ScriptingApiEngineTest::TearDown();
        GUILayer::CleanupClass();
        GUITexture::CleanupClass();
    }

    // Creates the object through the API but passes Track the native object behind it; the leading
    // :: selects the engine's GameObject rather than the API's.
    VantoEngine::GameObject* Make(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(StringNew(name));
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made;
    }
};

// The colour channels and inset values are exact in binary floating point, so they can be compared
// for equality without a tolerance. The negative x shows that an inset may start left of the
// element's position.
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
    // With the x and y scale at zero, the size comes from the inset alone: x runs from 0 to 20 and
    // y from 0 to 10.
    texture->set_pixelInset(Rect{0.0f, 0.0f, 20.0f, 10.0f});
    // The near edges belong to the element and the far ones do not. Each miss fails on one axis
    // only: (20, 5) is outside in x but inside in y, and (5, 10) the other way round.
    EXPECT_TRUE(texture->HitTest(Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(texture->HitTest(Vector3{19.5f, 9.5f, 0.0f}));
    EXPECT_FALSE(texture->HitTest(Vector3{20.0f, 5.0f, 0.0f}));
    EXPECT_FALSE(texture->HitTest(Vector3{5.0f, 10.0f, 0.0f}));
}

TEST_F(GUIElementApiTest, TheGUITextsMaterialBecomesItsOwnCopyOnceAndIsKept)
{
    TextRendering::Font* font = TextRendering::MakeFixedMetricsFont(kMemTest);
    // The material needs an instance ID because the font refers to it by that ID, not by pointer.
    auto* fontMaterial = static_cast<Material*>(Object::AssignNewInstanceID(VANTO_NEW(Material, kMemTest)(kMemTest)));
    fontMaterial->Reset();
    fontMaterial->SetName("Label");
    font->m_DefaultMaterial = PPtr<Material>(fontMaterial->GetInstanceID());
    VantoEngine::GameObject* holder = Make("Label");
    auto* text = holder->AddComponent<VantoEngine::GUIText>();
    ASSERT_NE(nullptr, text);
    auto& native = *static_cast<TextRendering::GUIText*>(text->GetNativePtr());
    // The font is set on the native text, again by instance ID, before the material is first asked
    // for.
    native.SetFont(font->GetInstanceID());

    VantoEngine::Material* first = text->get_material();
    ASSERT_NE(nullptr, first);
    auto* copy = static_cast<Material*>(first->GetNativePtr());
    // The text must not hand out the font's shared material: the copy has its own address, the
    // "(Instance)" suffix and the text as its owner, and the text now refers to it.
    EXPECT_NE(fontMaterial, copy);
    EXPECT_STREQ("Label (Instance)", copy->GetName());
    EXPECT_EQ(native.GetInstanceID(), copy->GetOwnerInstanceID());
    EXPECT_EQ(copy->GetInstanceID(), native.GetMaterialInstanceID());
    // Asked again, the copy is the text's own already: no second copy.
    EXPECT_EQ(first, text->get_material());
    EXPECT_EQ(copy->GetInstanceID(), native.GetMaterialInstanceID());

    // These three were never given to Track, so the test frees them itself.
    DestroyAndFreeObject(copy);
    DestroyAndFreeObject(fontMaterial);
    DestroyAndFreeObject(font);
}

TEST_F(GUIElementApiTest, WithoutAnyFontTheGUITextAsksTheBuiltInResourcesForFontMat)
{
    BuiltinResourceManager resources;
    resources.InitializeResources(); // the table, but no file behind it
    // Lookups now reach a manager that knows the resource names but has no file to load them from,
    // so both the font and its material fail to load.
    BuiltinResourceManager* previous = ExchangeBuiltinResourceManager(&resources);
    auto* text = Make("Label")->AddComponent<VantoEngine::GUIText>();
    ASSERT_NE(nullptr, text);
    // The capture starts after the component is added, so the counts cover the material request:
    // one message for the font, one for Font.mat.
    LogCapture log;
    VantoEngine::Material* material = text->get_material();
    EXPECT_EQ(1u, log.CountOf("Couldn't load default font!"));
    EXPECT_EQ(1u, log.CountOf("The resource Font.mat could not be loaded from the resource file!"));
    // Nothing found: the copy is the process's default material's, and the text's own.
    ASSERT_NE(nullptr, material);
    auto& native = *static_cast<TextRendering::GUIText*>(text->GetNativePtr());
    auto* copy = static_cast<Material*>(material->GetNativePtr());
    EXPECT_NE(Material::GetDefaultMaterial(), copy);
    // The expected name is built from the default material's at run time, so the test does not
    // depend on what that material is called.
    EXPECT_EQ(std::string(Material::GetDefaultMaterial()->GetName()) + " (Instance)", copy->GetName());
    EXPECT_EQ(native.GetInstanceID(), copy->GetOwnerInstanceID());
    EXPECT_EQ(copy->GetInstanceID(), native.GetMaterialInstanceID());
    DestroyAndFreeObject(copy);
    // The previous manager goes back in before the local one destroys its resources, so lookups no
    // longer reach it by then.
    ExchangeBuiltinResourceManager(previous);
    resources.DestroyAllResources();
}
} // namespace guielementapitests
