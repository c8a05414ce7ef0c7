#pragma once

// An entry of the item registry's secondary list: an action one nation attempts against another. Its
// risk depends on the acting nation (and, for kind 13, on the province's culture); a failure raises the
// actor's kind-4 value and starts the kind-5 action entry against the target; counter actions among its
// effects are rolled for the nation they protect; both sides hear of the outcome through the item
// screens' popup (a hook, unset headless). Every entry of the secondary list is one.

#include <cstdint>

#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace Game
{
class ItemRegistry;

class SecondaryRegistryEntry : public ItemRegistryEntry
{
    SCRIPTRT_MANAGED_CLASS(SecondaryRegistryEntry)
public:
    static constexpr int32_t kCultureKind = 13;     // cheaper in a province of the actor's culture
    static constexpr int32_t kBlocTargetKind = 17;  // only toward a nation in a bloc
    static constexpr int32_t kQuietTargetKind = 25; // the target is not told of the result
    static constexpr int32_t kFailureActionKind = 5;

    static SecondaryRegistryEntry* New();

    float incidentValue = 0.0f; // the kind-5 action's first effect value on failure
    int32_t penalty = 0;        // added to the actor's kind-4 value on failure

    // The risk plus the nation's adjustment for this entry's raw name, within 0..100.
    int32_t GetRiskFor(const Nation* nation) const;
    bool RollFor(const Nation* nation) const { return RollAgainst(GetRiskFor(nation)); }
    // A draw from 0 to 99 is at least the risk: risk 0 always succeeds, 100 never.
    static bool RollAgainst(int32_t risk);
    // The order's draw: the source's risk, less the registry's same-owner bonus (unclamped) for kind 13
    // in a province of the source's dominant culture.
    bool RollSuccess(const ItemOrder* order) const;

    bool IsAllowed(Nation* source, Nation* target, int32_t kindArgument) const override;
    // An invalid order fails silently. A failed draw (unless skipped) marks the order failed and runs the
    // failure. Otherwise every action copy runs in order; a counter action (not when silent) runs only
    // when its roll for the nation it protects succeeds. The result popup follows.
    bool Resolve(ItemOrder* order, bool skipDraw, bool silent) override;
    // The actor's penalty and the kind-5 action toward the target with the incident value; a registry
    // without a kind-5 entry, or one without effects, raises before anything changes.
    void ApplyFailure(Nation* source, Nation* target) const;
    // An action copy of the counter kind named with the counter text (NationActionDefinition::CheckParameterText).
    static bool IsCounterAction(const NationActionDefinition* copy);
    // The counter roll of `nation` (the protected side) against `actor`; its text for the result popup.
    scriptrt::String* RollCounter(Nation* nation, Nation* actor, bool& success) const;

    // The warnings of the registry's data that the failure step needs: one naming the missing kind-5
    // entry or the entry without effects; none without secondary entries.
    static void CheckFailureData(const ItemRegistry& registry);

private:
    void ShowResultPopup(ItemOrder& order, scriptrt::String* resultText) const;
    void ShowFailurePopup(Nation* source, Nation* target) const;
    void ShowCounterPopup(Nation* nation) const;
    void PostCounterNotification(Nation* nation) const;
};
} // namespace Game
