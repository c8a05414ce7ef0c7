#pragma once

// The floating card over one province on the map: the province's name and a second text on nine-slice
// backplates, the owner's image, one map-mode badge per mode (the current mode's is shown and filled
// for the province, its owner and the nation the map camera focuses), a detail object shown only when
// the camera is close, and a war indicator. Its province view makes it from the session's prefab under
// the panel manager, hidden, and shows and hides it as the province scrolls in and out of sight; the
// content is brought up to date on each hidden-to-visible step. While visible it scales with the
// camera's gui scale and tilts with its pitch, writing its transform only when a value changed. A text
// change refreshes the backplates at once and once more at the end of the frame. In the war map modes
// (2 and 3) a nation's label shows its two icon strips (per unit type, the units at hand and those at
// the fronts), its war panel with the two totals (while the nation fights and has no bloc or leads it)
// and, at its capital, the column of war and operation indicators; the event-offer marker shows in the
// modes the offer manager names. Main thread only.

#include <cstdint>

#include "Game/Rules/Map/MapPaintWrites.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Component;
class GameObject;
class Sprite;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class EventOffer;
class FilledSpriteQuad;
class LabelIndicators;
class OfferMarker;
class MapCameraController;
class MapModeBadge;
class ModuleIconStrip;
class Nation;
class Province;
class ProvinceInfo;
class ProvinceLevelMarker;
class ProvinceView;
class TextLabelBackplate;

class ProvinceMarker : public NationComponent // also called ProvinceLabel
{
    SCRIPTRT_MANAGED_CLASS(ProvinceMarker)
public:
    // Scene data (the prefab's).
    scriptrt::List<MapModeBadge*>* configuredBadges = nullptr;
    VantoEngine::Component* mainObject = nullptr; // its object's renderers follow the visibility
    Packages::TextMesh::MeshText* nameText = nullptr;
    Packages::TextMesh::MeshText* secondText = nullptr;
    VantoEngine::GameObject* detailObject = nullptr; // shown while the zoom fraction is below the threshold
    scriptrt::List<TextLabelBackplate*>* textBackplates = nullptr;
    FilledSpriteQuad* ownerImage = nullptr;                  // the owner's flag
    VantoEngine::GameObject* warIndicator = nullptr;         // the war panel of modes 2 and 3
    FilledSpriteQuad* warPanel = nullptr;                    // its plate (its mesh made when first shown)
    Packages::TextMesh::MeshText* firstCountText = nullptr;  // the units at hand (on the war panel)
    Packages::TextMesh::MeshText* secondCountText = nullptr; // the units at the nation's fronts
    VantoEngine::GameObject* firstHiddenObject = nullptr;    // both deactivated whenever the marker hides
    VantoEngine::GameObject* secondHiddenObject = nullptr;
    VantoEngine::Component* infoBadge = nullptr;
    float detailThreshold = 0.5f;
    scriptrt::String* defaultNameText = nullptr;
    scriptrt::String* defaultSecondText = nullptr;
    scriptrt::ManagedObject* badgeSetting = nullptr; // handed unchanged to every badge at start
    float scaleFactor = 1.0f;                        // times the camera's province gui scale
    // The owner's name (shown only while a nation name is shown; none: always shown).
    VantoEngine::GameObject* nameRoot = nullptr;
    LabelIndicators* indicators = nullptr;
    OfferMarker* offerMarker = nullptr;
    VantoEngine::Component* offerAnchor = nullptr; // stacked first in the indicators' column
    ProvinceLevelMarker* levelMarker = nullptr;    // bound to the province's level record, if any
    FilledSpriteQuad* warMarker = nullptr;         // shown by the war marker layer at a capital
    float warMarkerDrop = 0.0f;                    // the war marker's lowest edge below the name, card units
    float warMarkerBaseLift = 0.0f;                // and its lift above the map (see LiftBelowName)
    // The war modes' icon strips: the units at hand, then those at the fronts, per unit type.
    ModuleIconStrip* firstStrip = nullptr;
    ModuleIconStrip* secondStrip = nullptr;

    // State.
    ProvinceView* provinceView = nullptr;
    scriptrt::List<MapModeBadge*>* badges = nullptr;
    bool detailShown = false;
    bool touchInput = false;
    VantoEngine::Vector3 scale{0.0f, 0.0f, 1.0f}; // x and y follow the camera
    VantoEngine::Vector3 tilt;                    // x follows the camera's pitch
    VantoEngine::Vector3 startPosition;
    MapCameraController* cameraController = nullptr;
    int32_t mapMode = -1; // none before the first
    MapModeBadge* currentBadge = nullptr;
    scriptrt::String* name = nullptr; // the name text last applied
    Province* province = nullptr;
    Nation* nation = nullptr; // the owner
    Nation* focusedNation = nullptr;
    bool needsUpdate = true; // the content is stale: the map modes' next pass fills it even unforced
    bool capitalShown = false;
    Nation* shownOwner = nullptr; // the nation whose capital detail and image the marker shows
    uint32_t ownerWrites = 0;     // changes of the two above, which the map's paints compare
    bool textChangePending = false;
    bool wasVisible = false;
    bool visible = false;
    int32_t detailZoomState = -1; // 1 close, 0 far as last applied to the detail; -1 none since a switch
    int32_t transformWrites = 0;  // scale and tilt writes, for the callers that watch the frames' cost
    bool nameShown = true;
    int32_t relayouts = 0;   // end-of-frame backplate refreshes started
    int32_t firstCount = -1; // the counters last written (none yet)
    int32_t secondCount = -1;

    void Construct();
    // Engine messages: wake gives the texts the session's mesh font; start takes the camera, the
    // badges and the default texts; the late update follows the camera.
    void SetUp() override { ApplyFonts(); }
    void ApplyFonts();
    void Start();
    void Update();
    void LateUpdate() { FollowCamera(); }
    void OnDestroy();

    void SetProvinceView(ProvinceView* view) { provinceView = view; }
    ProvinceView* GetProvinceView() const { return provinceView; }
    // Renderers on or off; on the hidden-to-visible step with a province and an owner, the session's
    // map mode and the content are applied.
    void SetVisible(bool value);
    bool IsVisible() const { return visible; }
    void FollowCamera();

    // Stores the mode and shows the badge serving it (a badge of its own mode, or one listing it among
    // its extra modes); the others hide. An unowned province with a flagged info shows no badge of its
    // own mode. With no badge for the mode, the badge chosen for an earlier mode stays current (shown
    // only when it has extra modes). The current badge gets the camera's zoom.
    void ApplyMapMode(int32_t mode);
    // The province's name, the owner's name as second text; the content is fresh afterwards. With a
    // current badge the nation's parts follow its mode: in modes 2 and 3 the indicators (wars and
    // operations at a capital, then stacked) and the war panel, in the others neither; then the offer
    // marker takes the offer manager's shown flag.
    void ShowProvince(Province* shownProvince, Nation* owner, Nation* focused);
    // The owner's name object active as told (only when it differs).
    void SetNameShown(bool shown);
    bool IsNameShown() const { return nameShown; }
    // The offer marker's offer, or none.
    void ShowOffer(EventOffer* offer);
    OfferMarker* GetOfferMarker() const { return offerMarker; }
    // The war marker shown (its mesh made on first showing) or hidden; nothing without one.
    void ShowWarMarker(bool shown);
    LabelIndicators* GetIndicators() const { return indicators; }
    VantoEngine::GameObject* GetWarPanel() const { return warIndicator; }
    ModuleIconStrip* GetFirstStrip() const { return firstStrip; }
    ModuleIconStrip* GetSecondStrip() const { return secondStrip; }
    // The war panel's counters as last written: NationModuleHost::GetTotalStrength (at hand) and
    // GetWarStrength of the nation shown; -1 before the first.
    int32_t GetFirstCount() const { return firstCount; }
    int32_t GetSecondCount() const { return secondCount; }
    int32_t GetRelayouts() const { return relayouts; }
    scriptrt::String* GetProvinceName() const { return name; }
    // The nations of a game that ends are let go (owner, shown owner, focused nation): the content is
    // stale until the next paint of the game that follows.
    void ForgetNations();
    // The owner's capital detail (the flag is MapModeController::ApplyLabel's); nothing without a marker
    // or an info.
    static void UpdateOwner(ProvinceMarker* marker, bool isCapital, Nation* owner, const ProvinceInfo* info);
    // Each sets its text only when it differs and then refreshes the backplates now and at the end of
    // the frame.
    void SetNameText(scriptrt::String* value);
    void SetSecondText(scriptrt::String* value);
    void SetNationImage(VantoEngine::Sprite* image);
    void SetDetailShown(bool shown);
    bool IsDetailShown() const { return detailShown; }
    VantoEngine::Component* GetInfoBadge() const { return infoBadge; }

    int32_t GetMapMode() const { return mapMode; }
    MapModeBadge* GetCurrentBadge() const { return currentBadge; }
    bool NeedsUpdate() const { return needsUpdate; }
    void SetNeedsUpdate(bool value)
    {
        if (value)
            MapPaintWrites::Note();
        needsUpdate = value;
    }
    Province* GetProvince() const { return province; }
    Nation* GetOwner() const { return nation; }
    Nation* GetFocusedNation() const { return focusedNation; }
    bool IsCapitalShown() const { return capitalShown; }
    Nation* GetShownOwner() const { return shownOwner; }
    uint32_t GetOwnerWrites() const { return ownerWrites; }
    int32_t GetTransformWrites() const { return transformWrites; }

    // Switches the renderer of the object, of its first child and of that child's first child, each
    // only when its state differs; nothing without an object. A first child without renderer ends it.
    static void SetRenderersEnabled(VantoEngine::GameObject* gameObject, bool enabled);

private:
    void ShowNationParts(Nation* shown);
    void ShowStrips(Nation* shown);
    void ShowCounts(const Nation& shown);
    void Show();
    void Hide();
    void ChangeText(Packages::TextMesh::MeshText* text, scriptrt::String* value);
    void RefreshBackplates();
    void StartBackplateRefresh();
    scriptrt::Enumerator BackplateRefreshRoutine();
};
} // namespace Game
