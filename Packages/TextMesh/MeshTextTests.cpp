// The text-mesh package on a canvas: the text reaches the drawn text at once and only when it differs,
// a font asset marks one rebuild only when it changes, the rebuild hands the asset's font and scaled
// size to the drawn text, the bounds follow the text, and a font set sizes its assets together.
#include <gtest/gtest.h>

#include <vector>

#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshFontSet.h"
#include "Packages/TextMesh/MeshText3D.h"
#include "Packages/TextMesh/MeshTextUI.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/TextMesh.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace meshtexttests
{
using Packages::TextMesh::MeshFontAsset;
using Packages::TextMesh::MeshTextUI;

// Adds the classes a text in the scene needs to the canvas test engine, and keeps what the tests
// create: script assets in m_Assets, native fonts and materials in m_Fonts, both released in
// TearDown.
class MeshTextTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    // The mesh text classes register in Game.dll (kTextMeshAssembly), so it is named beside the UI
    // library's assembly.
    MeshTextTest() : UICanvasEngineTest("Game.dll", VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        ::Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        TextRendering::TextMesh::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }
    void TearDown() override
    {
        // Users go before what they use: the objects with their texts first, then the assets, and
        // the native fonts and materials last, after the base TearDown.
        DestroyGameObjects();
        for (VantoEngine::Object* asset : m_Assets)
            VantoEngine::Object::DestroyImmediate(asset);
        // Runs while the fonts still exist, since they are freed only at the end.
        TextRendering::TextMeshGenerator::Flush();
        UICanvasEngineTest::TearDown();
        for (::Object* font : m_Fonts)
            DestroyAndFreeObject(font);
    }

    // Each call makes a new native font and returns its scripting wrapper; m_Fonts keeps the
    // native object for TearDown to free.
    VantoEngine::Font* Font()
    {
        ::Object* font = TextRendering::MakeFixedMetricsFont(kMemTest);
        m_Fonts.push_back(font);
        return static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(font));
    }

    // A font asset (or set) that goes with the test.
    template <class T> T* Asset(T* asset)
    {
        m_Assets.push_back(asset);
        return asset;
    }

    MeshTextUI* Text()
    {
        VantoEngine::GameObject* holder = MakeRectObject("Label", MakeCanvas("Canvas")->get_gameObject());
        // Added before the mesh text, so that GetUiText finds it from the first call on.
        holder->AddComponent<VantoEngine::UI::Text>();
        return holder->AddComponent<MeshTextUI>();
    }

    std::vector<VantoEngine::Object*> m_Assets;
    std::vector<::Object*> m_Fonts; // and the materials, destroyed after the objects
};

TEST_F(MeshTextTest, TheTextReachesTheDrawnTextOnlyWhenItDiffers)
{
    MeshTextUI* text = Text();
    text->set_text(scriptrt::StringNew("Norland"));
    EXPECT_EQ("Norland", scriptrt::StringToUTF8(text->GetUiText()->get_text()));
    // Goes past the mesh text, whose own field still holds "Norland". The next set_text compares
    // with that field and not with the drawn text, so this change survives.
    text->GetUiText()->set_text(scriptrt::StringNew("changed elsewhere"));
    // A new string object with the same characters: the comparison is by content, so it counts as
    // no change.
    text->set_text(scriptrt::StringNew("Norland"));
    EXPECT_EQ("changed elsewhere", scriptrt::StringToUTF8(text->GetUiText()->get_text())) << "the same text again";
}

TEST_F(MeshTextTest, AFontAssetMarksOneRebuildOnlyWhenItChanges)
{
    MeshTextUI* text = Text();
    text->fontSize = 10;
    // Settles the rebuild that is pending from creation, so that the count taken next is a steady
    // base.
    text->LateUpdate();
    const int32_t settled = text->GetRebuildCount();
    // Factor 1.5 on size 10 gives exactly 15, so rounding plays no part in the size check.
    auto* asset = Asset(MeshFontAsset::New(Font(), nullptr, 1.5f));

    text->set_font(asset);
    EXPECT_TRUE(text->IsRebuildPending());
    text->LateUpdate();
    EXPECT_EQ(settled + 1, text->GetRebuildCount());
    EXPECT_EQ(asset->font, text->GetUiText()->get_font());
    EXPECT_EQ(15, text->GetUiText()->get_fontSize()) << "the size times the asset's factor";

    text->set_font(asset);
    EXPECT_FALSE(text->IsRebuildPending()) << "the same asset again";
    text->LateUpdate();
    EXPECT_EQ(settled + 1, text->GetRebuildCount());
}

TEST_F(MeshTextTest, TheBoundsAreTheRebuiltTextsPreferredSizeAndGrowWithTheText)
{
    MeshTextUI* text = Text();
    // No late update follows, so the rebuild is still pending when the bounds are first asked.
    text->set_font(Asset(MeshFontAsset::New(Font(), nullptr, 1.0f)));
    text->set_text(scriptrt::StringNew("ab"));
    const float shortWidth = text->GetTextBounds().get_size().x;
    EXPECT_FALSE(text->IsRebuildPending()) << "asking the bounds rebuilds first";
    // Needs no rebuild: the string reaches the UI text at once, and the bounds read its preferred
    // width afresh.
    text->set_text(scriptrt::StringNew("abcd"));
    const float longWidth = text->GetTextBounds().get_size().x;
    EXPECT_GT(shortWidth, 0.0f);
    // With equal advances four characters measure twice as wide as two, whatever the canvas scale
    // is.
    EXPECT_NEAR(longWidth, 2.0f * shortWidth, 1e-3f) << "a fixed-metrics font";
}

TEST_F(MeshTextTest, TheFontSetterReachesEveryMeshTextOfTheObjectAndIgnoresOtherAssets)
{
    MeshTextUI* text = Text();
    auto* asset = Asset(MeshFontAsset::New(Font(), nullptr, 1.0f));
    // The setter looks for MeshText components, so it finds this MeshTextUI through its base
    // class.
    MeshTextUI::SetFontOnObject(text->get_gameObject(), asset);
    EXPECT_EQ(asset, text->get_font());
    MeshTextUI::SetFontOnObject(text->get_gameObject(), Font());
    EXPECT_EQ(nullptr, text->get_font()) << "an engine font is no font asset";
}

TEST_F(MeshTextTest, ATextInTheSceneDrawsThroughTheEnginesTextMeshAndMeasuresItsRenderer)
{
    ::GameObject& native = CreateGameObjectWithHideFlags("Sign", true, 0, {"Transform", "MeshRenderer", "TextMesh"});
    Track(native);
    auto* holder = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    // MeshText3D adds no drawing components itself; it looks up the TextMesh and the renderer that
    // the object was created with.
    auto* text = holder->AddComponent<Packages::TextMesh::MeshText3D>();
    text->fontSize = 0; // the font's own size
    text->set_text(scriptrt::StringNew("Norland"));
    EXPECT_EQ("Norland", scriptrt::StringToUTF8(text->GetTextMesh()->get_text()));

    ::Material* nativeMaterial = ::Material::CreateMaterial(nullptr, 0);
    // The material shares the font list because TearDown frees both in the same way.
    m_Fonts.push_back(nativeMaterial);
    auto* material = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(nativeMaterial));
    auto* asset = Asset(MeshFontAsset::New(Font(), material, 1.0f));
    text->set_font(asset);
    // Runs the pending rebuild, which puts the font and material in place for the two checks
    // below.
    const VantoEngine::Bounds shortBounds = text->GetTextBounds();
    EXPECT_EQ(asset->font, text->GetTextMesh()->get_font());
    EXPECT_EQ(material, text->GetRenderer()->get_sharedMaterial()) << "the asset's material";
    text->set_text(scriptrt::StringNew("Norland and the Isles"));
    EXPECT_GT(text->GetTextBounds().get_size().x, shortBounds.get_size().x) << "the renderer's bounds follow the text";
}

// A text lying in the map (turned about x) or slanted toward the camera measures the same width and
// height as one standing upright: the bounds follow the glyphs, not the box around their slant.
TEST_F(MeshTextTest, ATurnedTextMeasuresItsOwnWidthAndHeight)
{
    ::GameObject& native = CreateGameObjectWithHideFlags("Sign", true, 0, {"Transform", "MeshRenderer", "TextMesh"});
    Track(native);
    auto* holder = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    auto* text = holder->AddComponent<Packages::TextMesh::MeshText3D>();
    text->fontSize = 0;
    // With no material in the asset, the rebuild gives the renderer the font's own.
    text->set_font(Asset(MeshFontAsset::New(Font(), nullptr, 1.0f)));
    text->set_text(scriptrt::StringNew("Norland"));
    holder->get_transform()->set_localScale({0.5f, 0.5f, 1.0f});
    // Unturned, the text's axes are the world's x and y, the determinant is 1 and the solved size
    // is the box's own width and height, scale included.
    const VantoEngine::Vector3 upright = text->GetTextBounds().get_size();
    ASSERT_GT(upright.x, 0.0f);
    ASSERT_GT(upright.y, 0.0f);
    for (const float angle : {90.0f, 75.0f, -30.0f})
    {
        // At 90 degrees the text's up axis lies along world z, so the height comes from the box's
        // depth. At 75 a half height h reaches 0.259h along y and 0.966h along z, and weighting
        // these by the same factors gives 0.067h + 0.933h = h. At -30 one part is negative, which
        // Abs removes.
        holder->get_transform()->set_rotation(VantoEngine::Quaternion::Euler(angle, 0.0f, 0.0f));
        const VantoEngine::Vector3 turned = text->GetTextBounds().get_size();
        EXPECT_NEAR(upright.x, turned.x, 1e-3f) << angle;
        EXPECT_NEAR(upright.y, turned.y, 1e-3f) << angle;
    }
    // Turned in its own plane by 45 degrees its axes cannot be told apart: the box around it.
    holder->get_transform()->set_rotation(VantoEngine::Quaternion::Euler(0.0f, 0.0f, 45.0f));
    // Both axes become (0.707, 0.707, 0) in absolute value, so aa, ab and bb are all about 1 and
    // the determinant is about 0, below kSeparableAxes; MeasureBounds then returns the renderer's
    // box unchanged.
    const VantoEngine::Vector3 box = text->GetRenderer()->get_bounds().get_size();
    EXPECT_NEAR(box.x, text->GetTextBounds().get_size().x, 1e-4f);
}

TEST_F(MeshTextTest, AFontSetGivesItsFactorToEveryAsset)
{
    auto* set = Asset(VantoEngine::ScriptableObject::CreateInstance<Packages::TextMesh::MeshFontSet>());
    // The list itself is still null here, not just empty.
    EXPECT_EQ(nullptr, set->GetDefaultFont());
    set->fonts = scriptrt::List<MeshFontAsset*>::New();
    auto* first = Asset(MeshFontAsset::New(Font(), nullptr, 1.0f));
    auto* second = Asset(MeshFontAsset::New(Font(), nullptr, 1.0f));
    // The order of adding matters, as the entry at index 0 is the default font.
    set->fonts->Add(first);
    set->fonts->Add(second);
    // The factor replaces each asset's own and is not multiplied into it, so the exact float
    // comparisons below hold and a second call with 1.25 would change nothing.
    set->ApplySizeFactor(1.25f);
    EXPECT_EQ(first, set->GetDefaultFont());
    EXPECT_EQ(1.25f, set->sizeFactor);
    EXPECT_EQ(1.25f, first->sizeFactor);
    EXPECT_EQ(1.25f, second->sizeFactor);
}
} // namespace meshtexttests
