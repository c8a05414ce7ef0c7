// The panel registry over canvas prefabs made by the scene builder's helpers: the canvases, scalers
// and queue it takes at wake, the touch fit and the HUD camera at start, the catalogue's two sets, the
// content roots of attached windows, and the context menu's gate.

#include <gtest/gtest.h>

#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/CanvasContentRoot.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Layout/CanvasScaler.h"

namespace panelmanagertests
{
using Game::PanelManager;
using VantoEngine::GameObject;
using VantoEngine::UI::CanvasScaler;

// Each test starts a session before it calls Registry(). The helpers then build their objects
// inactive wherever a component has fields that must be set before it wakes.
class PanelManagerTest : public screentestsupport::ScreenTest
{
protected:
    // An inactive canvas standing for a prefab; the main one carries the catalogue and the queue.
    GameObject* CanvasPrefab(const char* name, bool main)
    {
        GameObject* canvas = ScreenCanvas(name);
        // Inactive before the components are added, so the catalogue and the queue do not wake on
        // the prefab itself. They are meant to wake on the instance that the registry makes.
        canvas->SetActive(false);
        // A size that none of the display settings below use. A scaler that was left alone can
        // therefore be told from one that was fitted.
        canvas->GetComponent<CanvasScaler>()->set_referenceResolution({1024.0f, 768.0f});
        if (main)
        {
            canvas->AddComponent<Game::WindowCatalog>();
            canvas->AddComponent<Game::WindowQueue>();
        }
        return canvas;
    }

    // A registry over the three prefabs, awake.
    PanelManager* Registry()
    {
        GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Panels")));
        // The registry reads its prefabs when it wakes. On an active holder it would wake inside
        // AddComponent, while the three prefab fields are still null, so the holder is switched on
        // only after they are set.
        holder->SetActive(false);
        auto* panels = holder->AddComponent<PanelManager>();
        panels->mainCanvasPrefab = CanvasPrefab("Main", true);
        panels->secondCanvasPrefab = CanvasPrefab("Second", false);
        panels->thirdCanvasPrefab = CanvasPrefab("Third", false);
        holder->SetActive(true);
        // These canvases are instantiated by the registry during its wake, not by a helper, so the
        // fixture has to be told of them separately.
        for (GameObject* made :
             {panels->GetMainCanvas()->get_gameObject(), panels->GetSecondCanvas(), panels->GetThirdCanvas()})
            Keep(made);
        return panels;
    }

    // An inactive window prefab of the layer.
    GameObject* WindowPrefab(const char* name, int32_t layer)
    {
        auto* window = Game::Authoring::WindowRoot<Game::GameWindowBase>(name, nullptr);
        window->canvasLayer = layer;
        // Instances start out inactive like their prefab, so a test that needs a window visible
        // has to activate it itself.
        window->get_gameObject()->SetActive(false);
        return Keep(window->get_gameObject());
    }

    // Makes a display settings component with the given reference size. The size is written while
    // the holder is inactive, so it is in place when the component wakes. Values are passed
    // through unclamped, which lets a test hand in a negative one.
    Game::DisplaySettings* Display(float width, float height)
    {
        GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Display")));
        holder->SetActive(false);
        auto* settings = holder->AddComponent<Game::DisplaySettings>();
        settings->referenceWidth = width;
        settings->referenceHeight = height;
        holder->SetActive(true);
        return settings;
    }

    // A bare ring on an active object, so it wakes at once. Its Start is left to the test, which
    // calls it by hand.
    Game::MapActionMenu* Menu(const char* name)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject(name, nullptr));
        return holder->AddComponent<Game::MapActionMenu>();
    }
};

// Each scaler and the queue must come from the instantiated canvases. The last check also shows
// that the registry enters itself as the instance, since nothing here calls SetInstance.
TEST_F(PanelManagerTest, WakeInstantiatesTheThreeCanvasesAndTakesTheirScalersAndTheQueue)
{
    Session();
    PanelManager* panels = Registry();
    ASSERT_NE(nullptr, panels->GetMainCanvas());
    ASSERT_NE(nullptr, panels->GetSecondCanvas());
    ASSERT_NE(nullptr, panels->GetThirdCanvas());
    EXPECT_NE(panels->mainCanvasPrefab, panels->GetMainCanvas()->get_gameObject()) << "an instance, not the prefab";
    EXPECT_EQ(panels->GetMainCanvas()->GetComponent<CanvasScaler>(), panels->GetMainCanvasScaler());
    EXPECT_EQ(panels->GetSecondCanvas()->GetComponent<CanvasScaler>(), panels->secondCanvasScaler);
    EXPECT_EQ(panels->GetThirdCanvas()->GetComponent<CanvasScaler>(), panels->thirdCanvasScaler);
    EXPECT_EQ(panels->GetMainCanvas()->GetComponent<Game::WindowQueue>(), panels->GetWindowQueue());
    EXPECT_EQ(panels, PanelManager::GetInstance());
}

// The display asks for 640 by 480, yet the scalers must still hold the prefab's 1024 by 768 and
// their constant pixel size. With a mouse, Start must not apply the display's reference size.
TEST_F(PanelManagerTest, WithoutTouchInputTheScalersKeepTheirSettings)
{
    Session(/*mouse*/ true);
    Display(640.0f, 480.0f);
    PanelManager* panels = Registry();
    panels->Start();
    EXPECT_EQ((VantoEngine::Vector2{1024.0f, 768.0f}), panels->GetMainCanvasScaler()->get_referenceResolution());
    EXPECT_EQ(VantoEngine::UI::ScaleMode::ConstantPixelSize, panels->GetMainCanvasScaler()->get_scaleMode());
}

// The same fit has to reach all three canvases, or windows on different layers would be drawn at
// different scales.
TEST_F(PanelManagerTest, TouchInputFitsTheWholeReferenceResolutionInAllThreeScalers)
{
    Session();
    struct Case
    {
        float width;
        float height;
        VantoEngine::Vector2 resolution;
    };
    // Each side is clamped by itself: -20 by 300 becomes 1 by 300, with the valid height
    // untouched. The lower bound keeps the scale from being divided by zero or turned negative.
    for (const Case& c : {Case{640.0f, 480.0f, {640.0f, 480.0f}}, Case{-20.0f, 300.0f, {1.0f, 300.0f}}})
    {
        Game::DisplaySettings* display = Display(c.width, c.height);
        PanelManager* panels = Registry();
        panels->Start();
        for (CanvasScaler* scaler : {panels->mainCanvasScaler, panels->secondCanvasScaler, panels->thirdCanvasScaler})
        {
            EXPECT_EQ(VantoEngine::UI::ScaleMode::ScaleWithScreenSize, scaler->get_scaleMode());
            EXPECT_EQ(c.resolution, scaler->get_referenceResolution()) << "a negative size reads as at least 1";
            // Expand uses the smaller of the two screen ratios. For a 640 by 480 reference on a
            // 1280 by 720 screen these are 2 and 1.5, so the scale is 1.5 and the canvas becomes
            // about 853 by 480, wider than the reference but with nothing cut off.
            EXPECT_EQ(VantoEngine::UI::ScreenMatchMode::Expand, scaler->get_screenMatchMode());
        }
        // The first case's registry and display settings must be gone before the next pair is
        // made, or the second round could read the old size. A new session is then started for the
        // new objects.
        DestroyMade();
        static_cast<void>(display);
        Session();
    }
}

// The registry is given only the HUD canvas. The camera has to be found through the session's map
// camera controller.
TEST_F(PanelManagerTest, TheHudCanvasGetsTheMapCameraAtPlaneDistanceOne)
{
    Game::GameSession* session = Session();
    ::GameObject& eye = CreateGameObject("Eye", {"Transform", "Camera"});
    Track(eye);
    auto* eyeObject = static_cast<GameObject*>(GetOrCreateScriptingWrapper(&eye));
    GameObject* rig = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Rig")));
    auto* controller = rig->AddComponent<Game::MapCameraController>();
    controller->camera = eyeObject->GetComponent<VantoEngine::Camera>();
    // Checks the setup first: if the session did not know this controller, the camera check at the
    // end would fail for a reason outside the registry.
    ASSERT_EQ(controller, session->GetMapCamera());
    GameObject* hud = ScreenCanvas("Hud");
    PanelManager* panels = Registry();
    // Set after the wake but before Start, because the camera is attached in Start.
    panels->hudCanvas = hud->GetComponent<VantoEngine::Canvas>();
    panels->Start();
    EXPECT_EQ(controller->camera, panels->hudCanvas->get_worldCamera());
    // The distance is read from the engine's own canvas behind the scripting wrapper, so the check
    // covers the value that has really arrived there.
    EXPECT_EQ(1.0f, static_cast<::UI::Canvas*>(panels->hudCanvas->GetNativePtr())->GetPlaneDistance());
}

// Follows the windows through the whole sequence: Start builds the first set, ShowGameWindows
// hides it and builds the second, and showing the first set again reuses its instances. Layer 0
// goes to the main canvas, 1 to the second and 2 to the third.
TEST_F(PanelManagerTest, PlayHidesTheFirstWindowSetAndBuildsTheSecondInTheCanvasesTheirLayersName)
{
    Session();
    PanelManager* panels = Registry();
    // The catalogue of the instantiated canvas, not the prefab's. Its lists must be filled before
    // Start, which builds the first set from them.
    Game::WindowCatalog* catalog = panels->GetMainCanvas();
    catalog->firstSetPrefabs = scriptrt::List<GameObject*>::New();
    catalog->firstSetPrefabs->Add(WindowPrefab("Title", 0));
    catalog->secondSetPrefabs = scriptrt::List<GameObject*>::New();
    catalog->secondSetPrefabs->Add(WindowPrefab("Hud", 1));
    catalog->secondSetPrefabs->Add(WindowPrefab("Notice", 2));
    // Only the third canvas gets a content root, so one run covers both ways of attaching: the
    // layer 1 window lands directly under its canvas, the layer 2 window under this object.
    GameObject* content = Game::Authoring::RectObject("Content", panels->GetThirdCanvas()->get_transform());
    content->AddComponent<Game::CanvasContentRoot>();

    panels->Start();
    ASSERT_EQ(1, catalog->firstSet->Count());
    GameObject* title = (*catalog->firstSet)[0];
    EXPECT_EQ(catalog->get_transform(), title->get_transform()->get_parent()) << "layer 0: the main canvas";
    // The instance comes from an inactive prefab. Without this the check that play hides it would
    // pass even if nothing had been hidden.
    title->SetActive(true);

    panels->ShowGameWindows();
    EXPECT_FALSE(title->get_activeSelf()) << "the first set is hidden";
    ASSERT_EQ(2, catalog->secondSet->Count());
    EXPECT_EQ(panels->GetSecondCanvas()->get_transform(), (*catalog->secondSet)[0]->get_transform()->get_parent())
        << "a canvas without a content root takes the window itself";
    EXPECT_EQ(content->get_transform(), (*catalog->secondSet)[1]->get_transform()->get_parent());
    EXPECT_EQ((VantoEngine::Vector3{1.0f, 1.0f, 1.0f}), (*catalog->secondSet)[1]->get_transform()->get_localScale());

    catalog->ShowFirstSet();
    EXPECT_TRUE(title->get_activeSelf()) << "re-shown, not built again";
    EXPECT_EQ(1, catalog->firstSet->Count());
}

// Facts that open a menu are changed one field at a time, so each refusal can be put down to that
// field alone. The accepted cases then check which ring opens and what happens to the others.
TEST_F(PanelManagerTest, TheContextMenuOpensOnlyInPlayWithAFocusAndNothingModalOrUiUnderThePointer)
{
    Session();
    PanelManager* panels = Registry();
    Game::MapActionMenu* player = Menu("PlayerMenu");
    Game::MapActionMenu* other = Menu("OtherMenu");
    panels->SetProvinceRing(player);
    panels->SetNationRing(other);
    // A map coloured in a mode that allows a ring; started rings are the ones closing them all reaches.
    ASSERT_GE(Game::MapModeController::New(nullptr)->GetMode(), 1);
    player->Start();
    other->Start();
    Game::Nation* own = Nation("Own");
    Game::Nation* foreign = Nation("Foreign");

    // The baseline passes every condition of the gate. The flags not set here keep their default
    // of false.
    Game::NationMenuFacts open;
    open.gameState = Game::GameSession::kStatePlaying;
    open.focused = foreign;
    open.player = own;
    open.hasMapCamera = true;
    struct Case
    {
        const char* what;
        void (*change)(Game::NationMenuFacts&);
    };
    for (const Case& c :
         {Case{"not in play", [](Game::NationMenuFacts& f) { f.gameState = 2; }},
          Case{"no focus", [](Game::NationMenuFacts& f) { f.focused = nullptr; }},
          Case{"a queued window is current", [](Game::NationMenuFacts& f) { f.queueHasCurrentWindow = true; }},
          Case{"the backdrop is shown", [](Game::NationMenuFacts& f) { f.backdropShown = true; }},
          Case{"the pointer is over the UI", [](Game::NationMenuFacts& f) { f.pointerOverUi = true; }}})
    {
        Game::NationMenuFacts facts = open;
        c.change(facts);
        EXPECT_EQ(nullptr, panels->ShowNationContextMenu(facts, true)) << c.what;
        // The returned null is not enough: the ring must not have been opened on the way to the
        // refusal either.
        EXPECT_FALSE(other->IsOpen()) << c.what;
    }

    EXPECT_EQ(other, panels->ShowNationContextMenu(open, true)) << "another nation focused";
    EXPECT_TRUE(other->IsOpen());
    // These steps build on each other. The foreign ring is still open from the call before, so the
    // first call for the player's own nation must leave it open and the second, with the flag set,
    // must close it.
    Game::NationMenuFacts ownFocus = open;
    ownFocus.focused = own;
    EXPECT_EQ(player, panels->ShowNationContextMenu(ownFocus, false)) << "the player's own land";
    EXPECT_TRUE(player->IsOpen());
    EXPECT_TRUE(other->IsOpen()) << "with the flag clear the other rings stay open";
    EXPECT_EQ(player, panels->ShowNationContextMenu(ownFocus, true));
    EXPECT_FALSE(other->IsOpen()) << "with the flag set they close first";
}

// The backdrop fills its slot by itself as it wakes, so the registry has to exist first. After the
// destruction a slot may still hold a pointer that is not null, which is why readers must test it
// with IsAlive and not just against null.
TEST_F(PanelManagerTest, ADestroyedWindowsSlotReadsAsNone)
{
    Session();
    PanelManager* panels = Registry();
    auto* backdrop = Game::Authoring::WindowRoot<Game::ModalBackdrop>("Backdrop", nullptr);
    ASSERT_EQ(backdrop, panels->GetModalBackdrop());
    VantoEngine::Object::DestroyImmediate(backdrop->get_gameObject());
    EXPECT_FALSE(VantoEngine::IsAlive(panels->GetModalBackdrop()));
}
} // namespace panelmanagertests
