// The label backplates: a plate follows its text's bounds plus margin, at the text's place and
// rotation; it refreshes on its first three frames and afterwards only when the text (or the measured
// width) changes; the session's font starts the settling again; a side element stays at the text's edge.
#include <gtest/gtest.h>

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Map/BoundsEdgeAnchor.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshTextUI.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/Text.h"

namespace labelbackplatetests
{
using VantoEngine::Vector3;

// Slack for sizes that went through float sums and divisions. The positions below are compared
// without it.
constexpr float kTolerance = 1e-4f;

// Fixture for plates, texts and fonts built by hand. The tests call Update and Refresh themselves,
// so the number of refreshes is under their control.
class LabelBackplateTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    void TearDown() override
    {
        // The base goes first: the font assets handed to m_Assets are built on these fonts, so the
        // fonts are freed only once the base's teardown has run.
        MapObjectTest::TearDown();
        for (::Object* font : m_Fonts)
            DestroyAndFreeObject(font);
    }

    // A plate without corner sizes, so that its vertex span is the size it was given.
    Game::SlicedSpritePanel* Plate()
    {
        VantoEngine::GameObject* holder = MeshObject("Plate");
        auto* panel = holder->AddComponent<Game::SlicedSpritePanel>();
        // The sprite covers its whole 16 by 16 texture. The panel's fields are scene data, so the
        // mesh filter and renderer are wired here by hand.
        panel->sprite = AtlasSprite(16, 16, VantoEngine::Rect::New(0.0f, 0.0f, 16.0f, 16.0f));
        panel->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        panel->renderer = holder->GetComponent<VantoEngine::Renderer>();
        return panel;
    }
    // The nine-slice mesh is a grid of 4 by 4 vertices, so 0 and 15 are opposite corners. From 0
    // to 15 x grows and y falls, hence the swapped operands for y, which keep both sizes positive.
    // The panel must already have a mesh, which it gets with its first size.
    static Vector3 PlateSize(Game::SlicedSpritePanel* panel)
    {
        scriptrt::TypedArray<Vector3>* vertices = panel->GetMesh()->get_vertices();
        return {(*vertices)[15].x - (*vertices)[0].x, (*vertices)[0].y - (*vertices)[15].y, 0.0f};
    }
    // Each call makes its own canvas, font and font asset, so two texts in a test never share a
    // font by accident. The asset goes on before the text.
    Packages::TextMesh::MeshTextUI* MeshText(const char* text)
    {
        VantoEngine::GameObject* holder = MakeRectObject("Name", MakeCanvas("Canvas")->get_gameObject());
        holder->AddComponent<VantoEngine::UI::Text>();
        auto* meshText = holder->AddComponent<Packages::TextMesh::MeshTextUI>();
        auto* asset = Packages::TextMesh::MeshFontAsset::New(Font(), nullptr, 1.0f);
        m_Assets.push_back(asset);
        meshText->set_font(asset);
        meshText->set_text(scriptrt::StringNew(text));
        return meshText;
    }
    // A font with fixed metrics keeps the measured bounds independent of installed fonts. The
    // native object is what TearDown must free, so that is recorded, while callers get its
    // scripting wrapper.
    VantoEngine::Font* Font()
    {
        ::Object* font = TextRendering::MakeFixedMetricsFont(kMemTest);
        m_Fonts.push_back(font);
        return static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(font));
    }
    // A text plate over the text, margin (2, 1), nothing on the same object that refreshes by itself.
    Game::TextLabelBackplate* TextPlate(Packages::TextMesh::MeshText* text)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Backplate")));
        // An inactive object gets no Start or Update from the engine, so refreshCount moves only
        // through the test's own calls and the session's font is not applied unasked.
        holder->SetActive(false);
        auto* plate = holder->AddComponent<Game::TextLabelBackplate>();
        plate->text = text;
        plate->panel = Plate();
        plate->margin = {2.0f, 1.0f, 0.0f};
        return plate;
    }
    // Runs the plate's frame and says whether it resized its panel (the panel is knocked off its size
    // first, so any refresh shows).
    static bool Refreshes(Game::TextLabelBackplate* plate)
    {
        // Before the first refresh there is no mesh and nothing to knock off. If there is still
        // none after Update, that counts as no refresh.
        if (plate->panel->GetMesh() != nullptr)
            plate->panel->SetSize({}, {100.0f, 100.0f, 0.0f});
        plate->Update();
        // Width 100 is the marker for an untouched panel, so a test text must not measure 98,
        // which with the margin of 2 would look like no refresh.
        return plate->panel->GetMesh() != nullptr && PlateSize(plate->panel).x != 100.0f;
    }

    // Native fonts owned by the fixture until TearDown.
    std::vector<::Object*> m_Fonts;
};

TEST_F(LabelBackplateTest, ATextPlateFollowsTheTextsBoundsPlusTheMargin)
{
    Packages::TextMesh::MeshTextUI* text = MeshText("Norland");
    Game::TextLabelBackplate* plate = TextPlate(text);
    plate->Refresh();
    // The bounds are read from the text itself rather than written as numbers, so the test holds
    // for whatever metrics the font has. A text measuring 10 by 3 needs a plate of 12 by 4.
    const Vector3 bounds = text->GetTextBounds().get_size();
    EXPECT_NEAR(bounds.x + 2.0f, PlateSize(plate->panel).x, kTolerance);
    EXPECT_NEAR(bounds.y + 1.0f, PlateSize(plate->panel).y, kTolerance);
    EXPECT_EQ(text->get_transform()->get_position(), plate->panel->get_transform()->get_position())
        << "the plate sits at the text";

    // The margin still applies to a fixed height: 5 + 1 = 6. The width stays measured, so the
    // longer text must widen the plate at the same time.
    plate->fixedHeightOn = true;
    plate->fixedHeight = 5.0f;
    text->set_text(scriptrt::StringNew("Norland and the Isles"));
    plate->Refresh();
    EXPECT_NEAR(text->GetTextBounds().get_size().x + 2.0f, PlateSize(plate->panel).x, kTolerance) << "it grows";
    EXPECT_NEAR(6.0f, PlateSize(plate->panel).y, kTolerance) << "the fixed height replaces the measured one";
}

// A plate under a scaled parent (a marker shrunk by the camera's zoom) takes the measured size in its
// own units: drawn, it still frames the text with its margin scaled alike.
TEST_F(LabelBackplateTest, APlateUnderAScaledParentFramesTheTextOnceNotTwiceScaled)
{
    Packages::TextMesh::MeshTextUI* text = MeshText("Norland");
    Game::TextLabelBackplate* plate = TextPlate(text);
    VantoEngine::GameObject* parent = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Card")));
    // The two factors differ, so a plate that mixed up the axes or used one scale for both would
    // fail.
    parent->get_transform()->set_localScale({0.5f, 0.25f, 1.0f});
    // With false the plate keeps its local values and so takes on the parent's scale.
    plate->panel->get_transform()->SetParent(parent->get_transform(), false);
    plate->Refresh();
    const Vector3 bounds = text->GetTextBounds().get_size();
    // The bounds are in world units, the plate's vertices in its own. A text 10 wide gives 10 /
    // 0.5 + 2 = 22, drawn at half scale as 11: the text's 10 plus the margin of 2 shrunk to 1.
    EXPECT_NEAR(bounds.x / 0.5f + 2.0f, PlateSize(plate->panel).x, kTolerance);
    EXPECT_NEAR(bounds.y / 0.25f + 1.0f, PlateSize(plate->panel).y, kTolerance);
}

TEST_F(LabelBackplateTest, ATextPlateRefreshesOnItsFirstThreeFramesAndThenOnlyWhenTheTextChanges)
{
    Packages::TextMesh::MeshTextUI* text = MeshText("Norland");
    Game::TextLabelBackplate* plate = TextPlate(text);
    std::vector<bool> refreshed;
    // Five frames run past the three settling ones, so the last two show that an unchanged text
    // costs no refresh.
    for (int frame = 0; frame < 5; ++frame)
        refreshed.push_back(Refreshes(plate));
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), refreshed);
    EXPECT_FALSE(plate->IsSettling());

    // A newly made string with equal letters: the comparison must go by content, not by object.
    text->set_text(scriptrt::StringNew("Norland"));
    EXPECT_FALSE(Refreshes(plate)) << "the same text again";
    // The length stays the same, so comparing lengths would miss this change.
    text->set_text(scriptrt::StringNew("Norlend"));
    EXPECT_TRUE(Refreshes(plate)) << "a one-letter change";
    EXPECT_FALSE(Refreshes(plate)) << "once";

    // The flag overrides both conditions: settling is over and the text is unchanged.
    plate->alwaysRefresh = true;
    EXPECT_TRUE(Refreshes(plate)) << "always refresh";
}

TEST_F(LabelBackplateTest, TheSessionLabelFontReachesTheTextAndStartsTheSettlingFramesAgain)
{
    Game::GameSession* session = Session();
    auto* labelFont = Packages::TextMesh::MeshFontAsset::New(Font(), nullptr, 1.0f);
    m_Assets.push_back(labelFont);
    // The session's font must differ from the one MeshText gives the text, or the check after
    // ApplySessionFont would pass without any assignment.
    session->meshFontAsset = labelFont;
    Packages::TextMesh::MeshTextUI* text = MeshText("Norland");
    Game::TextLabelBackplate* plate = TextPlate(text);
    // One frame more than the settling needs. The assertion that follows makes sure the later
    // IsSettling comes from ApplySessionFont and not from frames left over.
    for (int frame = 0; frame < 4; ++frame)
        plate->Update();
    ASSERT_FALSE(plate->IsSettling());
    plate->ApplySessionFont();
    EXPECT_EQ(labelFont, text->get_font());
    EXPECT_TRUE(plate->IsSettling());

    // With neither the session nor the text having a font there is nothing to assign, yet the
    // count must still return to 0. The four frames below use up the settling once more so that
    // this can be seen.
    session->meshFontAsset = nullptr;
    text->set_font(nullptr);
    for (int frame = 0; frame < 4; ++frame)
        plate->Update();
    plate->ApplySessionFont();
    EXPECT_EQ(nullptr, text->get_font()) << "no label font leaves the text's";
    EXPECT_TRUE(plate->IsSettling()) << "settling again either way";
}

TEST_F(LabelBackplateTest, APlateWithoutSourceTakesTheFallbackSizeOnItsFirstThreeFramesAndNeverAgain)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Backplate")));
    holder->SetActive(false);
    // sourceRenderer stays null, which selects the fallback size. The margin is added to it as to
    // a measured size: 4 + 1 = 5 wide and 2 + 0.5 = 2.5 high.
    auto* plate = holder->AddComponent<Game::LabelBackplate>();
    plate->panel = Plate();
    plate->fallbackSize = {4.0f, 2.0f, 0.0f};
    plate->margin = {1.0f, 0.5f, 0.0f};
    std::vector<bool> refreshed;
    for (int frame = 0; frame < 5; ++frame)
    {
        if (plate->panel->GetMesh() != nullptr)
            plate->panel->SetSize({}, {100.0f, 100.0f, 0.0f});
        plate->Update();
        // The mesh is read without a null check because the first Update has to create it. In
        // frames four and five the width stays at the knocked 100, as no source means no measured
        // width that could change.
        const bool resized = PlateSize(plate->panel).x != 100.0f;
        refreshed.push_back(resized);
        if (resized)
        {
            EXPECT_NEAR(5.0f, PlateSize(plate->panel).x, kTolerance);
            EXPECT_NEAR(2.5f, PlateSize(plate->panel).y, kTolerance);
        }
    }
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), refreshed);
    plate->Restart();
    EXPECT_TRUE(plate->IsSettling());
}

// The panel is a precondition: without one the refresh raises rather than read through nothing.
TEST_F(LabelBackplateTest, ABackplateWithoutPanelRaisesANullReference)
{
    // Neither component gets a source or a panel. A first Update falls in the settling frames, so
    // it refreshes unconditionally and reaches the panel. The whole message is compared, so its
    // wording is part of the test.
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Backplate")));
    holder->SetActive(false);
    auto* plate = holder->AddComponent<Game::LabelBackplate>();
    auto* textPlate = holder->AddComponent<Game::TextLabelBackplate>();
    EXPECT_EQ("NullReferenceException: the backplate's panel is null.",
              gametestsupport::RaisedBy([&] { plate->Update(); }));
    EXPECT_EQ("NullReferenceException: the backplate's panel is null.",
              gametestsupport::RaisedBy([&] { textPlate->Update(); }));
}

TEST_F(LabelBackplateTest, ARendererPlateSitsAlongTheSourcesForwardDirectionWithItsRotation)
{
    VantoEngine::GameObject* source = MeshObject("Source");
    source->get_transform()->set_position({3.0f, 0.0f, 2.0f});
    // Turned by 90 degrees about x, forward points straight down, so the offset of 0.5 puts the
    // plate at about (3, -0.5, 2). An offset along the world's z axis would give a different
    // place.
    source->get_transform()->set_rotation(VantoEngine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Backplate")));
    holder->SetActive(false);
    auto* plate = holder->AddComponent<Game::LabelBackplate>();
    plate->sourceRenderer = source->GetComponent<VantoEngine::Renderer>();
    plate->panel = Plate();
    plate->depthOffset = 0.5f;
    plate->Refresh();
    const Vector3 expected = Vector3{3.0f, 0.0f, 2.0f} + source->get_transform()->get_forward() * 0.5f;
    EXPECT_EQ(expected, plate->panel->get_transform()->get_position());
    EXPECT_FALSE(plate->panel->get_transform()->get_rotation() != source->get_transform()->get_rotation());
}

TEST_F(LabelBackplateTest, ASideElementStaysAtTheEdgeOfTheTextsBounds)
{
    VantoEngine::GameObject* text = MeshObject("Text");
    // The counter is an object of its own, so moving it leaves the target's bounds alone and the
    // second pass starts from the same edges.
    VantoEngine::GameObject* counter = MeshObject("Counter");
    auto* anchor = counter->AddComponent<Game::BoundsEdgeAnchor>();
    anchor->target = text->GetComponent<VantoEngine::Renderer>();
    anchor->width = 0.5f;
    anchor->yOffset = 1.0f;
    anchor->zOffset = -1.0f;
    text->get_transform()->set_position({2.0f, 3.0f, 4.0f});
    for (const bool right : {true, false})
    {
        anchor->rightEdge = right;
        anchor->Realign();
        const VantoEngine::Bounds bounds = anchor->target->get_bounds();
        const float edge = right ? bounds.get_max().x : bounds.get_min().x;
        // The width is subtracted at both edges, not mirrored: x is the edge minus 0.5 for right
        // and left alike. The offsets add to the target's position: y = 3 + 1 = 4 and z = 4 - 1 =
        // 3.
        EXPECT_EQ((Vector3{edge - 0.5f, 4.0f, 3.0f}), counter->get_transform()->get_position()) << "right " << right;
    }
}
} // namespace labelbackplatetests
