/*
 * Drives one province's label on the map: its texts, badges, war parts, offer marker and its pose
 * towards the camera. ApplyMapMode picks the current badge, and ShowProvince then fills in the
 * texts and the nation's parts, which depend on that badge's mode, so the mode has to be applied
 * first. SetVisible repeats both steps in that order when a hidden label comes back. FollowCamera
 * matches scale, tilt, marker lifts and the detail object to the camera. Most setters compare with
 * the last state and write only differences, and a changed text also queues a second backplate
 * refresh for the end of the frame.
 */
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Map/MarkerLift.h"
#include "Game/UI/Map/ProvinceLevelMarker.h"

#include <string>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeBadge.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/MapPaintWrites.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/LabelIndicators.h"
#include "Game/UI/Map/OfferMarker.h"
#include "Game/UI/Map/WarIndicator.h"
#include "Game/UI/Nation/ModuleIconStrip.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
namespace
{
// A null list matches no mode, so a badge without extra modes needs no check by the caller.
bool MarkerListsMode(scriptrt::List<int32_t>* modes, int32_t mode)
{
    for (int32_t i = 0; modes != nullptr && i < modes->Count(); ++i)
        if ((*modes)[i] == mode)
            return true;
    return false;
}

// The renderer's state only when it differs; false when there is no renderer.
bool SwitchRenderer(VantoEngine::Transform* transform, bool enabled)
{
    auto* renderer = transform->GetComponent<VantoEngine::Renderer>();
    if (renderer == nullptr)
        return false;
    if (renderer->get_enabled() != enabled)
        renderer->set_enabled(enabled);
    // True means a renderer exists, even if its state was already right; SetRenderersEnabled uses
    // this to decide whether to go one level deeper.
    return true;
}

// Turns a missing or destroyed component into a null object, so that callers have one null test
// and never ask a dead component for its object.
VantoEngine::GameObject* ObjectOf(VantoEngine::Component* component)
{
    return VantoEngine::IsAlive(component) ? component->get_gameObject() : nullptr;
}

// The offer manager shows its markers in the current map mode.
bool OfferMarkersShown()
{
    // Each link may be absent: without a session, a living event manager or a marker manager the
    // answer is false and the offer marker is hidden.
    const GameSession* session = GameSession::GetCurrent();
    ScenarioEventManager* events = session != nullptr ? session->GetEventManager() : nullptr;
    const EventMarkerManager* offers = VantoEngine::IsAlive(events) ? events->GetMarkerManager() : nullptr;
    return offers != nullptr && offers->IsVisible();
}

bool IsWarMode(int32_t mode)
{
    return mode == MapModeController::Political || mode == MapModeController::Relations;
}
} // namespace

void ProvinceMarker::Construct()
{
    // Made at construction because ApplyMapMode and OnDestroy walk the list without a null check;
    // it stays empty until Start fills it.
    badges = scriptrt::List<MapModeBadge*>::New();
}

void ProvinceMarker::ApplyFonts()
{
    ApplySessionFont(get_transform(), true);
}

// Takes the label's starting state from the session and its configured fields. The default texts
// are set directly and not through ChangeText, so they queue no backplate refresh.
void ProvinceMarker::Start()
{
    startPosition = get_transform()->get_localPosition();
    const GameSession* session = GameSession::GetCurrent();
    cameraController = GameSession::GetLiveMapCamera();
    if (configuredBadges != nullptr)
        for (int32_t i = 0; i < configuredBadges->Count(); ++i)
        {
            // Entries are used unchecked here and in ApplyMapMode, so configuredBadges must hold
            // no null. Each badge gets its owner before Initialize runs.
            MapModeBadge* badge = (*configuredBadges)[i];
            badges->Add(badge);
            badge->SetOwner(this);
            badge->Initialize(badgeSetting);
        }
    if (nameText != nullptr)
        nameText->set_text(defaultNameText);
    if (secondText != nullptr)
        secondText->set_text(defaultSecondText);
    touchInput = session != nullptr && session->UsesTouchInput();
}

void ProvinceMarker::Update()
{
    NationComponent::Update();
    if (!textChangePending)
        return;
    // Cleared before the refresh starts, so that several text changes since the last Update share
    // one coroutine. ShowProvince changing both the name and the second text refreshes the plates
    // twice at once, but adds only one late refresh.
    textChangePending = false;
    StartBackplateRefresh();
}

void ProvinceMarker::OnDestroy()
{
    // Badges are objects of their own and may outlive the label or be gone already: the living
    // ones lose their pointer back to it, the dead ones are skipped.
    for (int32_t i = 0; i < badges->Count(); ++i)
        if (MapModeBadge* badge = (*badges)[i]; VantoEngine::IsAlive(badge))
            badge->SetOwner(nullptr);
    badges->Clear();
    provinceView = nullptr;
    cameraController = nullptr;
    province = nullptr;
    nation = nullptr;
}

// Renderers are switched on every call, while the content is rebuilt only on the step from hidden
// to visible. That rebuild is needed because Hide also deactivates the war indicator, which Show
// does not bring back.
void ProvinceMarker::SetVisible(bool value)
{
    visible = value;
    if (visible)
        Show();
    else
        Hide();
    // Needs both a province and a nation: after ForgetNations a label coming into view keeps its
    // old content until ShowProvince names an owner again.
    if (!wasVisible && visible && province != nullptr && nation != nullptr)
    {
        Nation* focused = VantoEngine::IsAlive(cameraController) ? cameraController->GetFocusedNation() : nullptr;
        // Before ShowProvince, since ShowNationParts reads the mode of the badge chosen here.
        if (MapModeController* modes = MapModeController::GetCurrent())
            ApplyMapMode(modes->GetMode());
        ShowProvince(province, nation, focused);
    }
    // Updated last, because the test above compares it with the new value.
    wasVisible = visible;
}

void ProvinceMarker::ShowWarMarker(bool shown)
{
    if (!VantoEngine::IsAlive(warMarker))
        return;
    if (shown)
        ShowPlate(warMarker);
    SetActiveIfChanged(warMarker->get_gameObject(), shown);
}

// Touches renderers only and leaves the objects' active state alone; detailObject's active state
// belongs to SetDetailShown and FollowCamera.
void ProvinceMarker::Show()
{
    SetRenderersEnabled(ObjectOf(mainObject), true);
    SetRenderersEnabled(detailObject, true);
    SetRenderersEnabled(ObjectOf(ownerImage), true);
}

void ProvinceMarker::Hide()
{
    SetRenderersEnabled(ObjectOf(mainObject), false);
    SetRenderersEnabled(detailObject, false);
    SetRenderersEnabled(ObjectOf(ownerImage), false);
    SetActiveIfChanged(warIndicator, false);
    SetActiveIfChanged(firstHiddenObject, false);
    SetActiveIfChanged(secondHiddenObject, false);
}

// Reaches at most three objects: the given one, its first child and that child's first child.
// Siblings are not touched. The given object may lack a renderer, but a first child without one
// ends the walk.
void ProvinceMarker::SetRenderersEnabled(VantoEngine::GameObject* gameObject, bool enabled)
{
    if (!VantoEngine::IsAlive(gameObject))
        return;
    VantoEngine::Transform* transform = gameObject->get_transform();
    SwitchRenderer(transform, enabled);
    if (transform->get_childCount() == 0)
        return;
    VantoEngine::Transform* child = transform->GetChild(0);
    if (!SwitchRenderer(child, enabled) || child->get_childCount() == 0)
        return;
    SwitchRenderer(child->GetChild(0), enabled);
}

void ProvinceMarker::FollowCamera()
{
    // A hidden label is skipped, so its scale, tilt and detail state may be out of date until the
    // first call after it is shown.
    if (!visible || !VantoEngine::IsAlive(cameraController))
        return;
    const float zoom = cameraController->GetZoomFraction();
    const float s = cameraController->GetProvinceGuiScale() * scaleFactor;
    // Compared with what was written last (nothing else moves a marker): reading every marker's
    // transform back each frame would cost more than the writes it saves.
    if (s != scale.x || s != scale.y)
    {
        scale.x = s;
        scale.y = s;
        get_transform()->set_localScale(scale);
        ++transformWrites;
    }
    // The tilt is the pitch less 90 degrees: a camera pitch of 40 gives -50, and one of 90,
    // straight down, gives 0. The exact float comparison works because tilt.x holds the result of
    // the same expression, so an unchanged pitch writes nothing.
    if (const float pitchTilt = -(90.0f - cameraController->GetCameraPitch()); pitchTilt != tilt.x)
    {
        tilt.x = pitchTilt;
        get_transform()->set_localEulerAngles(tilt);
        ++transformWrites;
        // Tilted further, the card sinks the markers below its name deeper.
        const float pitch = cameraController->GetCameraPitch();
        // The lifts depend on the pitch alone, so they are refitted only here. A lift fitted for a
        // flatter card would let the lowest edges sink into the ground once the card tilts
        // further.
        if (VantoEngine::IsAlive(levelMarker))
            levelMarker->FitLift(pitch);
        if (VantoEngine::IsAlive(warMarker))
            RaiseBelowName(warMarker->get_transform(), warMarkerDrop, warMarkerBaseLift, pitch);
    }
    if (VantoEngine::IsAlive(currentBadge))
        currentBadge->OnZoomChanged(zoom);
    // Switched when the zoom crosses the threshold, and again after anyone else switched it.
    const int32_t close = zoom < detailThreshold ? 1 : 0;
    // A zoom equal to detailThreshold counts as far. The state is 1 for close and 0 for far;
    // SetDetailShown leaves -1, which equals neither, so the next pass applies the zoom's choice
    // again.
    if (close != detailZoomState)
    {
        detailZoomState = close;
        SetActiveIfChanged(detailObject, close == 1);
    }
}

// Chooses the badge for the mode and shows or hides all of them. Take badge A with mode 1 and no
// extra modes, and B with mode 2 and extra mode 3. Mode 3 is served by B. Mode 4 is served by
// neither, so B stays current and shown, thanks to its extra mode. Had A been current before mode
// 4, it would stay current but hidden.
void ProvinceMarker::ApplyMapMode(int32_t mode)
{
    mapMode = mode;
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    // Such a province bars a badge from matching by its own mode; a match through the extra modes
    // still counts.
    const bool unownedFlagged =
        province != nullptr && province->GetOwner() == nullptr && info != nullptr && info->markerFlag;
    // The badge serving the mode: its own, or one listing it among its extra modes (the last such).
    MapModeBadge* serving = nullptr;
    for (int32_t i = 0; i < badges->Count(); ++i)
        if (MapModeBadge* badge = (*badges)[i];
            (badge->GetMode() == mode && !unownedFlagged) || MarkerListsMode(badge->GetExtraModes(), mode))
            serving = badge;
    // Kept when none serves: the badge chosen for an earlier mode stays current, shown when extra modes
    // can keep it (a badge of one mode hides outside it). Every other badge hides, so that none left
    // from the mode before sits over the current one.
    if (serving != nullptr)
        currentBadge = serving;
    for (int32_t i = 0; i < badges->Count(); ++i)
    {
        MapModeBadge* badge = (*badges)[i];
        const bool extras = badge->GetExtraModes() != nullptr && badge->GetExtraModes()->Count() > 0;
        badge->SetShown(badge == currentBadge && (badge == serving || extras));
    }
    // The badge may have just become current, and FollowCamera reports the zoom only to the
    // current one, so it is told at once.
    if (VantoEngine::IsAlive(currentBadge) && VantoEngine::IsAlive(cameraController))
        currentBadge->OnZoomChanged(cameraController->GetZoomFraction());
}

// A null province leaves the name text as it was, and a dead or null owner empties the second
// text. Clearing needsUpdate answers the request that ForgetNations leaves.
void ProvinceMarker::ShowProvince(Province* shownProvince, Nation* owner, Nation* focused)
{
    province = shownProvince;
    nation = owner;
    focusedNation = focused;
    needsUpdate = false;
    if (province != nullptr)
        SetNameText(province->GetName());
    SetSecondText(Nation::IsAlive(owner) ? NationName(owner) : scriptrt::StringNew(""));
    ShowNationParts(owner);
}

// Decides by the current badge's mode, not by mapMode: a badge kept from an earlier mode still
// determines whether war parts appear. Without a current badge nothing changes, the offer marker
// included.
void ProvinceMarker::ShowNationParts(Nation* shown)
{
    if (!VantoEngine::IsAlive(currentBadge))
        return;
    if (Nation::IsAlive(shown))
    {
        VantoEngine::GameObject* indicatorObject = ObjectOf(indicators);
        if (!IsWarMode(currentBadge->GetMode()))
        {
            SetActiveIfChanged(indicatorObject, false);
            // A null nation is handed to both strips outside the war modes, in place of the one
            // shown before.
            ShowStrips(nullptr);
            SetActiveIfChanged(warIndicator, false);
        }
        else
        {
            if (indicatorObject != nullptr)
            {
                SetActiveIfChanged(indicatorObject, true);
                if (province != nullptr)
                {
                    indicators->ShowWars(shown, province);
                    indicators->ShowOperations(shown, province);
                }
                VantoEngine::GameObject* anchorObject = ObjectOf(offerAnchor);
                VantoEngine::GameObject* markerObject = ObjectOf(offerMarker);
                // Arranging needs all three objects, so a label lacking any of them keeps its
                // indicators where they are.
                if (VantoEngine::IsAlive(nameRoot) && anchorObject != nullptr && markerObject != nullptr)
                    indicators->Arrange(nameRoot, anchorObject, markerObject);
            }
            ShowStrips(shown);
            const Bloc* bloc = shown->GetBloc();
            // Within a bloc only the leader's labels carry the war indicator. A nation with two
            // wars in a bloc led by another shows none, while the same nation without a bloc does.
            const bool fights = !shown->GetWars().empty() && (bloc == nullptr || bloc->IsLedBy(shown));
            if (fights)
            {
                // Plate and counts are filled before the indicator is activated below.
                ShowPlate(warPanel);
                ShowCounts(*shown);
            }
            SetActiveIfChanged(warIndicator, fights);
        }
    }
    if (VantoEngine::IsAlive(offerMarker))
        offerMarker->SetShown(OfferMarkersShown());
}

void ProvinceMarker::ShowStrips(Nation* shown)
{
    if (VantoEngine::IsAlive(firstStrip))
        firstStrip->Show(shown, true);
    if (VantoEngine::IsAlive(secondStrip))
        secondStrip->Show(shown, false);
}

// A nation without a module host counts as 0 and 0. The last values are remembered even when a
// text object is missing.
void ProvinceMarker::ShowCounts(const Nation& shown)
{
    const NationModuleHost* host = shown.GetModuleHost();
    const int32_t first = host != nullptr ? host->GetTotalStrength(true) : 0;
    const int32_t second = host != nullptr ? host->GetWarStrength() : 0;
    // Written only when changed: the map modes' pass relabels every visible label.
    if (first != firstCount && firstCountText != nullptr)
        firstCountText->set_text(scriptrt::StringNew(std::to_string(first).c_str()));
    if (second != secondCount && secondCountText != nullptr)
        secondCountText->set_text(scriptrt::StringNew(std::to_string(second).c_str()));
    firstCount = first;
    secondCount = second;
}

void ProvinceMarker::SetNameShown(bool shown)
{
    nameShown = shown;
    SetActiveIfChanged(nameRoot, shown);
}

void ProvinceMarker::ShowOffer(EventOffer* offer)
{
    if (VantoEngine::IsAlive(offerMarker))
        offerMarker->SetOffer(offer);
}

// Drops every nation pointer but keeps the province, and asks for an update through needsUpdate.
// ownerWrites grows only if an owner was held, whereas the paint write is noted on every call.
void ProvinceMarker::ForgetNations()
{
    if (nation != nullptr || shownOwner != nullptr)
        ++ownerWrites;
    MapPaintWrites::Note();
    nation = nullptr;
    shownOwner = nullptr;
    focusedNation = nullptr;
    needsUpdate = true;
}

// Does nothing without a marker or info. Only a real change of capital state or owner is counted,
// but SetDetailShown runs each time and so makes the next FollowCamera judge the detail object
// again.
void ProvinceMarker::UpdateOwner(ProvinceMarker* marker, bool isCapital, Nation* owner, const ProvinceInfo* info)
{
    if (marker == nullptr || info == nullptr)
        return;
    if (marker->capitalShown != isCapital || marker->shownOwner != owner)
    {
        ++marker->ownerWrites;
        MapPaintWrites::Note();
    }
    marker->capitalShown = isCapital;
    marker->shownOwner = owner;
    marker->SetDetailShown(isCapital);
}

void ProvinceMarker::SetNameText(scriptrt::String* value)
{
    // Stored even when the text object is missing or already shows this value.
    name = value;
    ChangeText(nameText, value);
}

void ProvinceMarker::SetSecondText(scriptrt::String* value)
{
    ChangeText(secondText, value);
}

// Equal text returns early, which keeps repeated relabelling from refreshing the plates. A real
// change refreshes them at once and sets the flag that makes Update schedule another refresh.
void ProvinceMarker::ChangeText(Packages::TextMesh::MeshText* text, scriptrt::String* value)
{
    if (text == nullptr || scriptrt::StringEquals(text->get_text(), value))
        return;
    text->set_text(value);
    textChangePending = true;
    RefreshBackplates();
}

void ProvinceMarker::SetNationImage(VantoEngine::Sprite* image)
{
    if (ownerImage != nullptr && ownerImage->GetSprite() != image)
        ownerImage->SetSprite(image, false);
}

// Sets the detail object directly and invalidates the zoom state, so this choice holds until
// FollowCamera next runs on a visible label.
void ProvinceMarker::SetDetailShown(bool shown)
{
    detailShown = shown;
    SetActiveIfChanged(detailObject, shown);
    detailZoomState = -1;
}

void ProvinceMarker::RefreshBackplates()
{
    if (textBackplates == nullptr)
        return;
    for (int32_t i = 0; i < textBackplates->Count(); ++i)
        (*textBackplates)[i]->Refresh();
}

void ProvinceMarker::StartBackplateRefresh()
{
    ++relayouts;
    StartCoroutine(BackplateRefreshRoutine());
}

scriptrt::Enumerator ProvinceMarker::BackplateRefreshRoutine()
{
    // Waits until the frame's end, so the plates are refreshed again after the rest of this
    // frame's updates.
    co_yield VantoEngine::WaitForEndOfFrame::New();
    RefreshBackplates();
}

// Registers the class with the script runtime by name. None of the listed fields is assigned by
// the methods above, which only read them; state they keep themselves, such as badges,
// currentBadge, tilt and the cached counts, is not listed.
SCRIPTRT_CLASS(ProvinceMarker, "Game.dll", "Game", "ProvinceMarker", NationComponent)
{
    using Self = ProvinceMarker;
    c.AddField("configuredBadges", &Self::configuredBadges);
    c.AddField("mainObject", &Self::mainObject);
    c.AddField("nameText", &Self::nameText);
    c.AddField("secondText", &Self::secondText);
    c.AddField("detailObject", &Self::detailObject);
    c.AddField("textBackplates", &Self::textBackplates);
    c.AddField("ownerImage", &Self::ownerImage);
    c.AddField("warIndicator", &Self::warIndicator);
    c.AddField("firstCountText", &Self::firstCountText);
    c.AddField("secondCountText", &Self::secondCountText);
    c.AddField("firstStrip", &Self::firstStrip);
    c.AddField("secondStrip", &Self::secondStrip);
    c.AddField("firstHiddenObject", &Self::firstHiddenObject);
    c.AddField("secondHiddenObject", &Self::secondHiddenObject);
    c.AddField("infoBadge", &Self::infoBadge);
    c.AddField("detailThreshold", &Self::detailThreshold);
    c.AddField("defaultNameText", &Self::defaultNameText);
    c.AddField("defaultSecondText", &Self::defaultSecondText);
    c.AddField("badgeSetting", &Self::badgeSetting);
    c.AddField("scaleFactor", &Self::scaleFactor);
    c.AddField("warPanel", &Self::warPanel);
    c.AddField("nameRoot", &Self::nameRoot);
    c.AddField("indicators", &Self::indicators);
    c.AddField("offerMarker", &Self::offerMarker);
    c.AddField("offerAnchor", &Self::offerAnchor);
    c.AddField("levelMarker", &Self::levelMarker);
    c.AddField("warMarker", &Self::warMarker);
    c.AddField("warMarkerDrop", &Self::warMarkerDrop);
    c.AddField("warMarkerBaseLift", &Self::warMarkerBaseLift);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
