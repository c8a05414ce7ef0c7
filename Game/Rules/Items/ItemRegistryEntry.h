#pragma once

// The record behind every item of the catalogue: texts, a kind, flags, day counts, two cost rules, a
// risk percentage and the effects (nation action definitions) that an order of it runs. Orders call
// its hooks at their phase changes; Resolve is where an order succeeds or fails and its effects run.
// Nation items (NationItemEntry) derive from it.

#include <cstdint>

#include "Game/Rules/Items/ItemOffer.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ItemNode;
class ItemOrder;
class Nation;
class NationActionDefinition;
class Province;
class ProvinceView;

class ItemRegistryEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemRegistryEntry)
public:
    // Cost modes.
    static constexpr int32_t kCostFixed = 0;
    static constexpr int32_t kCostSourceShare = 1;
    static constexpr int32_t kCostTargetShare = 2;
    // Kinds with rules of their own.
    static constexpr int32_t kFirstLevelKind = 10; // 10, 11, 12: the development levels 0, 1, 2
    static constexpr int32_t kLastLevelKind = 12;
    static constexpr int32_t kSilentSuccessKind = 9;
    static constexpr int32_t kSilentKind = 23;
    static constexpr int32_t kTiesKind = 7;       // refused toward a nation the source has a flagged tie with
    static constexpr int32_t kBlocMemberKind = 8; // refused toward a member of the source's bloc
    static constexpr int32_t kPactKind = 30;
    static constexpr int32_t kStartCooldownKind = 31;
    static constexpr int32_t kBlocProjectKind = 32;
    // Kinds toward a target with a rule of their own in GetOfferToward.
    static constexpr int32_t kForeignProvinceKind = 13;
    static constexpr int32_t kUnledTargetKind = 15; // not toward a member that does not lead its bloc
    static constexpr int32_t kBlocLeaderKind = 17;  // only toward the leader of a bloc
    static constexpr int32_t kOwnBlocKind = 18;     // the one kind offered toward the actor's own bloc
    static constexpr int32_t kWarEffortKind = 24;   // toward a running war effort
    static constexpr int32_t kLeadershipKind = 25;  // toward an active bloc leadership (also kind 28)
    static constexpr int32_t kRebelKind = 26;       // toward a bloc member's rebel nation
    static constexpr int32_t kLeadershipKindB = 28;
    static constexpr int32_t kClaimedProvinceKind = 29; // the actor claims a province of the target
    // Text sources of an action copy that the player's order names with target texts.
    static constexpr int32_t kTextOfTargetNation = 2;
    static constexpr int32_t kTextOfProvince = 3;

    // Result popup on, both economy shares 0.01, an empty effect list.
    static ItemRegistryEntry* New();

    scriptrt::String* name = nullptr;
    scriptrt::String* rawName = nullptr;
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* description = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    int32_t identifier = 0;
    int32_t kind = 0;
    scriptrt::String* iconName = nullptr;
    VantoEngine::Object* iconObject = nullptr;
    bool automatic = false;
    bool levelPopupSuppressed = false;
    bool resultPopup = true;
    bool openEnded = false;
    bool allowsSeveral = false;
    int32_t effectDays = 0;
    int32_t duration = 0;
    int32_t afterDays = 0;
    int32_t failureDelay = 0;
    int32_t resourceCostMode = 0;
    int32_t primaryCostMode = 0;
    float resourceEconomyShare = 0.01f;
    int32_t fixedResourceCost = 0;
    float primaryEconomyShare = 0.01f;
    int32_t fixedPrimaryCost = 0;
    int32_t resourceUpkeep = 0;
    int32_t primaryUpkeep = 0;
    int32_t riskPercent = 0;
    scriptrt::List<NationActionDefinition*>* effects = nullptr;
    bool marked = false;
    bool lastFlag = false;

    int32_t GetKind() const { return kind; }
    bool IsLevelChange() const { return kind >= kFirstLevelKind && kind <= kLastLevelKind; }
    // A nation's own item takes one of its job slots while it is prepared.
    bool UsesJobSlot() const { return IsItemLike(); }
    scriptrt::String* GetRawName() const { return rawName; }
    int32_t GetEffectDays() const { return effectDays; }
    int32_t GetFailureDelay() const { return failureDelay; }
    int32_t GetRiskPercent() const { return riskPercent; }
    int32_t GetSuccessChance() const { return 100 - riskPercent; }
    bool IsMarked() const { return marked; }

    // Raw name := name; then name and description from their keys where the texts are not empty.
    void Localize();
    // A draw over 0..100: success when it is at most 100 - risk.
    bool RollSuccess() const;
    // The builder's marking of an item template: every effect applies once, unflagged.
    void MarkAsItem();
    // Each action copy of the order is made ready between its source and target; the player's own
    // (not automatic) orders also name, with target texts, the target nation or the province in the
    // copies of those text sources, and hand each copy's text to its record.
    void PrepareActions(ItemOrder* order, bool withTargetTexts);
    // True for a level change with a source; otherwise both nations must be live and not removed.
    static bool IsOperationValid(const ItemOrder* order);
    // The daily effects of the active phase: every copy of repeat mode 2 is applied once more.
    static void ApplyLinkedActions(ItemOrder* order);
    // The after-phase hook of the base: every copy taken back.
    void RevertActions(ItemOrder* order);

    // ---- Virtual operations ----
    virtual scriptrt::String* GetName() const { return name; }
    virtual int32_t GetIdentifier() const { return identifier; }
    virtual void SetIdentifier(int32_t value) { identifier = value; }
    virtual bool IsAutomatic() const { return automatic; }
    virtual bool IsOpenEnded() const { return openEnded; }
    virtual bool AllowsSeveral() const { return allowsSeveral; }
    // Days of the first phase.
    virtual int32_t GetDuration() const { return duration; }
    virtual void SetDuration(int32_t days) { duration = days; }
    // Length of the third phase.
    virtual int32_t GetAfterDays() const { return afterDays; }
    virtual int32_t GetFixedResourceCost() const { return fixedResourceCost; }
    virtual int32_t GetFixedPrimaryCost() const { return fixedPrimaryCost; }
    virtual void SetFixedPrimaryCost(int32_t cost) { fixedPrimaryCost = cost; }
    virtual scriptrt::List<NationActionDefinition*>* GetEffects() const { return effects; }
    // Item-like entries are the per-nation items: curve-shortened durations, status kept by the module.
    virtual bool IsItemLike() const { return false; }
    virtual bool IsPermanent() const { return false; }
    // The icon the item widgets show (the entry's sprite; none when its icon is not a sprite).
    virtual VantoEngine::Sprite* GetIcon() const;
    // The item definition behind the entry; none for an entry that is no item of a tree.
    virtual ItemNode* GetDefinition() const { return nullptr; }
    // The name the widgets show (the localised name); an entry that looks its name up gives that.
    virtual scriptrt::String* GetDisplayName() const { return GetName(); }
    // The nation-scaled parts of the item's amounts (coefficient × the nation's province count, economy
    // value, economy-type module value; 0 while the definition leaves the part off), with the
    // scenario's coefficients of the two effect amounts or, `ownCoefficients`, the definition's own of
    // the pool amount. The bases the parts multiply: effect amounts A and B, and the pool amount.
    virtual float GetPerProvincePart(Nation* nation, bool ownCoefficients) const;
    virtual float GetEconomyPart(Nation* nation, bool ownCoefficients) const;
    virtual float GetModulePart(Nation* nation, bool ownCoefficients) const;
    virtual int32_t GetEffectBaseA() const { return 0; }
    virtual int32_t GetEffectBaseB() const { return 0; }
    virtual float GetPoolBase() const { return 0.0f; }
    virtual bool CanPerform(Nation* source, Nation* target) const;
    // The base's target test by its own kind (the kind argument is not read).
    virtual bool IsAllowed(Nation* source, Nation* target, int32_t kindArgument) const;
    virtual void OnOperationStarted(ItemOrder* order, bool withTargetTexts);
    virtual void OnFirstPhaseDay(ItemOrder* order) { static_cast<void>(order); }
    virtual bool Resolve(ItemOrder* order, bool skipDraw, bool checkTexts);
    virtual void OnAfterPhase(ItemOrder* order) { RevertActions(order); }
    virtual void OnThirdPhaseDay(ItemOrder* order) { static_cast<void>(order); }
    virtual void OnReset(ItemOrder* order) { static_cast<void>(order); }
    virtual int32_t GetResourceCost(Nation* source, Nation* target) const;
    virtual int32_t GetPrimaryCost(Nation* source, Nation* target) const;

    bool CanAffordPrimaryCost(Nation* source, Nation* target) const;

    // Whether the actor is offered this entry toward the target at all, and why not: the rules of the
    // entry's kind over the two nations' blocs, wars, rebels, claims and modules. Costs, running orders
    // and cooldowns are not part of it: the item module decides whether an offered entry starts now.
    ItemOffer GetOfferToward(Nation* actor, Nation* target) const;
    // The nation an order of the kind is aimed at when the player acts toward `focused`: for the rebel
    // kind the first member of its group that has a rebel nation (the member, not the rebel; none
    // without one), for every other kind the nation itself.
    static Nation* ResolveTargetOf(int32_t kind, Nation* focused);
    // The rebel kind's rebel nation behind `focused`'s group (none without one).
    static Nation* FindRebelOf(Nation* focused);

protected:
    void Construct();

private:
    // The source's level set without the usual checks; the player's level popup unless suppressed.
    void ForceLevel(Nation& source) const;
    // The result popup of the player's order, unless the entry shows none or the kind is silent.
    void ShowResultPopup(const ItemOrder& order, bool success) const;

public:
    // The session's map camera glides to the nation's capital or the province (nothing when either or
    // the camera is gone); a result popup's button focuses a bloc project's province, else the target's
    // capital.
    static void FocusCapital(const Nation* nation);
    static void FocusProvince(const Province* province);
    static void FocusResult(const ItemOrder* order);

private:
    static void FocusView(ProvinceView* view);
};
} // namespace Game
