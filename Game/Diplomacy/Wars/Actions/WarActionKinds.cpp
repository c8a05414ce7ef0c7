/*
 * Implements the three kinds of war action: front losses, economic losses and an item effect
 * started against the target. WarAction drives them: its resolution calls ApplyEffects only on
 * success and GetAmount in either case. The chance passed in also sets the size of the damage or
 * the length of the effect. The helpers above the classes share the rounding, the bounds and the
 * null handling, so that a missing front, module or registry entry leads to a neutral result.
 */
#include "Game/Diplomacy/Wars/Actions/WarActionKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Amounts are made in double and saturated before the clamp: designer factors may be huge.
int32_t KindAmount(double value)
{
    // A NaN gets the same answer as the lower bound, so this helper does not return less than 1.
    if (std::isnan(value))
        return 1;
    return static_cast<int32_t>(std::clamp(value, 1.0, 2147483647.0));
}

std::string KindNumber(double value)
{
    char buffer[48];
    // snprintf cuts the text to the buffer, so a very long number is shortened rather than
    // overrunning it.
    std::snprintf(buffer, sizeof buffer, Keys::kWarActionNumberFormat, value);
    return buffer;
}

scriptrt::String* KindText(int64_t value)
{
    return scriptrt::StringNew(std::to_string(value).c_str());
}

std::string KindFormat(scriptrt::String* format)
{
    return format != nullptr ? scriptrt::StringToUTF8(format) : std::string();
}

float KindShare(float chance, float minimum, float maximum)
{
    // The chance scales the maximum, and the minimum is a floor, not the start of a blend. With
    // bounds 0.05 and 0.2, a chance of 0.5 gives 0.1, while a chance of 0.1 gives 0.02, raised to
    // 0.05.
    const float share = maximum * chance;
    if (std::isnan(share))
        return minimum;
    // The minimum is applied last, so it wins if the two bounds are set the wrong way round.
    return std::max(minimum, std::min(share, maximum));
}

int32_t KindModuleValue(NationModule* module)
{
    return module != nullptr ? Nation::GetEconomicValue(module) : 0;
}

NationModule* KindEconomy(const Nation* nation)
{
    // The nation must not be null; EconomicLossAction::ApplyEffects checks its target before
    // calling.
    return nation->GetStateSet() != nullptr ? nation->GetStateSet()->GetEconomyModule() : nullptr;
}

// The target's side of the war's front; null without a front or a side.
FrontSide* KindTargetSide(const War* war, const Nation* target)
{
    const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    return link != nullptr ? link->GetSideOf(target) : nullptr;
}

int32_t KindFrontAmount(const War* war, const Nation* target, float factor)
{
    const FrontSide* side = KindTargetSide(war, target);
    // No front, side or forces gives 0, which stays distinct from the minimum of 1 for forces that
    // exist.
    if (side == nullptr || side->GetForces() == nullptr)
        return 0;
    // Rounded before the bounds: a total of 4 with a factor of 0.05 is 0.2, rounds to 0 and is
    // lifted to 1.
    return KindAmount(std::nearbyint(static_cast<double>(side->GetForces()->total) * static_cast<double>(factor)));
}

ItemRegistryEntry* KindItemEntry(int32_t kind)
{
    const ItemRegistry* registry = GetSessionItemRegistry();
    return registry != nullptr ? registry->FindByKind(kind) : nullptr;
}

// The first action of the entry's list; null without an entry or an action.
const NationActionDefinition* KindFirstAction(const ItemRegistryEntry* entry)
{
    scriptrt::List<NationActionDefinition*>* effects = entry != nullptr ? entry->GetEffects() : nullptr;
    return effects != nullptr && effects->Count() > 0 ? (*effects)[0] : nullptr;
}
} // namespace

// ---- UnitLossAction ----

UnitLossAction* UnitLossAction::New()
{
    return static_cast<UnitLossAction*>(scriptrt::ObjectNew(StaticClass()));
}

void UnitLossAction::CopySettingsTo(WarAction& copy) const
{
    // The base settings go first, then those of this kind. The cast holds because CloneSettings
    // creates the copy with the class of the source.
    WarAction::CopySettingsTo(copy);
    auto& kind = static_cast<UnitLossAction&>(copy);
    kind.minimumShare = minimumShare;
    kind.maximumShare = maximumShare;
}

int32_t UnitLossAction::GetAmount() const
{
    return KindFrontAmount(war, target, amountFactor);
}

// Does not call the base, so the base's effect text is not added; the loss figure takes its place.
void UnitLossAction::ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance)
{
    FrontSide* side = KindTargetSide(war, target);
    if (side == nullptr || side->GetForces() == nullptr)
        return;
    // The forces report how many were really lost, and that count is shown, not the share asked
    // for.
    const int32_t lost = side->GetForces()->ApplyLosses(KindShare(chance, minimumShare, maximumShare));
    // Widened to 64 bits before the sign is turned, so the negation cannot overflow.
    if (texts != nullptr)
        texts->Add(KindText(-int64_t{lost}));
}

scriptrt::String* UnitLossAction::GetDescription()
{
    std::string text = KindFormat(GetDescriptionFormat());
    // Shares are stored as fractions and shown as percentages, 0.05 as 5.
    text = FillTextSlot(text, "{0}", KindNumber(minimumShare * 100.0));
    text = FillTextSlot(text, "{1}", KindNumber(maximumShare * 100.0));
    return scriptrt::StringNew(text.c_str());
}

// ---- EconomicLossAction ----

EconomicLossAction* EconomicLossAction::New()
{
    return static_cast<EconomicLossAction*>(scriptrt::ObjectNew(StaticClass()));
}

void EconomicLossAction::CopySettingsTo(WarAction& copy) const
{
    WarAction::CopySettingsTo(copy);
    auto& kind = static_cast<EconomicLossAction&>(copy);
    kind.economicMaximumShare = economicMaximumShare;
    kind.economicMinimumShare = economicMinimumShare;
    kind.kind3MaximumShare = kind3MaximumShare;
    kind.kind3MinimumShare = kind3MinimumShare;
    kind.provinceFactor = provinceFactor;
}

int32_t EconomicLossAction::GetAmount() const
{
    // Matches the minimum KindAmount gives for a target that exists.
    if (target == nullptr)
        return 1;
    // The two parts are rounded separately and then added as doubles, where two 32-bit values
    // cannot overflow. A kind-3 value of 100 with a factor of 0.05 gives 5, and 12 provinces at
    // 0.25 give 3, so the amount is 8.
    const double kind3 = RoundHalfEvenToInt32(static_cast<double>(KindModuleValue(target->GetKind3Module())) *
                                              static_cast<double>(amountFactor));
    const double provinces =
        RoundHalfEvenToInt32(static_cast<double>(target->GetProvinces().size()) * static_cast<double>(provinceFactor));
    return KindAmount(kind3 + provinces);
}

void EconomicLossAction::ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance)
{
    if (target == nullptr)
        return;
    // Both losses come from the same chance but have their own bounds. For a kind-3 value of 200,
    // a share of 0.1 takes 20 from the second total.
    const float kind3Share = KindShare(chance, kind3MinimumShare, kind3MaximumShare);
    const int32_t kind3Loss = RoundHalfEvenToInt32(static_cast<double>(kind3Share) *
                                                   static_cast<double>(KindModuleValue(target->GetKind3Module())));
    target->AddToSecondTotal(-kind3Loss);
    const float economicShare = KindShare(chance, economicMinimumShare, economicMaximumShare);
    const int32_t economicLoss = RoundHalfEvenToInt32(static_cast<double>(economicShare) *
                                                      static_cast<double>(KindModuleValue(KindEconomy(target))));
    // A target without an economy module has a loss of 0, and its economic total is left alone;
    // the text line for it is still added below.
    if (KindEconomy(target) != nullptr)
        target->AddToEconomicTotal(-economicLoss);
    if (texts == nullptr)
        return;
    // The kind-3 loss is listed before the economic one, the reverse of the slot order in
    // GetDescription.
    texts->Add(KindText(-int64_t{kind3Loss}));
    texts->Add(KindText(-int64_t{economicLoss}));
}

scriptrt::String* EconomicLossAction::GetDescription()
{
    std::string text = KindFormat(GetDescriptionFormat());
    // Slots 0 and 1 are the economic bounds, 2 and 3 the kind-3 bounds; the designer's format
    // string relies on these numbers.
    text = FillTextSlot(text, "{0}", KindNumber(economicMinimumShare * 100.0));
    text = FillTextSlot(text, "{1}", KindNumber(economicMaximumShare * 100.0));
    text = FillTextSlot(text, "{2}", KindNumber(kind3MinimumShare * 100.0));
    text = FillTextSlot(text, "{3}", KindNumber(kind3MaximumShare * 100.0));
    return scriptrt::StringNew(text.c_str());
}

// ---- ItemEffectAction ----

ItemEffectAction* ItemEffectAction::New()
{
    return static_cast<ItemEffectAction*>(scriptrt::ObjectNew(StaticClass()));
}

void ItemEffectAction::CopySettingsTo(WarAction& copy) const
{
    WarAction::CopySettingsTo(copy);
    auto& kind = static_cast<ItemEffectAction&>(copy);
    kind.itemKind = itemKind;
    kind.duration = duration;
}

int32_t ItemEffectAction::GetAmount() const
{
    // Uses the target's front forces just as UnitLossAction does, though this kind takes none of
    // them away.
    return KindFrontAmount(war, target, amountFactor);
}

void ItemEffectAction::ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance)
{
    // The chance shortens the effect: a duration of 30 at a chance of 0.5 lasts 15 days.
    const int32_t days = RoundHalfEvenToInt32(static_cast<double>(duration) * static_cast<double>(chance));
    ItemRegistryEntry* entry = KindItemEntry(itemKind);
    // Without a registry entry for the item kind nothing starts and no text is added.
    if (entry == nullptr || actor == nullptr)
        return;
    // The order is started from the actor's item module and aimed at the target.
    if (NationItemModule* items = NationItemModule::Of(actor->GetItemModule()))
        static_cast<void>(items->StartOrder(entry, target, nullptr, true, days));
    // Only the first action of the entry is shown, and always as a negative number, whatever its
    // sign in the data.
    if (const NationActionDefinition* first = KindFirstAction(entry); first != nullptr && texts != nullptr)
        texts->Add(scriptrt::StringNew(KindNumber(-std::fabs(static_cast<double>(first->amount))).c_str()));
}

scriptrt::String* ItemEffectAction::GetDescription()
{
    const NationActionDefinition* first = KindFirstAction(KindItemEntry(itemKind));
    std::string text = KindFormat(GetDescriptionFormat());
    // Here the amount keeps its own sign, and a missing action shows as 0.
    text = FillTextSlot(text, "{0}", KindNumber(first != nullptr ? first->amount : 0.0));
    // This is the full duration; a resolution scales it by the chance.
    text = FillTextSlot(text, "{1}", std::to_string(duration));
    return scriptrt::StringNew(text.c_str());
}

// Each kind registers just its own settings and names WarAction as its parent. A new setting needs
// a line here and one in the kind's CopySettingsTo, or clones will not carry it.
SCRIPTRT_CLASS(UnitLossAction, "Game.dll", "Game", "UnitLossAction", WarAction)
{
    c.Serializable();
    c.AddField("minimumShare", &UnitLossAction::minimumShare);
    c.AddField("maximumShare", &UnitLossAction::maximumShare);
}
SCRIPTRT_CLASS(EconomicLossAction, "Game.dll", "Game", "EconomicLossAction", WarAction)
{
    c.Serializable();
    c.AddField("economicMaximumShare", &EconomicLossAction::economicMaximumShare);
    c.AddField("economicMinimumShare", &EconomicLossAction::economicMinimumShare);
    c.AddField("kind3MaximumShare", &EconomicLossAction::kind3MaximumShare);
    c.AddField("kind3MinimumShare", &EconomicLossAction::kind3MinimumShare);
    c.AddField("provinceFactor", &EconomicLossAction::provinceFactor);
}
SCRIPTRT_CLASS(ItemEffectAction, "Game.dll", "Game", "ItemEffectAction", WarAction)
{
    c.Serializable();
    c.AddField("itemKind", &ItemEffectAction::itemKind);
    c.AddField("duration", &ItemEffectAction::duration);
}
} // namespace Game
