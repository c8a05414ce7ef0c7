/*
 * Carries a war action from purchase to displayed outcome. TryExecute pays the cost and hands the
 * action to the actor's army, OnDay counts the preparation down, Resolve rolls against GetChance
 * and moves the world, and ShowOutcome reports after a delay. Actor, target and war have to be set
 * first, because CanExecute gates the cost, the start, the resolution and the display. The paid
 * cost and the effect texts stay on the instance between these steps. Derived kinds plug in
 * through CopySettingsTo, GetAmount and ApplyEffects, while the order of the steps stays here.
 */
#include "Game/Diplomacy/Wars/Actions/WarAction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/WarActionFacts.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Null for a missing nation; callers treat a missing army as no bonus, no start or no record,
// depending on the step.
ArmyModule* WarActionArmy(const Nation* nation)
{
    return nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
}

bool WarActionPresent(const Nation* nation)
{
    // The order matters: IsRemoved is called only on a nation that passed the alive test.
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}

// floor(base cost x factor), saturated: designer curves may answer anything.
int64_t WarActionStep(int32_t baseCost, float factor)
{
    // Floor rounds toward minus infinity, so a base cost of 5 gives 2 for a factor of 0.5 (2.5)
    // and -3 for -0.5 (-2.5).
    const double step = std::floor(static_cast<double>(baseCost) * static_cast<double>(factor));
    // NaN would pass through the clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(step))
        return 0;
    // Each step stays within the 32-bit range, so the few steps GetCost adds up cannot overflow
    // its 64-bit sum.
    return static_cast<int64_t>(std::clamp(step, -2147483648.0, 2147483647.0));
}

scriptrt::String* WarActionText(scriptrt::String* key)
{
    if (key == nullptr)
        return scriptrt::StringNew("");
    TextTable* texts = TextTable::GetInstance();
    // Without a live text table the key itself is shown in place of the text.
    return VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
}
} // namespace

WarActionHooks WarAction::Hooks;

WarAction* WarAction::New()
{
    return static_cast<WarAction*>(scriptrt::ObjectNew(StaticClass()));
}

WarAction* WarAction::CloneSettings() const
{
    // The class is taken from the object, not from WarAction, so a kind clones into its own kind.
    // The casts in the kinds' CopySettingsTo overrides depend on that.
    auto* copy = static_cast<WarAction*>(scriptrt::ObjectNew(scriptrt::ObjectGetClass(this)));
    CopySettingsTo(*copy);
    return copy;
}

void WarAction::CopySettingsTo(WarAction& copy) const
{
    // Keep this list in step with the fields registered at the end of the file: a designer field
    // left out here would fall back to its default in each clone. Strings, icons and effect lists
    // are copied as pointers, so clones share them with the template.
    copy.identifier = identifier;
    copy.nameKey = nameKey;
    copy.descriptionFormatKey = descriptionFormatKey;
    copy.effectTextKey = effectTextKey;
    copy.outcomeDelay = outcomeDelay;
    copy.notificationIcon = notificationIcon;
    copy.actionIcon = actionIcon;
    copy.baseChance = baseChance;
    copy.amountFactor = amountFactor;
    copy.baseCost = baseCost;
    copy.preparationDays = preparationDays;
    copy.blocSurchargeFactor = blocSurchargeFactor;
    // The curves are read only: the copies share the template's.
    copy.costByModuleValue = costByModuleValue;
    copy.costByBalance = costByBalance;
    copy.costByDaysSinceAction = costByDaysSinceAction;
    copy.weightByAmount0 = weightByAmount0;
    copy.weightByAmount1 = weightByAmount1;
    copy.weightByAmount2 = weightByAmount2;
    copy.weightByFrontStrength = weightByFrontStrength;
    copy.actorPresentation = actorPresentation;
    copy.targetPresentation = targetPresentation;
    copy.rollRange = rollRange;
    copy.firstEffects = firstEffects;
    copy.secondEffects = secondEffects;
}

bool WarAction::CanExecute() const
{
    // A nation that has left the world counts as missing, from its removal on.
    return WarActionPresent(actor) && WarActionPresent(target) && war != nullptr;
}

scriptrt::String* WarAction::GetName()
{
    // The first answer is kept for the life of the instance, so later changes in the text table do
    // not reach it.
    if (cachedName == nullptr)
        cachedName = WarActionText(nameKey);
    return cachedName;
}

scriptrt::String* WarAction::GetDescriptionFormat()
{
    if (cachedDescriptionFormat == nullptr)
        cachedDescriptionFormat = WarActionText(descriptionFormatKey);
    return cachedDescriptionFormat;
}

Nation* WarAction::LeaderOf(Nation* nation)
{
    return War::GetBlocLeaderOrSelf(nation);
}

float WarAction::GetChance() const
{
    // Only the leaders' armies count: a bloc member strikes and defends with its leader's
    // modifiers, not its own. With an attack of 0.1, a base chance of 0.5 and a defence of 0.2 the
    // chance is 0.4.
    const ArmyModule* defender = WarActionArmy(LeaderOf(target));
    const ArmyModule* attacker = WarActionArmy(LeaderOf(actor));
    const float defence = defender != nullptr ? defender->defenceModifier : 0.0f;
    const float attack = attacker != nullptr ? attacker->offenceModifier : 0.0f;
    const float chance = attack + baseChance - defence;
    // NaN is caught first because clamp would return it, and it would then reach the effects as a
    // share.
    return std::isnan(chance) ? 0.0f : std::clamp(chance, 0.0f, 1.0f);
}

int32_t WarAction::GetCost() const
{
    if (!CanExecute())
        return 0;
    // Summed in 64 bits and clamped once at the end, so negative curve answers can lower the price
    // but not below 0. With a base cost of 5, a bloc factor of 0.5 adds 2 and a day curve
    // answering 1 adds 5, which makes 12 before the last two surcharges.
    int64_t cost = baseCost;
    const bool inDefenderBloc = IsInDefenderBloc(war, actor);
    const int32_t last = LastActionDayOf(actor);
    if (inDefenderBloc)
        cost += WarActionStep(baseCost, blocSurchargeFactor);
    // A negative day means the actor's army has no recorded strike against it. The subtraction is
    // done in 64 bits so that no pair of days can overflow.
    if (last >= 0)
        cost += WarActionStep(
            baseCost, CurveValueOrZero(costByDaysSinceAction, static_cast<float>(WarActionToday() - int64_t{last})));
    else if (!inDefenderBloc)
        return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, std::numeric_limits<int32_t>::max()));
    const WarFront* link = war->GetLink();
    const FrontSide* side = link != nullptr ? link->GetSideOf(actor) : nullptr;
    // The balance is taken from the actor's own side of the front; an actor without a side pays no
    // balance surcharge.
    const float balance = side != nullptr ? static_cast<float>(link->GetBalanceFor(side)) : 0.0f;
    cost += WarActionStep(baseCost, CurveValueOrZero(costByModuleValue, Kind5ValueOf(actor)));
    cost += side != nullptr ? WarActionStep(baseCost, CurveValueOrZero(costByBalance, balance)) : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, std::numeric_limits<int32_t>::max()));
}

void WarAction::ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance)
{
    // The base has no use for the chance; the parameter is there for kinds that scale their damage
    // by it.
    static_cast<void>(chance);
    if (texts != nullptr)
        texts->Add(WarActionText(effectTextKey));
}

bool WarAction::CheckConditions(Nation* nation, War* war)
{
    // Needs a front that is being fought over, in a war that is neither a rebellion nor a
    // secession.
    const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    if (link == nullptr || link->GetState() != FrontState::Fighting || war->IsRebellionWar() || war->IsSecessionWar())
        return false;
    ArmyModule* army = WarActionArmy(nation);
    WarActionState* state = army != nullptr ? army->GetWarState(war) : nullptr;
    // A nation without an army, or whose army holds no state for this war, has no conditions to
    // fail and passes.
    return state == nullptr || state->EvaluateConditions();
}

void WarAction::TryExecute()
{
    ArmyModule* army = WarActionArmy(actor);
    if (army == nullptr)
        return;
    // Read once and kept, so the amount checked, the amount paid and the amount recorded are the
    // same.
    const int32_t cost = GetCost();
    const int32_t points = army->GetPoints();
    // Screens read the refreshed results; they do not decide the start.
    static_cast<void>(CheckConditions(actor, war));
    // CanExecute must be tested here as well: GetCost answers 0 for an action that cannot execute,
    // which any army with 0 points could pay. Points equal to the cost are enough.
    if (points < cost || !CanExecute() || !army->CanStartAction())
        return;
    // Set before the army takes the action, so it is complete once it becomes pending. Resolve
    // later raises the world meter from this paid cost, not from the price on that day.
    committedCost = cost;
    daysUntilResolution = preparationDays;
    army->SpendPoints(cost);
    army->SetPendingAction(this);
}

void WarAction::RestorePreparation(int32_t days, int32_t cost)
{
    // Spends no points and does not register the action with the army, unlike TryExecute.
    daysUntilResolution = days;
    committedCost = cost;
}

void WarAction::OnDay()
{
    // The test comes before the countdown: with 5 preparation days, five calls bring the counter
    // to 0 and the sixth resolves.
    if (daysUntilResolution == 0)
        Resolve();
    else
        --daysUntilResolution;
}

void WarAction::Resolve()
{
    ArmyModule* army = WarActionArmy(actor);
    // An action stopped here stays pending with its counter at 0, so the next OnDay tries again.
    // No roll is made and nothing in the world has changed yet.
    if (army == nullptr || !CanExecute() || army->cooldown > 0)
        return;
    const float chance = GetChance();
    const float roll = VantoEngine::Random::Range(0.0f, rollRange);
    if (effectTexts == nullptr)
        effectTexts = scriptrt::List<scriptrt::String*>::New();
    // The list is reused between resolutions; without the clear, earlier texts would show up
    // again.
    effectTexts->Clear();
    // The comparison is strict, so with a chance of 0.4 a roll of 0.39 succeeds and 0.4 fails. A
    // roll range above 1 makes success rarer than the chance says: drawn from 0 to 2, a chance of
    // 0.4 succeeds about one time in five.
    const bool success = roll < chance;
    if (success)
    {
        ApplyEffects(effectTexts, chance);
        if (actor->IsPlayer())
            if (AchievementManager* achievements = AchievementManager::GetInstance())
                achievements->CheckAchievement(achievements->warAction);
    }
    // From here on the steps run for failures too: the map effect, the world meter, the strike day
    // and the actor's kind-4 value.
    if (ProvinceView* capital = target->GetCapitalView();
        VantoEngine::IsAlive(capital) && Hooks.playMapEffect != nullptr)
        Hooks.playMapEffect(kMapEffectId, capital->GetAnchorPosition());
    const ArmySettings* settings = army->settings;
    const float factor = settings != nullptr ? settings->worldMeterFactor : 0.0f;
    const float cap = settings != nullptr ? settings->worldMeterCap : 0.0f;
    const float raised = factor * static_cast<float>(committedCost);
    // The cap is raised to at least 0 because clamp needs its lower bound not to exceed the upper
    // one. Without settings both factor and cap are 0, and the meter does not move.
    const float value = std::isnan(raised) ? 0.0f : std::clamp(raised, 0.0f, std::max(cap, 0.0f));
    // Taken after ApplyEffects, so a kind that derives its amount from the target's forces sees
    // them as the strike left them.
    const int32_t amount = GetAmount();
    if (Hooks.getWorldMeter != nullptr && Hooks.setWorldMeter != nullptr)
        Hooks.setWorldMeter(Hooks.getWorldMeter() + value);
    // This day feeds the target's own GetCost through LastActionDayOf when the target later acts.
    if (ArmyModule* targetArmy = WarActionArmy(target))
        targetArmy->lastAttackedDay = WarActionToday();
    // The sum saturates, so a very large amount cannot wrap the value round.
    if (IntValueModule* warmonger = IntValueModule::Of(actor->GetKind4Module()))
        warmonger->SetValue(AddSaturated(warmonger->GetValue(), amount));
    // Success, amount and value travel as arguments because the instance does not store them.
    actor->StartCoroutine(ShowOutcomeLater(success, amount, value));
    army->StartCooldown();
    army->ClearPendingAction();
}

scriptrt::Enumerator WarAction::ShowOutcomeLater(bool success, int32_t amount, float value)
{
    // The yield comes before the first count, so even a delay of 0 shows the outcome after Resolve
    // has finished, not in the middle of it.
    FrameCountedWait wait(outcomeDelay);
    do
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    while (wait.CountFrame());
    ShowOutcome(success, amount, value);
}

void WarAction::ShowOutcome(bool success, int32_t amount, float value)
{
    // Checked again because actor or target may have left the world during the delay.
    if (!CanExecute())
        return;
    // Wars between other nations only post a notification; the result panel is kept for outcomes
    // the player takes part in.
    if (!actor->IsPlayer() && !target->IsPlayer())
    {
        auto* outcome = static_cast<WarActionOutcome*>(scriptrt::ObjectNew(WarActionOutcome::StaticClass()));
        outcome->actor = actor;
        outcome->target = target;
        outcome->amount = amount;
        outcome->value = value;
        outcome->action = this;
        outcome->success = success;
        outcome->effectTexts = effectTexts;
        if (NotificationManager* notifications = GetSessionNotifications())
            notifications->Post(WarActionOutcomeNotification::New(outcome, kOutcomeCategory));
        return;
    }
    if (WarManager::Screens.showWarActionResult != nullptr)
        WarManager::Screens.showWarActionResult(actor, target, amount, this, success, effectTexts, value);
}

WarActionEffect* WarActionEffect::New(const char* textKey, scriptrt::ManagedObject* icon)
{
    auto* made = static_cast<WarActionEffect*>(scriptrt::ObjectNew(StaticClass()));
    made->textKey = scriptrt::StringNew(textKey);
    made->icon = icon;
    return made;
}

SCRIPTRT_CLASS(WarActionEffect, "Game.dll", "Game", "WarActionEffect", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("textKey", &WarActionEffect::textKey);
    c.AddField("icon", &WarActionEffect::icon);
}
// Registers no fields: the record is built at run time in ShowOutcome and carried by the
// notification.
SCRIPTRT_CLASS(WarActionOutcome, "Game.dll", "Game", "WarActionOutcome", scriptrt::ManagedObject) {}
// Only designer settings are registered. The run-time state (actor, target, war, countdown, paid
// cost) is put back through the setters and RestorePreparation.
SCRIPTRT_CLASS(WarAction, "Game.dll", "Game", "WarAction", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("identifier", &WarAction::identifier);
    c.AddField("nameKey", &WarAction::nameKey);
    c.AddField("descriptionFormatKey", &WarAction::descriptionFormatKey);
    c.AddField("effectTextKey", &WarAction::effectTextKey);
    c.AddField("outcomeDelay", &WarAction::outcomeDelay);
    c.AddField("notificationIcon", &WarAction::notificationIcon);
    c.AddField("actionIcon", &WarAction::actionIcon);
    c.AddField("baseChance", &WarAction::baseChance);
    c.AddField("amountFactor", &WarAction::amountFactor);
    c.AddField("baseCost", &WarAction::baseCost);
    c.AddField("preparationDays", &WarAction::preparationDays);
    c.AddField("blocSurchargeFactor", &WarAction::blocSurchargeFactor);
    c.AddField("costByModuleValue", &WarAction::costByModuleValue);
    c.AddField("costByBalance", &WarAction::costByBalance);
    c.AddField("costByDaysSinceAction", &WarAction::costByDaysSinceAction);
    c.AddField("weightByAmount0", &WarAction::weightByAmount0);
    c.AddField("weightByAmount1", &WarAction::weightByAmount1);
    c.AddField("weightByAmount2", &WarAction::weightByAmount2);
    c.AddField("weightByFrontStrength", &WarAction::weightByFrontStrength);
    c.AddField("actorPresentation", &WarAction::actorPresentation);
    c.AddField("targetPresentation", &WarAction::targetPresentation);
    c.AddField("rollRange", &WarAction::rollRange);
    c.AddField("firstEffects", &WarAction::firstEffects);
    c.AddField("secondEffects", &WarAction::secondEffects);
}
} // namespace Game
