/*
 * Binds a map object to its province and keeps the colours it should show. Awake sets a main view
 * up and registers it with the mode controller, and Start leads on to its marker. Each colour
 * setter counts the write, stores the new values, has ApplyColors draw them and repeats itself
 * once on the twin. The counts let RememberPaint record the state a paint left behind, so that a
 * later identical paint can be skipped if nothing was written since.
 */
#include "Game/Rules/Map/ProvinceView.h"

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/MapPaintWrites.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
void ProvinceView::Awake()
{
    twinCopy = nullptr;
    mainView = nullptr;
    // Both tests are needed: a copy still being instantiated does not carry the copy name yet, so
    // only the flag tells it apart.
    if (!s_MakingTwin && !IsTwinCopy())
        SetUp();
}

void ProvinceView::Start()
{
    if (IsTwinCopy())
    {
        // A copy takes its final name here and returns, so the marker step below runs for main
        // views only. IsTwinCopy compares the current name at each call, so its answer can change
        // with this rename.
        get_gameObject()->set_name(scriptrt::StringConcat(key, scriptrt::StringNew(MapNames::kCopySuffix)));
        return;
    }
    CreateMarker();
}

void ProvinceView::OnDestroy()
{
    MapPaintWrites::Note();
    // Replaced rather than emptied, so whoever still holds the old list keeps its contents, and
    // the view never has a null list.
    neighbours = scriptrt::List<ProvinceView*>::New();
    marker = nullptr;
    twinCopy = nullptr;
    mainView = nullptr;
}

void ProvinceView::OnBecameVisible()
{
    // Recorded even when there is no live marker, so that the visibility is known apart from it.
    onScreen = true;
    if (ProvinceMarker* shown = GetMarker())
        shown->SetVisible(true);
}

void ProvinceView::OnBecameInvisible()
{
    onScreen = false;
    if (ProvinceMarker* shown = GetMarker())
        shown->SetVisible(false);
}

// Fills in only what is still null, so lists and a renderer assigned in the scene are kept. A view
// without a renderer skips the drawing part but still goes through the key check and registration,
// which is how a headless world gets its views.
void ProvinceView::SetUp()
{
    if (neighbours == nullptr)
        neighbours = scriptrt::List<ProvinceView*>::New();
    if (childRenderers == nullptr)
        childRenderers = scriptrt::List<VantoEngine::Renderer*>::New();
    if (mainRenderer == nullptr)
        mainRenderer = GetComponent<VantoEngine::Renderer>();
    if (mainRenderer != nullptr)
        SetUpDrawing();
    if (IsTwinCopy())
        return;
    if (key == nullptr || key->Length() == 0)
    {
        // Without a key the view is switched off and never reaches the registration below.
        get_gameObject()->SetActive(false);
        return;
    }
    if (MapModeController* controller = MapModeController::GetCurrent())
        controller->RegisterView(this, true);
}

bool ProvinceView::IsTwinCopy()
{
    return scriptrt::StringEquals(get_gameObject()->get_name(), scriptrt::StringNew(MapNames::kCopyName));
}

void ProvinceView::SetProvince(Province* value)
{
    MapPaintWrites::Note();
    province = value;
    // Follows the chain of copies and writes the field directly instead of calling the setter on
    // each. The comparison with `this` ends the walk if the links lead back here. Called on a
    // copy, it does not reach the main view.
    for (ProvinceView* copy = twinCopy; copy != nullptr && copy != this; copy = copy->twinCopy)
        copy->province = value;
}

VantoEngine::Vector3 ProvinceView::GetAnchorPosition() const
{
    // The map lies in the x-z plane, so the second offset moves the anchor along z: offsets of 10
    // and -4 shift it by 0.5 in x and -0.2 in z.
    return boundsCentre + VantoEngine::Vector3{markerOffsetX, 0.0f, markerOffsetY} * kAnchorUnitsPerOffset;
}

// One-sided: `view` does not get this view in return, so a mutual border takes two calls.
void ProvinceView::AddNeighbour(ProvinceView* view)
{
    if (view == nullptr || view == this)
        return;
    scriptrt::List<ProvinceView*>* list = GetNeighbours();
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        if ((*list)[i] == view)
            return;
    }
    list->Add(view);
}

scriptrt::List<ProvinceView*>* ProvinceView::GetNeighbours()
{
    if (neighbours == nullptr)
        neighbours = scriptrt::List<ProvinceView*>::New();
    return neighbours;
}

const MapColourSettings* ProvinceView::GetColorSettings()
{
    const GameSession* session = GameSession::GetCurrent();
    DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
    return VantoEngine::IsAlive(database) ? database->mapColours : nullptr;
}

DisplaySettings* ProvinceView::GetLayoutSettings()
{
    // A scene without display settings keeps the map modes' default alpha; none is made for it.
    return DisplaySettings::HasInstance() ? DisplaySettings::GetInstance() : nullptr;
}

void ProvinceView::GetFillTerms(float& alpha, float& brightening)
{
    // Both terms start from or fall back to defaults, so the callers always get usable values.
    // With display settings but no controller, the alpha is that of the default mode.
    alpha = MapModeController::kDefaultAlpha;
    DisplaySettings* layout = GetLayoutSettings();
    const MapModeController* controller = MapModeController::GetCurrent();
    if (VantoEngine::IsAlive(layout))
        alpha =
            layout->GetOverlayAlpha(controller != nullptr ? controller->GetMode() : MapModeController::kDefaultMode);
    const MapColourSettings* settings = GetColorSettings();
    brightening = settings != nullptr ? settings->selectionBrightening : MapColourSettings::kDefaultBrightening;
}

// Call it after the paint's last colour write. The write counts are captured here, so a setter
// called afterwards, on this view or its twin, makes IsPaintedAs answer false and the next paint
// is made in full.
void ProvinceView::RememberPaint(const ProvinceViewPaint& paint)
{
    rememberedPaint = paint;
    paintedState = CurrentWriteState();
    paintRemembered = true;
}

void ProvinceView::SetBaseColor(float r, float g, float b, bool noMirror)
{
    float alpha = 0.0f;
    float k = 0.0f;
    GetFillTerms(alpha, k);
    CountColourWrite();
    baseColour = {r, g, b, alpha};
    // The brightening is added to each channel and not to the alpha, with no clamping here: a red
    // of 0.5 with a brightening of 0.2 is stored as 0.7.
    selectionColour = {r + k, g + k, b + k, alpha};
    currentMainColour = baseColour;
    ApplyColors(false);
    if (ProvinceView* twin = noMirror ? nullptr : GetTwin())
        twin->SetBaseColor(r, g, b, true);
}

void ProvinceView::SetSecondaryColor(float r, float g, float b, bool noMirror)
{
    CountColourWrite();
    // Changes the stored stripe colour but not the requested one, which SetSecondaryShown takes
    // from it. Set the colour first and then ask for the stripe to be shown.
    secondaryColour = {r, g, b, 1.0f};
    ApplyColors(false);
    if (ProvinceView* twin = noMirror ? nullptr : GetTwin())
        twin->SetSecondaryColor(r, g, b, true);
}

void ProvinceView::SetSecondaryShown(bool shown, bool noMirror)
{
    CountColourWrite();
    secondaryShown = shown;
    requestedSecondaryColour = shown ? secondaryColour : kTransparent;
    ApplyColors(false);
    if (ProvinceView* twin = noMirror ? nullptr : GetTwin())
        twin->SetSecondaryShown(shown, true);
}

void ProvinceView::Select(bool noMirror)
{
    CountColourWrite();
    selected = true;
    // Uses the variant the last SetBaseColor worked out, and leaves `baseColour` untouched so that
    // Deselect can go back to it.
    currentMainColour = selectionColour;
    const MapColourSettings* settings = GetColorSettings();
    currentEffectA = settings != nullptr ? settings->selectionEffectA : MapColourSettings::kDefaultEffectA;
    currentEffectB = settings != nullptr ? settings->selectionEffectB : MapColourSettings::kDefaultEffectB;
    ApplyColors(false);
    if (ProvinceView* twin = noMirror ? nullptr : GetTwin())
        twin->Select(true);
}

void ProvinceView::Deselect(bool noMirror)
{
    CountColourWrite();
    selected = false;
    currentMainColour = baseColour;
    currentEffectA = 0.0f;
    currentEffectB = 0.0f;
    ApplyColors(false);
    if (ProvinceView* twin = noMirror ? nullptr : GetTwin())
        twin->Deselect(true);
}

// Registers the members by name with the script runtime. The three fields marked `kRuntime` are
// public but not serialized, as they hold state found while the game runs rather than scene data.
SCRIPTRT_CLASS(ProvinceView, "Game.dll", "Game", "ProvinceView", VantoEngine::NovaBehaviour)
{
    c.AddField("key", &ProvinceView::key);
    c.AddField("markerOffsetX", &ProvinceView::markerOffsetX);
    c.AddField("markerOffsetY", &ProvinceView::markerOffsetY);
    c.AddField("boundsCentre", &ProvinceView::boundsCentre);
    c.AddField("gridColumn", &ProvinceView::gridColumn);
    c.AddField("gridRow", &ProvinceView::gridRow);
    c.AddField("warTrait", &ProvinceView::warTrait);
    c.AddField("neighbours", &ProvinceView::neighbours);
    c.AddField("shownWithoutOwner", &ProvinceView::shownWithoutOwner);
    c.AddField("marker", &ProvinceView::marker);
    c.AddField("mainRenderer", &ProvinceView::mainRenderer);
    c.AddField("noChildBlocks", &ProvinceView::noChildBlocks);
    constexpr uint32_t kRuntime = scriptrt::kFieldPublicNotSerialized;
    c.AddField("linkedToCapital", &ProvinceView::linkedToCapital, kRuntime);
    c.AddField("province", &ProvinceView::province, kRuntime);
    c.AddField("mainView", &ProvinceView::mainView, kRuntime);
    c.AddMethod<&ProvinceView::Awake>("Awake");
    c.AddMethod<&ProvinceView::Start>("Start");
    c.AddMethod<&ProvinceView::OnDestroy>("OnDestroy");
    c.AddMethod<&ProvinceView::OnBecameVisible>("OnBecameVisible");
    c.AddMethod<&ProvinceView::OnBecameInvisible>("OnBecameInvisible");
}
} // namespace Game
