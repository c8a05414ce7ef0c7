#pragma once

// What the map's colours mean: the current map mode, a fixed palette, every registered province view
// and three rankings of views. The map is repainted when the mode changes, when a screen asks and on
// every step of the clock's time group 4; the economy and weight rankings are re-sorted every
// fifteenth day. There is one controller, made by the world index. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class MapCameraController;
class Nation;
class Province;
class ProvinceInfo;
class ProvinceMarker;
class ProvinceSelection;
class ProvinceView;
class War;
class WarSideRecord;
class WorldIndex;

class MapModeController : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(MapModeController)
public:
    static constexpr int32_t kTimeGroup = 4;
    static constexpr float kDefaultAlpha = 0.95f;
    static constexpr float kRankingInterval = 15.0f; // days
    static constexpr int32_t kDefaultMode = 2;

    enum Mode : int32_t
    {
        MajorityGroup = 1,
        Political = 2,
        Relations = 3,
        Culture = 4,
        Economy = 5,
        Weight = 6,
        CessionTerms = 7,
        ProvincePick = 8,
        ReleaseTerms = 9,
        ProvinceSelection = 10,
        Influence = 11,
        CedableProvincePick = 12,
    };

    static constexpr VantoEngine::Color kRed{1.0f, 0.0f, 0.0f, kDefaultAlpha};
    static constexpr VantoEngine::Color kGreen{0.0f, 1.0f, 0.0f, kDefaultAlpha};
    static constexpr VantoEngine::Color kBlue{0.0f, 0.0f, 1.0f, kDefaultAlpha};
    static constexpr VantoEngine::Color kLightBlue{0.33f, 0.33f, 1.0f, kDefaultAlpha};
    static constexpr VantoEngine::Color kOlive{0.5f, 0.5f, 0.0f, kDefaultAlpha};
    static constexpr VantoEngine::Color kGrey{0.5f, 0.5f, 0.5f, kDefaultAlpha};

    // The controller of the index; it becomes the one province views register with when they wake.
    static MapModeController* New(WorldIndex* owner);
    // The controller of the last world index made, or null.
    static MapModeController* GetCurrent();

    // Stores the mode, tells the event markers, relabels every marker when the mode changes and repaints
    // (also when the mode is already current).
    void SetMode(int32_t value);
    int32_t GetMode() const { return mode; }
    // Markers updated, the mode painted, the camera's selection shown again.
    void Refresh() { Repaint(false); }
    // Every marker that is stale (or all, forced) shows the current mode's content.
    void UpdateLabels(bool force);
    // With `showNation` and a nation: the nation's name and flag on the label and its name shown;
    // otherwise the name hidden. The info's province name replaces a different one. Nothing without a
    // label or an info.
    static void ApplyLabel(ProvinceMarker* label, bool showNation, Nation* nation, const ProvinceInfo* info);
    // The game's nations are torn down: every marker and view lets go of them (and of the player's
    // nation and the war whose terms were shown), each marker stale until the next paint.
    void ForgetNations();
    // A game comes into play: every marker shows its province's owner of now and the mode is painted.
    void RepaintAll();

    // The nation the economy mode refers to (the session's player nation).
    void SetPlayerNation(Nation* nation) { playerNation = nation; }
    Nation* GetPlayerNation() const { return playerNation; }

    // The war whose peace terms modes 7 and 9 show; cleared only with the nations (ForgetNations).
    void SetWar(War* value) { war = value; }
    War* GetWar() const { return war; }
    // The province chooser mode 10 shows, or none.
    void SetProvinceSelection(::Game::ProvinceSelection* value) { provinceSelection = value; }
    ::Game::ProvinceSelection* GetProvinceSelection() const { return provinceSelection; }

    // Appends the view (and, ranked, to the three rankings); a key without a province definition is
    // logged and the view registered all the same.
    void RegisterView(ProvinceView* view, bool ranked);
    const GameList<ProvinceView*>& GetViews() const { return views; }
    // The first view registered with the key.
    ProvinceView* FindViewByKey(const scriptrt::String* key) const;
    // Distance between the anchors of the views of the two keys; 0 when either has no view.
    float GetViewDistance(const scriptrt::String* firstKey, const scriptrt::String* secondKey) const;

    // The clock's time-group step (group 4): repaint (skipping what its memo shows unchanged), then on
    // every fifteenth day (or while the rankings are dirty) sort the economy and weight rankings.
    void OnTimeStep(int32_t day);
    // Time group 4: OnTimeStep with the clock's day.
    void Tick() override;

    // Ascending; 0 when either view has no province (or no definition, for the weight). The rankings
    // sort by their order, with views without a province last and ties in registration order; the daily
    // sort reads each view's value once through EconomyOf or WeightOf while every value is a number.
    static int32_t CompareByEconomy(const ProvinceView* a, const ProvinceView* b);
    static int32_t CompareByWeight(const ProvinceView* a, const ProvinceView* b);
    // The values the two comparers compare, of a view with a province and definition.
    static float EconomyOf(const ProvinceView& view);
    static int32_t WeightOf(const ProvinceView& view);
    // Stores the player's fresh influence on both views' provinces and compares the stored values; 0
    // without the player, when either view has no province (nothing computed then).
    int32_t CompareByInfluence(const ProvinceView* a, const ProvinceView* b) const;
    // The player's influence over the owner: 0 when either is missing.
    static int32_t ComputeInfluence(const Nation* player, const Nation* owner);
    const GameList<ProvinceView*>& GetEconomyRanking() const { return economyRanking; }
    const GameList<ProvinceView*>& GetWeightRanking() const { return weightRanking; }
    const GameList<ProvinceView*>& GetInfluenceRanking() const { return influenceRanking; }
    bool AreRankingsDirty() const { return rankingsDirty; }

    void PaintMajorityGroup();
    // Owners' colours; a member of a bloc it does not lead striped with its leader's colour. Every view
    // is walked; what the walk read is remembered for the daily step (PaintPoliticalChanges).
    void PaintPolitical();
    // Red to green by the owner's relation toward the player's nation (the reference, whose own
    // provinces are blue); provinces the reference's definition lists are striped blue.
    void PaintRelations();
    void PaintCulture();
    void PaintEconomy();
    void PaintWeight();
    // Cession (release false) or release terms of the stored war, from the player's side.
    void PaintWarTerms(bool release);
    // Open provinces green (blue when already in the term's list, striped blue when the receiver
    // claims them); the others red.
    void PaintWarTermsFor(WarSideRecord& side, int32_t state, Nation* giver, Nation* receiver, bool release);
    // Selectable provinces green, the chosen ones blue, the others red; nothing without a selection.
    void PaintProvinceSelection();

    // ---- Picks (modes 8 and 12, which Refresh leaves to them) ----
    // Each walks every view: stripes off, highlights off, then the pick's rule. A province that may be
    // chosen is green, the selected one among them blue and highlighted (and returned), the others red.
    // A missing actor or second nation paints nothing and returns none.
    // A target province bordering the actor that the actor does not list (listed ones are red, striped
    // blue).
    Province* PickBorderProvince(Nation* actor, Nation* target, Province* selected);
    // A target province the actor lists.
    Province* PickListedProvince(Nation* actor, Nation* target, Province* selected);
    // A province the actor may cede to the other nation (views without a province are red).
    Province* PickCedableProvince(Nation* actor, Nation* other, Province* selected);
    // The clicked province's owner toggled in `chosen` (unless it is on the fixed side, which is grey);
    // chosen nations blue, the others green, the clicked province highlighted. Returns `chosen`.
    GameList<Nation*>& PickNations(const GameList<Nation*>& fixedSide, Province* clicked, GameList<Nation*>& chosen,
                                   int32_t limit);
    GameList<Nation*>& PickNations(const GameList<Nation*>& fixedSide, Province* clicked, GameList<Nation*>& chosen)
    {
        return PickNations(fixedSide, clicked, chosen, 0);
    }
    // A listed nation leaves the list; another joins it unless `limit` (> 0) nations are listed. Limit 1
    // replaces the choice; 0 or less is no limit.
    static void ToggleNation(Nation* nation, GameList<Nation*>& list, int32_t limit);

    // The actor may give the province to the other nation: the actor holds it, it is not the capital,
    // not protected for the actor, and the other nation lists it.
    static bool CanCede(const Nation* actor, const Nation* other, const Province* province);
    // Some province of the actor, in its order, that it may cede to the other nation.
    static bool HasCedableProvince(const Nation* actor, const Nation* other);
    // The view (a twin copy stands for its main view) is in the neighbour list of one of the views.
    static bool BordersAny(const ProvinceView* view, const GameList<ProvinceView*>& views);
    // The nation's definition lists the province's key (a claim).
    static bool IsListedBy(const Nation* nation, const ProvinceInfo* info);

    // A province no term may take from the nation: missing nation or province, or kept by the nation's
    // item orders.
    static bool IsProtected(const Nation* nation, const Province* province);
    // An order of registry kind 31 whose first action of module kind 22 targets the key.
    static bool IsProtectedByItems(const Nation* nation, const scriptrt::String* key);
    // Held back by the player's item orders, so no peace term takes or gives it. Without a player
    // nothing is: the computers' cessions in a game nobody plays go through.
    static bool IsProtectedForPlayer(const Province* province);
    static constexpr int32_t kProtectingEntryKind = 31;
    static constexpr int32_t kProtectingActionKind = 22;
    // The player's own provinces blue, every other owned one on the influence gradient (the ranking
    // re-sorted first, which stores each ranked province's influence).
    void PaintInfluence();
    // Mode 11's colour of an influence: the median counts as lower; a span below 1 gives its end.
    static VantoEngine::Color InfluenceColour(float value, float minimum, float median, float secondMaximum);

    int32_t mode = kDefaultMode;
    WorldIndex* owner = nullptr;
    Nation* playerNation = nullptr;
    War* war = nullptr;
    ::Game::ProvinceSelection* provinceSelection = nullptr;
    GameList<ProvinceView*> views;
    OrderedMap<scriptrt::String*, ProvinceView*, ManagedStringHash, ManagedStringEqual> viewsByKey;
    GameList<ProvinceView*> economyRanking;
    GameList<ProvinceView*> weightRanking;
    GameList<ProvinceView*> influenceRanking;
    bool rankingsDirty = true;

private:
    // The owner's part of a political paint. Exact: a term that is not a number never equals, so such
    // an owner's views are painted again every day, as their own memo asks.
    struct PoliticalOwnerPaint
    {
        bool filled = false;
        VantoEngine::Color fill{};
        bool striped = false;
        VantoEngine::Color stripe{};
        const ProvinceView* capitalView = nullptr;
        bool operator==(const PoliticalOwnerPaint& other) const
        {
            return filled == other.filled && striped == other.striped && capitalView == other.capitalView &&
                   fill.r == other.fill.r && fill.g == other.fill.g && fill.b == other.fill.b &&
                   fill.a == other.fill.a && stripe.r == other.stripe.r && stripe.g == other.stripe.g &&
                   stripe.b == other.stripe.b && stripe.a == other.stripe.a;
        }
    };
    // What the last political walk read of one owner, and its views: the `count` entries of
    // `politicalViews` from `first`, in view order.
    struct PoliticalOwnerMemo
    {
        Nation* owner = nullptr;
        PoliticalOwnerPaint paint;
        int32_t first = 0;
        int32_t count = 0;
    };

    // Refresh; the clock's daily step (`daily`) skips the walks its memo shows would change nothing.
    void Repaint(bool daily);
    // The daily political paint: while no write the map's paints read back was counted since the last
    // repaint (MapPaintWrites) and the fill terms hold, only the views of owners whose colours, bloc
    // stripe or capital changed are painted; otherwise every view, as PaintPolitical.
    void PaintPoliticalChanges();
    // The political paint of one view; the run carries the owner's part read for the view before.
    struct PoliticalRun;
    void PaintPoliticalView(ProvinceView& view, PoliticalRun& run);
    static PoliticalOwnerPaint ReadPoliticalOwner(Nation* owner);

    // The memo of the last repaint: the count of map writes it ended at, whether the markers' labels
    // were brought up to date and the political paint's owners, their views and the fill terms.
    uint64_t repaintWrites = 0;
    bool labelsCurrent = false;
    bool politicalCurrent = false;
    float politicalAlpha = 0.0f;
    float politicalBrightening = 0.0f;
    GameList<PoliticalOwnerMemo> politicalOwners;
    GameList<int32_t> politicalViews;

    // The map camera's selected view, or none.
    static ProvinceView* GetSelectedView();
    // The owner of the selected view's province, else (no view selected) the fallback.
    static Nation* GetReferenceNation(Nation* fallback);
    // The marker shows the owner's capital detail and image for the view.
    static void UpdateOwnerMarker(ProvinceView& view);
    // The three-point gradient (red - olive - green) over a ranking, each province by its own value.
    template <class Value> void PaintGradient(const GameList<ProvinceView*>& ranking, bool markerFirst, Value value);
    template <class Compare> static void SortRanking(GameList<ProvinceView*>& ranking, Compare compare);
    template <class Key, class Compare>
    static void SortRankingByKey(GameList<ProvinceView*>& ranking, Key key, Compare compare);
};
} // namespace Game
