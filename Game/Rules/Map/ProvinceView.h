#pragma once

// The behaviour on a province's object in the map scene: the province's key, its neighbours, the
// anchor where its marker sits and the camera glides to, two traits the war and nation rules read,
// and its binding to the province. A view registers with the map's mode controller when it wakes.
// The map modes set its fill and stripe colours and the camera its selection; a drawn view (one with
// a renderer; the headless world's views have none) shows them through one property block written
// only on change, tags its object and children for the camera's casts, and gets a twin copy one map
// width away when it lies near the east or west edge, to which every colour change is mirrored. It
// makes its province's floating marker and shows it while on screen. The drawing half is in
// Game/UI/Map/ProvinceViewDrawing.cpp. Main thread only.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Game/Rules/Map/MapPaintWrites.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class MaterialPropertyBlock;
class MeshFilter;
class Renderer;
} // namespace VantoEngine

namespace Game
{
class DisplaySettings;
class MapColourSettings;
class Province;
class ProvinceMarker;

class Nation;

// What a map mode paints on a view from its inputs: the owner, the fill and the stripe, the capital
// detail and the fill's alpha and selection brightening.
struct ProvinceViewPaint
{
    const Nation* owner = nullptr;
    bool filled = false;
    VantoEngine::Color fill{};
    bool striped = false;
    VantoEngine::Color stripe{};
    bool capital = false;
    float alpha = 0.0f;
    float brightening = 0.0f;
    // Exact: a paint is only skipped when it would write the very same values. Inline: the daily
    // repaint asks it of every view.
    bool operator==(const ProvinceViewPaint& other) const
    {
        return owner == other.owner && filled == other.filled && SameColour(fill, other.fill) &&
               striped == other.striped && SameColour(stripe, other.stripe) && capital == other.capital &&
               alpha == other.alpha && brightening == other.brightening;
    }

    // No term is not a number, so that equal bits mean equal values.
    bool IsOrdered() const
    {
        return Ordered(fill) && Ordered(stripe) && !std::isnan(alpha) && !std::isnan(brightening);
    }
    // The answer of ==, found from the bits when they are equal and this paint `ordered` (IsOrdered,
    // which a caller comparing many views with one paint asks once): the daily repaint's usual answer.
    bool Equals(const ProvinceViewPaint& other, bool ordered) const
    {
        return (ordered && SameBits(other)) || *this == other;
    }

private:
    static bool SameColour(const VantoEngine::Color& a, const VantoEngine::Color& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
    static bool Ordered(const VantoEngine::Color& c)
    {
        return !std::isnan(c.r) && !std::isnan(c.g) && !std::isnan(c.b) && !std::isnan(c.a);
    }
    bool SameBits(const ProvinceViewPaint& other) const
    {
        return owner == other.owner && filled == other.filled && striped == other.striped && capital == other.capital &&
               std::memcmp(&fill, &other.fill, sizeof(fill)) == 0 &&
               std::memcmp(&stripe, &other.stripe, sizeof(stripe)) == 0 &&
               std::memcmp(&alpha, &other.alpha, sizeof(alpha)) == 0 &&
               std::memcmp(&brightening, &other.brightening, sizeof(brightening)) == 0;
    }
};

class ProvinceView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProvinceView)
public:
    static constexpr float kAnchorUnitsPerOffset = 0.05f; // the marker offset is in twentieths of a unit
    // Drawn with transparent black while no stripe is shown.
    static constexpr VantoEngine::Color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
    // Its red, green and blue are the fill of a province shown without an owner.
    static constexpr VantoEngine::Color kUnownedColour{0.1f, 0.1f, 0.1f, 0.1f};
    // The shader properties, in the order of `propertyIds`.
    enum Property : int32_t
    {
        MainColourProperty,
        SecondaryColourProperty,
        FirstEffectProperty,
        SecondEffectProperty,
        PropertyCount,
    };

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
    // The province's floating marker: placed with the view, or made from the session's prefab at start.
    ProvinceMarker* marker = nullptr;
    bool onScreen = false; // between the renderer's became-visible and became-invisible calls
    // A twin copy drawn beyond the map's east-west seam names the view it copies (its twin source); a
    // main view has none.
    ProvinceView* mainView = nullptr;
    VantoEngine::Renderer* mainRenderer = nullptr; // the object's own renderer when not assigned
    bool noChildBlocks = false;                    // the child renderers never get the property block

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

    // Drawing state.
    VantoEngine::MeshFilter* meshFilter = nullptr;
    VantoEngine::Renderer* borderRenderer = nullptr; // the first child's renderer, or none
    scriptrt::List<VantoEngine::Renderer*>* childRenderers = nullptr;
    VantoEngine::Matrix4x4 setUpTransform;
    VantoEngine::Vector3 setUpPosition;
    int32_t propertyIds[PropertyCount] = {};
    ProvinceView* twinCopy = nullptr; // the copy this view made, or null
    VantoEngine::MaterialPropertyBlock* propertyBlock = nullptr;
    VantoEngine::Color selectionColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color currentMainColour{1.0f, 1.0f, 1.0f, 1.0f};
    float currentEffectA = 0.0f;
    float currentEffectB = 0.0f;
    VantoEngine::Color appliedMainColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color appliedSecondaryColour{1.0f, 1.0f, 1.0f, 1.0f};
    float appliedEffectA = 0.0f;
    float appliedEffectB = 0.0f;
    int32_t blockWrites = 0; // how often the property block reached the main renderer
    bool blockStale = false; // values changed while hidden, not yet written
    // Counts the writes of the colours a paint leaves (fill, selection, stripe, effects): every setter
    // below and the twin's copy of them add one (CountColourWrite), so a paint tells whether anything
    // wrote them since by comparing counts. Code writing those fields directly must count too.
    uint32_t colourWrites = 0;

    // Engine messages. Wake clears the twin links and sets a view up unless it is a twin copy; start
    // makes the marker and gives a drawn view near the east or west edge its twin copy.
    void Awake();
    void Start();
    void OnDestroy();
    // The marker shows while the province is on screen.
    void OnBecameVisible();
    void OnBecameInvisible();

    // A drawn view resolves the shader properties, tags its object and children, lists its renderers
    // (the first child's is the border, unless shown without owner) with shadows off and gets a
    // collider. Then, unless it is a twin copy: without a key the object is deactivated; otherwise the
    // view registers with the map's controller (ranked).
    void SetUp();
    // The view a twin copy copies; null for a main view.
    ProvinceView* GetMainView() const { return mainView; }
    ProvinceView* GetTwinSource() const { return mainView; }
    ProvinceView* GetTwinCopy() const { return twinCopy; }
    // The object carries the copy name.
    bool IsTwinCopy();
    // The start's marker step: a view with a key and without a marker gets one from the session's
    // prefab under the panel manager, at its anchor, hidden and named after the province (a twin copy's
    // with the copy suffix). Then a main view near the east (1) or west (2) edge gets its twin.
    void CreateMarker();
    // A copy one map width west (side 1) or east (side 2), set up and registered once.
    void CreateTwin(int32_t side);
    // The marker from the session's prefab, when there is a prefab and a panel manager and no live marker.
    void MakeMarker();
    VantoEngine::Vector3 GetSetUpPosition() const { return setUpPosition; }
    VantoEngine::Renderer* GetMainRenderer() const { return mainRenderer; }
    VantoEngine::Renderer* GetBorderRenderer() const { return borderRenderer; }
    scriptrt::List<VantoEngine::Renderer*>* GetChildRenderers() const { return childRenderers; }
    int32_t GetBlockWrites() const { return blockWrites; }
    VantoEngine::Color GetCurrentMainColor() const { return currentMainColour; }
    VantoEngine::Color GetSelectionColor() const { return selectionColour; }

    bool HasGridPlace() const { return gridColumn >= 0 && gridRow >= 0; }
    VantoEngine::Vector3 GetAnchorPosition() const;
    // The main renderer's world bounds corners; the bounds centre without a renderer.
    VantoEngine::Vector3 GetBoundsMin() const;
    VantoEngine::Vector3 GetBoundsMax() const;

    // Also on the twin copy, and on its copy while there is one.
    void SetProvince(Province* value);
    Province* GetProvince() const { return province; }
    // Null, the view itself and views already listed change nothing.
    void AddNeighbour(ProvinceView* view);
    scriptrt::List<ProvinceView*>* GetNeighbours();

    scriptrt::String* GetKey() const { return key; }
    void SetKey(scriptrt::String* value) { key = value; }
    VantoEngine::Vector2 GetMarkerOffset() const { return {markerOffsetX, markerOffsetY}; }
    void SetMarkerOffset(float x, float y)
    {
        markerOffsetX = x;
        markerOffsetY = y;
    }
    bool GetWarTrait() const { return warTrait; }
    void SetWarTrait(bool value) { warTrait = value; }
    bool IsLinkedToCapital() const { return linkedToCapital; }
    void SetLinkedToCapital(bool value) { linkedToCapital = value; }
    bool IsShownWithoutOwner() const { return shownWithoutOwner; }
    // The marker, or null (also once the marker's object is gone). Inline: the map's daily passes ask
    // it of every view.
    ProvinceMarker* GetMarker() const { return VantoEngine::IsAlive(marker) ? marker : nullptr; }
    void SetMarker(ProvinceMarker* value)
    {
        MapPaintWrites::Note();
        marker = value;
    }
    // One more write of the colours a paint leaves, on the view's count and the map's.
    void CountColourWrite()
    {
        ++colourWrites;
        MapPaintWrites::Note();
    }

    // The fill takes the map modes' alpha (the display settings' for the current mode) and its
    // selected variant the colour settings' brightening; the stripe is opaque and shown on request.
    // Each colour change is drawn and, unless `noMirror`, made once more on the twin.
    void SetBaseColor(float r, float g, float b, bool noMirror = false);
    // The fill's alpha (the display settings' for the current mode) and the selection's brightening.
    static void GetFillTerms(float& alpha, float& brightening);
    // A paint of the same inputs as the last remembered one, with the view's colours (and its twin's and
    // marker's) as that paint left them: painting it again would change nothing. `ordered` is the
    // paint's IsOrdered.
    // Inline: the daily repaint asks it of every view.
    bool IsPaintedAs(const ProvinceViewPaint& paint, bool ordered) const
    {
        return paintRemembered && paint.Equals(rememberedPaint, ordered) && paintedState == CurrentWriteState();
    }
    void RememberPaint(const ProvinceViewPaint& paint);
    // A paint of other inputs has been made (another mode), or the nations it read are gone: the
    // remembered one no longer holds, and its owner is let go.
    void ForgetPaint()
    {
        MapPaintWrites::Note();
        paintRemembered = false;
        rememberedPaint = {};
    }
    void SetSecondaryColor(float r, float g, float b, bool noMirror = false);
    void SetSecondaryShown(bool shown, bool noMirror = false);
    VantoEngine::Color GetBaseColor() const { return baseColour; }
    VantoEngine::Color GetRequestedSecondaryColor() const { return requestedSecondaryColour; }
    // Shown as the map camera's selection (the selection colour and effect values), or not.
    void Select(bool noMirror = false);
    void Deselect(bool noMirror = false);
    bool IsSelected() const { return selected; }
    // Visible with an owner or shown without one (then in the unowned colour); the property block is
    // written when a value changed since the last write, or `force`; renderers are switched only when
    // their state differs.
    void ApplyColors(bool force);

    // The session's map colour settings or null (their defaults apply then); the scene's display
    // settings or null.
    static const MapColourSettings* GetColorSettings();
    static DisplaySettings* GetLayoutSettings();
    // The picks' highlight of the chosen province (its drawing belongs with the renderer).
    void Highlight() { highlighted = true; }
    void Unhighlight() { highlighted = false; }
    bool IsHighlighted() const { return highlighted; }

private:
    // The write counts of what a paint leaves: the view's colours, its twin's and its marker's owner.
    struct WriteState
    {
        uint32_t writes = 0;
        const ProvinceView* twin = nullptr;
        uint32_t twinWrites = 0;
        const ProvinceMarker* marker = nullptr;
        uint32_t markerWrites = 0;
        bool operator==(const WriteState& other) const = default;
    };
    WriteState CurrentWriteState() const
    {
        const ProvinceView* twin = GetTwin();
        const ProvinceMarker* shown = GetMarker();
        return {colourWrites, twin, twin != nullptr ? twin->colourWrites : 0u, shown,
                shown != nullptr ? shown->GetOwnerWrites() : 0u};
    }

    ProvinceViewPaint rememberedPaint;
    WriteState paintedState;
    bool paintRemembered = false;

    // Set-up steps 1 to 7, for a view with a renderer.
    void SetUpDrawing();
    // The twin copy when there is one, else the twin source.
    ProvinceView* GetTwin() const { return twinCopy != nullptr ? twinCopy : mainView; }
    // While a twin copy is being instantiated its own wake must not set it up: its maker does, once,
    // after naming it.
    static inline bool s_MakingTwin = false;
};
} // namespace Game
