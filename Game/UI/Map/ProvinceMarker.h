#pragma once

// The floating card over one province on the map: the province's name and a second text on nine-slice
// backplates, the owner's image, one map-mode badge per mode (the current mode's is shown and filled
// for the province, its owner and the nation the map camera focuses), a detail object shown only when
// the camera is close, and a war indicator. Its province view makes it from the session's prefab under
// the panel manager, hidden, and shows and hides it as the province scrolls in and out of sight; the
// content is brought up to date on each hidden-to-visible step. While visible it scales with the
// camera's gui scale and tilts with its pitch, writing its transform only when a value changed. A text
// change refreshes the backplates at once and once more at the end of the frame. Main thread only.

#include <cstdint>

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
class FilledSpriteQuad;
class MapCameraController;
class MapModeBadge;
class Nation;
class Province;
class ProvinceInfo;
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
    FilledSpriteQuad* ownerImage = nullptr;
    VantoEngine::GameObject* warIndicator = nullptr;
    Packages::TextMesh::MeshText* firstCountText = nullptr;
    Packages::TextMesh::MeshText* secondCountText = nullptr;
    VantoEngine::GameObject* firstHiddenObject = nullptr; // both deactivated whenever the marker hides
    VantoEngine::GameObject* secondHiddenObject = nullptr;
    VantoEngine::Component* infoBadge = nullptr;
    float detailThreshold = 0.5f;
    scriptrt::String* defaultNameText = nullptr;
    scriptrt::String* defaultSecondText = nullptr;
    scriptrt::ManagedObject* badgeSetting = nullptr; // handed unchanged to every badge at start
    float scaleFactor = 1.0f;                        // times the camera's province gui scale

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
    // own mode. The current badge gets the camera's zoom.
    void ApplyMapMode(int32_t mode);
    // Shows the badge when one of its extra modes is the current one and makes it the current badge.
    void SelectBadgeForMode(MapModeBadge* badge);
    // The province's name, the owner's name as second text; the content is fresh afterwards.
    void ShowProvince(Province* shownProvince, Nation* owner, Nation* focused);
    // The nations of a game that ends are let go (owner, shown owner, focused nation): the content is
    // stale until the next paint of the game that follows.
    void ForgetNations();
    // The owner's capital detail and image; nothing without a marker or an info.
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
    void SetNeedsUpdate(bool value) { needsUpdate = value; }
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
    void Show();
    void Hide();
    void ChangeText(Packages::TextMesh::MeshText* text, scriptrt::String* value);
    void RefreshBackplates();
    void StartBackplateRefresh();
    scriptrt::Enumerator BackplateRefreshRoutine();
};
} // namespace Game
