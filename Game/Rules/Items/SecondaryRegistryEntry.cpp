/*
 * Carries out the risk-bearing orders of one nation against another: a risk roll decides whether
 * the order's actions are applied or the attempt backfires. Resolve is the hub. It checks the
 * order, rolls, then either applies the actions one by one, with a further roll for counter
 * actions, or hands over to ApplyFailure, which starts the registry's shared kind-5 action. Both
 * outcomes end in popups that are built from text keys and shown through the hooks in
 * ItemRegistry::Screens. That shared kind-5 entry must exist with a usable first effect, which
 * CheckFailureData tests ahead of time.
 */
#include "Game/Rules/Items/SecondaryRegistryEntry.h"

#include <algorithm>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Gives an empty string for a null or dead nation and for one without a display name, so callers
// can fill a text slot without checking first.
std::string NameOf(Nation* nation)
{
    scriptrt::String* name = Nation::IsAlive(nation) ? nation->GetDisplayName() : nullptr;
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}

// A plain message with the entry's icon: unlike an item's own result popup, its button moves no camera.
void ShowSecondaryMessage(const std::string& title, const std::string& message, VantoEngine::Sprite* icon,
                          scriptrt::List<NationActionDefinition*>* effects)
{
    // The hook may be unset, in which case the message is dropped.
    if (ItemRegistry::Screens.showMessage != nullptr)
        ItemRegistry::Screens.showMessage(scriptrt::StringNew(title.c_str()), scriptrt::StringNew(message.c_str()),
                                          nullptr, icon, effects, nullptr);
}

// The null test matters: without it, an order with no target would match a session with no player,
// and popups would appear for nobody.
bool IsThePlayer(const Nation* nation, const Nation* player)
{
    return nation != nullptr && nation == player;
}
} // namespace

SecondaryRegistryEntry* SecondaryRegistryEntry::New()
{
    auto* entry = static_cast<SecondaryRegistryEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->Construct();
    return entry;
}

// Adds the nation's adjustment for this entry, matched by raw name, to the base risk and limits
// the sum to 0 to 100. A base of 30 with an adjustment of -50 gives -20, returned as 0. A null
// nation gets the limited base risk.
int32_t SecondaryRegistryEntry::GetRiskFor(const Nation* nation) const
{
    // The sum is held in 64 bits so that extreme data cannot overflow before the clamp.
    int64_t risk = GetRiskPercent();
    if (nation != nullptr)
        for (const Nation::RiskAdjustment& record : nation->GetRiskAdjustments())
            if (scriptrt::StringEquals(record.rawName, GetRawName()))
            {
                risk += record.adjustment;
                // Only the first record with this name counts; later duplicates are ignored.
                break;
            }
    return static_cast<int32_t>(std::clamp<int64_t>(risk, 0, 100));
}

// The risk is the chance of failure in percent, and a draw equal to it succeeds. With draws of 0
// to 99, risk 30 succeeds on 30 to 99, or 70 times in 100; risk 0 cannot fail and risk 100 cannot
// succeed.
bool SecondaryRegistryEntry::RollAgainst(int32_t risk)
{
    return VantoEngine::Random::Range(0, 100) >= risk;
}

bool SecondaryRegistryEntry::RollSuccess(const ItemOrder* order) const
{
    int32_t risk = GetRiskFor(order->nation);
    const ProvinceInfo* info = order->province != nullptr ? order->province->GetInfo() : nullptr;
    // The kind is read from the order's own entry. The bonus applies when the culture of the
    // order's province is the acting nation's dominant one; if the province, its info or its
    // culture is missing, the plain risk stands.
    if (order->entry != nullptr && order->entry->GetKind() == kCultureKind && info != nullptr &&
        info->culture != nullptr && Nation::IsAlive(order->nation) &&
        info->culture == order->nation->GetDominantCulture())
    {
        const ItemRegistry* registry = ItemRegistry::GetCurrent();
        // Taken off after GetRiskFor has clamped, so a raw 120 becomes 100 first and a bonus of 15
        // leaves 85, not 105. The result may drop below 0, which RollAgainst simply treats as
        // certain success.
        risk -= registry != nullptr ? registry->sameOwnerBonus : 0;
    }
    return RollAgainst(risk);
}

// For the culture kind the answer depends on the province currently selected on the map, not on
// the target passed in, so it can change between two calls with the same arguments.
bool SecondaryRegistryEntry::IsAllowed(Nation* source, Nation* target, int32_t kindArgument) const
{
    static_cast<void>(kindArgument);
    if (kind == kCultureKind)
    {
        MapCameraController* camera = GetSessionMapCamera();
        const Province* selected = VantoEngine::IsAlive(camera) ? camera->GetSelectedProvince() : nullptr;
        const NationDefinition* definition = Nation::IsAlive(source) ? source->GetDefinition() : nullptr;
        // Refuses only when the selected province is listed in the source's own definition. With
        // nothing selected, or no definition to compare with, the action is allowed.
        return selected == nullptr || definition == nullptr || !definition->Contains(selected->GetKey());
    }
    if (kind == kBlocTargetKind)
        return Nation::IsAlive(target) && target->GetBloc() != nullptr;
    return true;
}

// Returns true once the actions have been gone through, even if a counter roll failed, and false
// for an invalid order or a failed risk roll. An invalid order leaves the failed flag as it was.
bool SecondaryRegistryEntry::Resolve(ItemOrder* order, bool skipDraw, bool silent)
{
    if (!IsOperationValid(order))
        return false;
    // The roll comes first in the condition, so a random number is drawn even when skipDraw makes
    // the outcome irrelevant. Swapping the operands would change the sequence of later draws.
    if (!RollSuccess(order) && !skipDraw)
    {
        order->failed = true;
        ApplyFailure(order->nation, order->targetNation);
        return false;
    }
    order->failed = false;
    scriptrt::String* resultText = scriptrt::StringNew("");
    bool countered = false;
    for (int32_t i = 0; order->actions != nullptr && i < order->actions->Count(); ++i)
    {
        NationActionDefinition* copy = (*order->actions)[i];
        if (copy == nullptr)
            continue;
        // A counter action must win its own roll before it is applied. In silent mode it is
        // applied like the others, without a roll and without a result text.
        if (IsCounterAction(copy) && !silent)
        {
            // The side the action works on is the one whose leadership level sets the odds.
            Nation* protectedSide = copy->actsOnTarget ? order->targetNation : order->nation;
            resultText = RollCounter(protectedSide, order->nation, countered);
            // A lost roll skips this action alone; the remaining ones are still applied.
            if (!countered)
                continue;
        }
        copy->Apply(order->nation, order->targetNation, copy->targetText, true);
    }
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (achievements != nullptr && order->nation != nullptr && order->nation == GetSessionPlayerNation())
    {
        achievements->CheckAchievement(achievements->secondaryAction);
        if (countered)
            achievements->CheckAchievement(achievements->counterSucceeded);
    }
    ShowResultPopup(*order, resultText);
    return true;
}

// Lowers or raises the source's kind-4 module value by the penalty, starts the kind-5 action
// between the two nations and tells the player if involved.
void SecondaryRegistryEntry::ApplyFailure(Nation* source, Nation* target) const
{
    // Both are data the scenario load warned about; here they end the step before anything changes.
    ItemRegistry& registry = Checked::Ref(ItemRegistry::GetCurrent(), "the item registry");
    ItemRegistryEntry& incident = Checked::Ref(registry.FindByKind(kFailureActionKind), "the kind-5 action entry");
    scriptrt::List<NationActionDefinition*>& effectList = Checked::Ref(incident.GetEffects(), "the kind-5 effects");
    NationActionDefinition& first =
        Checked::Ref(effectList.Count() > 0 ? effectList[0] : nullptr, "the kind-5 action's first effect");
    // A source without this module skips the penalty, but the action below still starts. The
    // 64-bit sum is clamped so the stored value stops at the int32 limits instead of wrapping.
    if (IntValueModule* secondary = Nation::IsAlive(source) ? IntValueModule::Of(source->GetKind4Module()) : nullptr)
        secondary->SetValue(static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(secondary->GetValue()) + penalty, INT32_MIN, INT32_MAX)));
    // The effect belongs to the registry's one kind-5 entry, which all entries of this class
    // share. It must be written on each failure and before the start, or the action would begin
    // with the amount another entry left there.
    first.amount = incidentValue;
    registry.StartActionByKind(source, target, kFailureActionKind);
    ShowFailurePopup(source, target);
}

// Both tests are needed: an action of the counter kind whose parameter text does not pass is
// applied by Resolve as an ordinary one, with no roll.
bool SecondaryRegistryEntry::IsCounterAction(const NationActionDefinition* copy)
{
    return copy != nullptr && copy->kind == NationActionDefinition::kCounterKind &&
           NationActionDefinition::CheckParameterText(copy);
}

// Draws between 0 and 1 and succeeds when the draw is at most the curve's value at the nation's
// bloc leadership level, so a curve value of 0.25 means about one in four. Without a leadership
// module the level is 0; without settings or a curve the roll fails. The returned text matches the
// outcome and ends up in Resolve's result popup.
scriptrt::String* SecondaryRegistryEntry::RollCounter(Nation* nation, Nation* actor, bool& success) const
{
    const float draw = VantoEngine::Random::Range(0.0f, 1.0f);
    BlocScoring* settings = BlocScoring::GetInstance();
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    const BlocLeadership* leadership = set != nullptr ? BlocLeadership::Of(set->GetBlocLeadership()) : nullptr;
    const float value = leadership != nullptr ? static_cast<float>(leadership->GetLevel()) : 0.0f;
    // The player's nation has a curve of its own, so its odds can be tuned apart from those of
    // other nations.
    VantoEngine::AnimationCurve* curve =
        settings == nullptr ? nullptr
                            : (nation != nullptr && nation->IsPlayer() ? settings->GetPlayerCounterCurve()
                                                                       : settings->GetCounterCurve());
    success = curve != nullptr && draw <= curve->Evaluate(value);
    if (success)
    {
        if (nation->IsPlayer())
            ShowCounterPopup(nation);
        else if (actor == nullptr || !actor->IsPlayer())
            PostCounterNotification(nation);
    }
    return LookUpItemText(
        scriptrt::StringNew(success ? Keys::kSecondaryCounterSuccessKey : Keys::kSecondaryCounterFailureKey));
}

// Looks for exactly what ApplyFailure insists on: a kind-5 entry, at least one effect and a first
// effect that is not null. It only logs, and stays quiet when no secondary entries exist, since
// nothing could then need them.
void SecondaryRegistryEntry::CheckFailureData(const ItemRegistry& registry)
{
    if (registry.secondaryEntries == nullptr || registry.secondaryEntries->Count() == 0)
        return;
    const ItemRegistryEntry* incident = registry.FindByKind(kFailureActionKind);
    if (incident == nullptr)
        GameLog::Warning(Keys::kSecondaryNoFailureEntryWarning);
    else if (incident->GetEffects() == nullptr || incident->GetEffects()->Count() == 0 ||
             (*incident->GetEffects())[0] == nullptr)
        GameLog::Warning(std::string(Keys::kSecondaryNoFailureEffectWarning) +
                         (incident->rawName != nullptr ? scriptrt::StringToUTF8(incident->rawName) : std::string()));
}

void SecondaryRegistryEntry::ShowResultPopup(ItemOrder& order, scriptrt::String* resultText) const
{
    const Nation* player = GetSessionPlayerNation();
    // The target side is tested first, so a player who is both source and target reads the
    // target's text.
    const bool playerIsTarget = IsThePlayer(order.targetNation, player);
    if (!(playerIsTarget || IsThePlayer(order.nation, player)) || ItemRegistry::Screens.showMessage == nullptr)
        return;
    const std::string name = GetName() != nullptr ? scriptrt::StringToUTF8(GetName()) : std::string();
    std::string message;
    if (playerIsTarget)
    {
        // Orders of this kind are kept from a targeted player; the acting player still sees the
        // result.
        if (kind == kQuietTargetKind)
            return;
        message = FillTextSlot(LookUpItemTextUtf8(Keys::kSecondaryResultTargetKey), "{0}", name);
    }
    else
        message = FillTextSlot(FillTextSlot(LookUpItemTextUtf8(Keys::kSecondaryResultSourceKey), "{0}", name), "{1}",
                               NameOf(order.targetNation));
    const std::string result = resultText != nullptr ? scriptrt::StringToUTF8(resultText) : std::string();
    // The join format is used directly as text, not looked up as a key like the other strings
    // here.
    const std::string full =
        FillTextSlot(FillTextSlot(Keys::kSecondaryResultJoinFormat, "{0}", message), "{1}", result);
    ShowSecondaryMessage(LookUpItemTextUtf8(Keys::kSecondaryResultTitleKey), full, GetIcon(), GetEffects());
}

// Slot {0} names the other side: the target when the player acted, the source when the player was
// the target. Slot {1} is this entry's name.
void SecondaryRegistryEntry::ShowFailurePopup(Nation* source, Nation* target) const
{
    const Nation* player = GetSessionPlayerNation();
    if (!IsThePlayer(source, player) && !IsThePlayer(target, player))
        return;
    const std::string name = GetName() != nullptr ? scriptrt::StringToUTF8(GetName()) : std::string();
    const bool playerActed = IsThePlayer(source, player);
    const std::string message = FillTextSlot(
        FillTextSlot(LookUpItemTextUtf8(playerActed ? Keys::kSecondaryActorNoticeKey : Keys::kSecondaryTargetNoticeKey),
                     "{0}", NameOf(playerActed ? target : source)),
        "{1}", name);
    // The target's popup offers the building popup's button, which moves the camera to the actor's capital.
    if (ItemRegistry::Screens.showCapitalMessage != nullptr)
        ItemRegistry::Screens.showCapitalMessage(
            scriptrt::StringNew(LookUpItemTextUtf8(Keys::kSecondaryNoticeTitleKey).c_str()),
            scriptrt::StringNew(message.c_str()), GetIcon(),
            playerActed ? nullptr : scriptrt::StringNew(LookUpItemTextUtf8(Keys::kBuildingPopupCaptionKey).c_str()),
            source);
}

// Reached only for the player's nation. It passes no effect list, unlike the result popup.
void SecondaryRegistryEntry::ShowCounterPopup(Nation* nation) const
{
    const BlocScoring* settings = BlocScoring::GetInstance();
    if (settings == nullptr)
        return;
    const std::string name = NameOf(nation);
    ShowSecondaryMessage(FillTextSlot(LookUpItemTextUtf8(settings->GetCounterTitleKey()), "{0}", name),
                         FillTextSlot(LookUpItemTextUtf8(settings->GetCounterMessageKey()), "{0}", name), GetIcon(),
                         nullptr);
}

void SecondaryRegistryEntry::PostCounterNotification(Nation* nation) const
{
    const BlocScoring* settings = BlocScoring::GetInstance();
    NotificationManager* notifications = GetSessionNotifications();
    // Checked before the notice is created, as both the text key and the place to post it are
    // needed.
    if (settings == nullptr || notifications == nullptr)
        return;
    Notification* notice = Notification::New(0, 0, 0);
    notice->SetTitle(scriptrt::StringNew(
        FillTextSlot(LookUpItemTextUtf8(settings->GetCounterNoticeKey()), "{0}", NameOf(nation)).c_str()));
    notifications->Post(notice);
}

// The two registered fields are the ones ApplyFailure reads: penalty for the source's module value
// and incidentValue for the kind-5 effect's amount.
SCRIPTRT_CLASS(SecondaryRegistryEntry, "Game.dll", "Game", "SecondaryRegistryEntry", ItemRegistryEntry)
{
    c.Serializable();
    c.AddField("incidentValue", &SecondaryRegistryEntry::incidentValue);
    c.AddField("penalty", &SecondaryRegistryEntry::penalty);
}
} // namespace Game
