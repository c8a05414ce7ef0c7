// The province marker over the built map with the HUD: each view makes its marker from the session's
// prefab under the panel manager, hidden, at its anchor and named after the province; the marker shows
// and hides with its view and refreshes its content on each hidden-to-visible step only; it follows the
// camera's gui scale and pitch, rewriting nothing in a frame without change; the map mode picks its
// badge; an unowned province hides it unless the view is shown without owner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Map/MapModeBadge.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshText.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace provincemarkertests
{
using Game::ProvinceMarker;
using VantoEngine::Vector3;

class ProvinceMarkerTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        TextRendering::TextMesh::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }
    void TearDown() override
    {
        DestroyMap();
        for (VantoEngine::Object* asset : m_Assets)
            if (VantoEngine::IsAlive(asset))
                VantoEngine::Object::DestroyImmediate(asset);
        TextRendering::TextMeshGenerator::Flush();
        MapViewTest::TearDown();
        for (::Object* font : m_Fonts)
            DestroyAndFreeObject(font);
    }

    void BuildMarkedMap(bool unowned = false) { BuildMap(false, unowned, true); }

    // A font with fixed metrics for the text, so that its bounds follow its length.
    void GiveFont(Packages::TextMesh::MeshText* text)
    {
        ::Object* font = TextRendering::MakeFixedMetricsFont(kMemTest);
        m_Fonts.push_back(font);
        auto* asset = Packages::TextMesh::MeshFontAsset::New(
            static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(font)), nullptr, 1.0f);
        m_Assets.push_back(asset);
        text->set_font(asset);
    }

    ProvinceMarker* Marker(int row, int column) const { return View(row, column)->GetMarker(); }

    static bool MainRendererEnabled(const ProvinceMarker* marker)
    {
        return marker->mainObject->get_gameObject()->GetComponent<VantoEngine::Renderer>()->get_enabled();
    }
    static float PlateWidth(Game::SlicedSpritePanel* panel)
    {
        scriptrt::TypedArray<Vector3>* vertices = panel->GetMesh()->get_vertices();
        return (*vertices)[15].x - (*vertices)[0].x;
    }
    static std::string TextOf(const Packages::TextMesh::MeshText* text)
    {
        return scriptrt::StringToUTF8(text->get_text());
    }
    std::vector<VantoEngine::Object*> m_Assets;
    std::vector<::Object*> m_Fonts;

    static Game::MapModeBadge* Badge(const ProvinceMarker* marker, int32_t mode)
    {
        for (int32_t i = 0; i < marker->badges->Count(); ++i)
            if (Game::MapModeBadge* badge = (*marker->badges)[i]; badge->GetMode() == mode)
                return badge;
        return nullptr;
    }
};

TEST_F(ProvinceMarkerTest, EachViewMakesItsMarkerHiddenUnderThePanelManagerAtItsAnchorNamedAfterItsProvince)
{
    BuildMarkedMap();
    // The owner's card line is its definition's name, as the player reads it, without the nation's index.
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->SetDisplayName(scriptrt::StringNew("Aster Kingdom"));
    m_Owner->SetDefinition(definition);
    Game::ProvinceView* view = View(2, 3);
    ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    EXPECT_EQ(m_Hud.panels->get_transform(), marker->get_transform()->get_parent());
    const Vector3 anchor = view->GetAnchorPosition();
    const Vector3 local = marker->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(anchor.x, local.x);
    EXPECT_FLOAT_EQ(anchor.z, local.y);
    EXPECT_FLOAT_EQ(0.0f, local.z);
    EXPECT_EQ(view, marker->GetProvinceView());
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_FALSE(MainRendererEnabled(marker));
    EXPECT_EQ(scriptrt::StringToUTF8(view->GetProvince()->GetName()),
              scriptrt::StringToUTF8(marker->get_gameObject()->get_name()));
    // The marker lies in the map's plane: its local y runs along the map's z.
    const Vector3 world = marker->get_transform()->get_position();
    EXPECT_NEAR(anchor.x, world.x, 1e-4f);
    EXPECT_NEAR(anchor.z, world.z, 1e-4f);

    // Edge views' twins get markers of their own, named as copies, at the twin's anchor height.
    Game::ProvinceView* edge = View(1, 0);
    ASSERT_NE(nullptr, edge->GetTwinCopy());
    ProvinceMarker* twinMarker = edge->GetTwinCopy()->GetMarker();
    ASSERT_NE(nullptr, twinMarker);
    EXPECT_NE(edge->GetMarker(), twinMarker);
    EXPECT_EQ(scriptrt::StringToUTF8(edge->GetProvince()->GetName()) + Game::MapNames::kCopySuffix,
              scriptrt::StringToUTF8(twinMarker->get_gameObject()->get_name()));
    EXPECT_FLOAT_EQ(edge->GetMarker()->get_transform()->get_localPosition().y,
                    twinMarker->get_transform()->get_localPosition().y);
    // After the map modes' pass, shown, the copy's card reads as the source's: the province's name over
    // its owner's.
    m_World->GetMapModeController()->Refresh();
    edge->OnBecameVisible();
    edge->GetTwinCopy()->OnBecameVisible();
    EXPECT_EQ(scriptrt::StringToUTF8(edge->GetProvince()->GetName()), TextOf(twinMarker->nameText));
    EXPECT_EQ(TextOf(edge->GetMarker()->secondText), TextOf(twinMarker->secondText));
    EXPECT_EQ("Aster Kingdom", TextOf(twinMarker->secondText));
}

// The world description puts a stand-in marker on each view's own object for runs without a drawn map;
// the drawn map's views trade it for the card, and a shown card moves only itself.
TEST_F(ProvinceMarkerTest, AViewDescribedWithAMarkerOnItsOwnObjectTradesItForTheCard)
{
    m_StandInMarkers = true;
    BuildMarkedMap();
    for (Game::ProvinceView* view : {View(2, 3), View(1, 0), View(1, 0)->GetTwinCopy()})
    {
        ASSERT_NE(nullptr, view);
        ASSERT_NE(nullptr, view->GetMarker());
        EXPECT_EQ(m_Hud.panels->get_transform(), view->GetMarker()->get_transform()->get_parent());
        EXPECT_EQ(nullptr, view->get_gameObject()->GetComponent<ProvinceMarker>());
    }
    Game::ProvinceView* view = View(2, 3);
    view->OnBecameVisible();
    m_Driver->Frames(2);
    EXPECT_TRUE(view->GetMarker()->IsVisible());
    const Vector3 scale = view->get_transform()->get_localScale();
    EXPECT_EQ(1.0f, scale.x);
    EXPECT_EQ(1.0f, scale.y);
    EXPECT_EQ(0.0f, view->get_transform()->get_localEulerAngles().x);
}

TEST_F(ProvinceMarkerTest, WithoutAPanelManagerAViewKeepsTheMarkerOnItsOwnObject)
{
    m_StandInMarkers = true;
    BuildMap();
    Game::ProvinceView* view = View(0, 0);
    EXPECT_EQ(view->get_gameObject()->GetComponent<ProvinceMarker>(), view->GetMarker());
    EXPECT_NE(nullptr, view->GetMarker());
}

TEST_F(ProvinceMarkerTest, WithoutAPanelManagerOrAPrefabNoMarkerIsMade)
{
    BuildMap();
    EXPECT_EQ(nullptr, View(0, 0)->GetMarker()) << "no HUD, no panel manager";
}

// Content comes up to date on the hidden-to-visible step only: showing a shown marker again changes
// nothing, hiding and showing again refreshes.
TEST_F(ProvinceMarkerTest, TheViewShowsAndHidesItsMarkerAndEachShowingRefreshesTheContentOnce)
{
    BuildMarkedMap();
    Game::ProvinceView* view = View(2, 3);
    ProvinceMarker* marker = view->GetMarker();
    marker->ShowProvince(view->GetProvince(), m_Owner, nullptr);
    m_World->GetMapModeController()->mode = Game::MapModeController::Relations;

    view->OnBecameVisible();
    EXPECT_TRUE(marker->IsVisible());
    EXPECT_TRUE(MainRendererEnabled(marker));
    EXPECT_EQ(Game::MapModeController::Relations, marker->GetMapMode());
    EXPECT_EQ(scriptrt::StringToUTF8(view->GetProvince()->GetName()), TextOf(marker->nameText));

    marker->mapMode = -7;
    view->OnBecameVisible();
    EXPECT_EQ(-7, marker->GetMapMode()) << "already visible: no refresh";

    view->OnBecameInvisible();
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_FALSE(MainRendererEnabled(marker));
    view->OnBecameVisible();
    EXPECT_EQ(Game::MapModeController::Relations, marker->GetMapMode()) << "hidden, then shown: refreshed";
}

TEST_F(ProvinceMarkerTest, AMarkerShownBeforeItHadAProvinceSwitchesItsRenderersButAppliesNoMode)
{
    BuildMarkedMap();
    ProvinceMarker* marker = Marker(2, 3);
    marker->province = nullptr;
    marker->nation = nullptr;
    marker->SetVisible(true);
    EXPECT_TRUE(MainRendererEnabled(marker));
    EXPECT_EQ(-1, marker->GetMapMode());
}

TEST_F(ProvinceMarkerTest, AnUnownedProvinceHidesItsMarkerUnlessItsViewIsShownWithoutOwner)
{
    BuildMarkedMap();
    Game::ProvinceView* hidden = View(2, 3);
    Game::ProvinceView* kept = View(2, 4);
    kept->shownWithoutOwner = true;
    for (Game::ProvinceView* view : {hidden, kept})
    {
        view->OnBecameVisible();
        view->GetProvince()->SetOwner(nullptr);
        view->ApplyColors(true);
    }
    EXPECT_FALSE(hidden->GetMarker()->IsVisible());
    EXPECT_FALSE(MainRendererEnabled(hidden->GetMarker()));
    EXPECT_TRUE(kept->GetMarker()->IsVisible());
    EXPECT_TRUE(MainRendererEnabled(kept->GetMarker()));
}

// Scale from the settings' gui scale curve (growing with the camera's distance, so that the card keeps its
// size on screen) times the factor, tilt the pitch less 90 degrees, detail below the threshold (strictly); a
// frame without change writes no transform.
TEST_F(ProvinceMarkerTest, AVisibleMarkerFollowsTheCamerasZoomAndPitchAndWritesOnlyOnChange)
{
    BuildMarkedMap();
    ProvinceMarker* marker = Marker(2, 3);
    marker->SetVisible(true);
    marker->scaleFactor = 2.0f;
    Camera()->GetCamera()->get_transform()->set_eulerAngles({60.0f, 0.0f, 0.0f});
    struct Case
    {
        float zoom;
        float scale;
        bool detail;
    };
    const Game::MapCameraSettings* settings = Camera()->GetActiveSettings();
    const float close = settings->closeLimit * Game::Authoring::Theme::kMarkerScalePerDistance;
    const float far = settings->farLimit * Game::Authoring::Theme::kMarkerScalePerDistance;
    ASSERT_LT(close, far);
    const Case cases[] = {{0.0f, 2.0f * close, true},
                          {0.49f, 2.0f * (close + 0.49f * (far - close)), true},
                          {0.5f, 2.0f * (close + 0.5f * (far - close)), false},
                          {1.0f, 2.0f * far, false}};
    for (const Case& c : cases)
    {
        Camera()->zoomFraction = c.zoom;
        marker->FollowCamera();
        const Vector3 scale = marker->get_transform()->get_localScale();
        EXPECT_NEAR(c.scale, scale.x, 1e-4f) << c.zoom;
        EXPECT_NEAR(c.scale, scale.y, 1e-4f) << c.zoom;
        EXPECT_FLOAT_EQ(1.0f, scale.z);
        EXPECT_EQ(c.detail, marker->detailObject->get_activeSelf()) << c.zoom;
    }
    const VantoEngine::Quaternion expected = VantoEngine::Quaternion::Euler(-30.0f, 0.0f, 0.0f);
    EXPECT_GT(
        VantoEngine::Mathf::Abs(VantoEngine::Quaternion::Dot(expected, marker->get_transform()->get_localRotation())),
        0.99999f);

    // The frames' late pass follows the camera the test moved by hand once; after that nothing changes.
    m_Driver->Frame();
    const int32_t writes = marker->GetTransformWrites();
    for (int i = 0; i < 5; ++i)
        marker->FollowCamera();
    m_Driver->Frames(3);
    EXPECT_EQ(writes, marker->GetTransformWrites()) << "no zoom or pitch change: nothing rewritten";

    marker->SetVisible(false);
    Camera()->zoomFraction = 0.0f;
    marker->FollowCamera();
    EXPECT_EQ(writes, marker->GetTransformWrites()) << "a hidden marker does not follow";
}

TEST_F(ProvinceMarkerTest, TheMapModeShowsItsOwnBadgeOrOneListingItAndHidesTheRest)
{
    BuildMarkedMap();
    ProvinceMarker* marker = Marker(2, 3);
    marker->ShowProvince(View(2, 3)->GetProvince(), m_Owner, nullptr);
    Game::MapModeBadge* relations = Badge(marker, Game::MapModeController::Relations);
    Game::MapModeBadge* culture = Badge(marker, Game::MapModeController::Culture);
    ASSERT_NE(nullptr, relations);
    ASSERT_NE(nullptr, culture);
    EXPECT_EQ(marker, relations->GetOwner());
    culture->extraModes = scriptrt::List<int32_t>::New();
    culture->extraModes->Add(Game::MapModeController::Influence);

    marker->ApplyMapMode(Game::MapModeController::Relations);
    EXPECT_EQ(relations, marker->GetCurrentBadge());
    EXPECT_TRUE(relations->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(culture->get_gameObject()->get_activeSelf());

    marker->ApplyMapMode(Game::MapModeController::Influence);
    EXPECT_EQ(culture, marker->GetCurrentBadge()) << "listed among its extra modes";
    EXPECT_TRUE(culture->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(relations->get_gameObject()->get_activeSelf()) << "the previous mode's badge hides";

    // A mode no badge serves keeps the current badge: a badge of one mode hides outside it.
    marker->ApplyMapMode(Game::MapModeController::Relations);
    marker->ApplyMapMode(0);
    EXPECT_EQ(relations, marker->GetCurrentBadge());
    EXPECT_FALSE(relations->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(culture->get_gameObject()->get_activeSelf());
    marker->ApplyMapMode(Game::MapModeController::Influence);

    // An unowned province with a flagged info shows no badge of the mode's own; with no badge for the
    // mode, the one chosen before stays current and shown, the only one shown.
    marker->province->GetInfo()->markerFlag = true;
    marker->province->SetOwner(nullptr);
    marker->ApplyMapMode(Game::MapModeController::Relations);
    EXPECT_EQ(culture, marker->GetCurrentBadge());
    EXPECT_TRUE(culture->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(relations->get_gameObject()->get_activeSelf());
}

TEST_F(ProvinceMarkerTest, TheOwnersCapitalShowsTheDetailAndANameChangeResizesThePlateAtOnce)
{
    BuildMarkedMap();
    ProvinceMarker* marker = Marker(2, 3);
    const Game::ProvinceInfo* info = View(2, 3)->GetProvince()->GetInfo();
    ProvinceMarker::UpdateOwner(marker, true, m_Owner, info);
    EXPECT_TRUE(marker->IsDetailShown());
    EXPECT_TRUE(marker->IsCapitalShown());
    EXPECT_EQ(m_Owner, marker->GetShownOwner());
    ProvinceMarker::UpdateOwner(marker, false, m_Owner, info);
    EXPECT_FALSE(marker->IsDetailShown());
    EXPECT_FALSE(marker->detailObject->get_activeSelf());
    ProvinceMarker::UpdateOwner(nullptr, true, m_Owner, info); // nothing without a marker

    GiveFont(marker->nameText);
    Game::SlicedSpritePanel* plate = (*marker->textBackplates)[0]->panel;
    marker->SetNameText(scriptrt::StringNew("A"));
    const float narrow = PlateWidth(plate);
    marker->SetNameText(scriptrt::StringNew("A much longer name"));
    EXPECT_TRUE(marker->textChangePending);
    EXPECT_GT(PlateWidth(plate), narrow) << "resized at once, before the frame ends";
    m_Updated.push_back(static_cast<NovaBehaviour*>(marker->GetNativePtr()));
    m_Driver->Frame();
    EXPECT_FALSE(marker->textChangePending);
    marker->SetNameText(scriptrt::StringNew("A much longer name"));
    EXPECT_FALSE(marker->textChangePending) << "the same text is no change";
}

// The end-of-frame refresh is in flight when a name change's frame destroys the marker with its plates.
TEST_F(ProvinceMarkerTest, AMarkerDestroyedWithItsBackplateRefreshPendingEndsCleanly)
{
    BuildMarkedMap();
    ProvinceMarker* marker = Marker(2, 3);
    GiveFont(marker->nameText);
    marker->SetNameText(scriptrt::StringNew("Renamed"));
    marker->SetNameText(scriptrt::StringNew("Renamed twice"));
    marker->Update();
    EXPECT_FALSE(marker->textChangePending) << "two changes, one routine";
    VantoEngine::Object::DestroyImmediate(marker->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_EQ(nullptr, View(2, 3)->GetMarker());
    View(2, 3)->OnBecameVisible();
    View(2, 3)->OnBecameInvisible();
}

TEST_F(ProvinceMarkerTest, RenderersSwitchOnTheObjectItsFirstChildAndThatChildsFirstChild)
{
    BuildMarkedMap();
    // An object without renderer over a chain of drawn first children, and a drawn second child.
    VantoEngine::GameObject* top = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Top")));
    auto drawn = [](const char* name, VantoEngine::Transform* parent)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->get_transform()->SetParent(parent, false);
        made->AddComponent<VantoEngine::MeshFilter>();
        return made->AddComponent<VantoEngine::MeshRenderer>();
    };
    VantoEngine::Renderer* first = drawn("First", top->get_transform());
    VantoEngine::Renderer* second = drawn("Second", top->get_transform());
    VantoEngine::Renderer* nested = drawn("Nested", first->get_transform());
    VantoEngine::Renderer* deeper = drawn("Deeper", nested->get_transform());
    ProvinceMarker::SetRenderersEnabled(top, false);
    EXPECT_FALSE(first->get_enabled());
    EXPECT_FALSE(nested->get_enabled());
    EXPECT_TRUE(second->get_enabled()) << "only the first child";
    EXPECT_TRUE(deeper->get_enabled()) << "two levels down, no further";
    ProvinceMarker::SetRenderersEnabled(nullptr, false); // nothing without an object
}
} // namespace provincemarkertests
