#pragma once

// The behaviour on a province's object in the map scene: the province's key, its neighbours, the
// anchor where its marker sits and the camera glides to, two traits the war and nation rules read,
// and its binding to the province. A view registers with the map's mode controller when it wakes.
// The map modes set its fill and stripe colours; the view keeps them (the drawing half, with markers
// and the twin copies near the map's edges, belongs with the renderer). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
class Province;
class ProvinceLabel;

class ProvinceView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProvinceView)
public:
    static constexpr float kAnchorUnitsPerOffset = 0.05f; // the marker offset is in twentieths of a unit

    // Configured per view.
    scriptrt::String* key = nullptr; // an empty key disables the view
    float markerOffsetX = 0.0f;
    float markerOffsetY = 0.0f;
    VantoEngine::Vector3 boundsCentre; // the centre of the province's area on the map
    // The province's cell on the map grid, from which the map's shapes are built (the columns wrap from
    // east to west); -1: no place.
    int32_t gridColumn = -1;
    int32_t gridRow = -1;
    bool warTrait = false;
    scriptrt::List<ProvinceView*>* neighbours = nullptr;
    bool shownWithoutOwner = false;
    ProvinceLabel* label = nullptr; // the province's overlay, or none
    // A twin copy drawn beyond the map's east-west seam names the view it copies; a main view has none.
    // Set by whoever makes the copy; twin copies register unranked.
    ProvinceView* mainView = nullptr;

    // State.
    bool linkedToCapital = false; // connected to its nation's capital through owned neighbours
    Province* province = nullptr;
    VantoEngine::Color baseColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color secondaryColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color requestedSecondaryColour{0.0f, 0.0f, 0.0f, 0.0f};
    bool secondaryShown = false;
    bool selected = false;     // shown as the map camera's selection
    bool highlighted = false;  // the picks' chosen province
    int32_t registration = -1; // position in the controller's view list, the rankings' last sort key

    // Engine messages.
    void Awake();
    void OnDestroy();

    // Without a key the object is deactivated; otherwise the view registers with the map's controller
    // (ranked, unless it is a twin copy).
    void SetUp();
    // The view a twin copy copies; null for a main view.
    ProvinceView* GetMainView() const { return mainView; }

    bool HasGridPlace() const { return gridColumn >= 0 && gridRow >= 0; }
    VantoEngine::Vector3 GetAnchorPosition() const;
    VantoEngine::Vector3 GetBoundsMin() const { return boundsCentre; }
    VantoEngine::Vector3 GetBoundsMax() const { return boundsCentre; }

    void SetProvince(Province* value) { province = value; }
    Province* GetProvince() const { return province; }
    // Null, the view itself and views already listed change nothing.
    void AddNeighbour(ProvinceView* view);
    scriptrt::List<ProvinceView*>* GetNeighbours();

    scriptrt::String* GetKey() const { return key; }
    void SetKey(scriptrt::String* value) { key = value; }
    bool GetWarTrait() const { return warTrait; }
    void SetWarTrait(bool value) { warTrait = value; }
    bool IsLinkedToCapital() const { return linkedToCapital; }
    void SetLinkedToCapital(bool value) { linkedToCapital = value; }
    bool IsShownWithoutOwner() const { return shownWithoutOwner; }
    // The label, or null (also once the label's object is gone).
    ProvinceLabel* GetLabel() const;
    void SetLabel(ProvinceLabel* value) { label = value; }

    // The fill takes the map modes' alpha; the stripe is opaque and shown on request.
    void SetBaseColor(float r, float g, float b);
    void SetSecondaryColor(float r, float g, float b);
    void SetSecondaryShown(bool shown);
    VantoEngine::Color GetBaseColor() const { return baseColour; }
    VantoEngine::Color GetRequestedSecondaryColor() const { return requestedSecondaryColour; }
    // Shown as the map camera's selection, or not.
    void Select() { selected = true; }
    void Deselect() { selected = false; }
    bool IsSelected() const { return selected; }
    // The picks' highlight of the chosen province (its drawing belongs with the renderer).
    void Highlight() { highlighted = true; }
    void Unhighlight() { highlighted = false; }
    bool IsHighlighted() const { return highlighted; }
};
} // namespace Game
