/*
 * Carries an item entry through an order's life: what it costs, whether it is allowed, how its
 * outcome is drawn, and how its effects are applied and taken back. The entry is shared, so all
 * that belongs to one use lives in the ItemOrder and its action copies. PrepareActions sets up
 * those copies at the start, Resolve later draws the outcome and applies them, and RevertActions
 * ends them. Level changes take a path of their own through ForceLevel. Popups and camera moves at
 * the end are for the player's nation or its screens.
 */
#include "Game/Rules/Items/ItemRegistryEntry.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Not built here: the click sound of a success.

namespace Game
{
namespace
{
// Null and empty count alike, so a text field left blank behaves the same whether or not a string
// object exists.
bool ItemEntryTextIsEmpty(const scriptrt::String* text)
{
    return text == nullptr || scriptrt::StringToUTF8(text).empty();
}

// A nation without state set or economy module is worth 0, which makes costs taken as a share of
// it 0 too.
int32_t ItemEntryEconomicValue(Nation* nation)
{
    if (nation == nullptr || nation->GetStateSet() == nullptr)
        return 0;
    IntValueModule* economy = IntValueModule::Of(nation->GetStateSet()->GetEconomyModule());
    return economy != nullptr ? economy->GetValue() : 0;
}

// With a share of 0.01, an economy of 2540 gives 25.4 and so a cost of 25, while one of 40 gives
// 0.4 and costs nothing. A target share without a target is 0, as is an unknown mode.
int32_t ItemEntryCost(int32_t mode, float share, int32_t fixed, Nation* source, Nation* target)
{
    switch (mode)
    {
    case ItemRegistryEntry::kCostFixed:
        return fixed;
    case ItemRegistryEntry::kCostSourceShare:
        return VantoEngine::Mathf::RoundToInt(share * static_cast<float>(ItemEntryEconomicValue(source)));
    case ItemRegistryEntry::kCostTargetShare:
        return target != nullptr
                   ? VantoEngine::Mathf::RoundToInt(share * static_cast<float>(ItemEntryEconomicValue(target)))
                   : 0;
    default:
        return 0;
    }
}

// The life check comes first because it also covers null; only then may the nation be asked
// whether it was removed.
bool ItemEntryNationUsable(const Nation* nation)
{
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}
} // namespace

ItemRegistryEntry* ItemRegistryEntry::New()
{
    auto* entry = static_cast<ItemRegistryEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->Construct();
    return entry;
}

// Sets the defaults that are not zero: result popups on, both economy shares at 1 percent, and an
// empty effect list.
void ItemRegistryEntry::Construct()
{
    resultPopup = true;
    resourceEconomyShare = 0.01f;
    primaryEconomyShare = 0.01f;
    effects = scriptrt::List<NationActionDefinition*>::New();
}

// A key that is blank, or whose look-up yields nothing, leaves the text already in the entry, so a
// missing translation does not blank the name.
void ItemRegistryEntry::Localize()
{
    // Has to come before name is replaced below, or the unlocalised name would be lost.
    rawName = GetName();
    if (!ItemEntryTextIsEmpty(nameKey))
        if (scriptrt::String* text = LookUpItemText(nameKey); !ItemEntryTextIsEmpty(text))
            name = text;
    if (!ItemEntryTextIsEmpty(descriptionKey))
        if (scriptrt::String* text = LookUpItemText(descriptionKey); !ItemEntryTextIsEmpty(text))
            description = text;
}

// The icon is stored as a general object; anything other than a Sprite gives null.
VantoEngine::Sprite* ItemRegistryEntry::GetIcon() const
{
    return VantoEngine::TryCast<VantoEngine::Sprite>(iconObject);
}

// A plain entry contributes nothing per province, and the same holds for the economy and module
// parts below; nation and flag are ignored.
float ItemRegistryEntry::GetPerProvincePart(Nation*, bool) const
{
    return 0.0f;
}

float ItemRegistryEntry::GetEconomyPart(Nation*, bool) const
{
    return 0.0f;
}

float ItemRegistryEntry::GetModulePart(Nation*, bool) const
{
    return 0.0f;
}

// A risk of 30 lets draws from 0 to 70 succeed. The comparison includes the limit, so at a risk of
// 100 a draw of 0 still succeeds, and only a higher risk rules success out.
bool ItemRegistryEntry::RollSuccess() const
{
    const int32_t draw = VantoEngine::Random::Range(0, 101);
    return draw <= 100 - riskPercent;
}

// Changes the entry's own effects, not those of an order, so it has to run before orders copy them
// for the copies to carry the new tracking.
void ItemRegistryEntry::MarkAsItem()
{
    marked = true;
    openEnded = true;
    if (scriptrt::List<NationActionDefinition*>* list = GetEffects())
        for (int32_t i = 0; i < list->Count(); ++i)
            if (NationActionDefinition* effect = (*list)[i])
            {
                effect->tracking = NationActionDefinition::kTrackingReversed;
                effect->skipOnReapply = false;
            }
}

// Gives each action copy its record, with the entry's effect days and name, and for the player's
// orders also a text. The order's action list must exist; only the order itself is checked for
// null.
void ItemRegistryEntry::PrepareActions(ItemOrder* order, bool withTargetTexts)
{
    if (order == nullptr)
    {
        GameLog::Warning(std::string(Keys::kItemPrepareWithoutOrderWarning) +
                         (GetName() != nullptr ? scriptrt::StringToUTF8(GetName()) : std::string()));
        return;
    }
    // The player's own orders name what they act on: the copies' texts for the screens and records.
    const bool playerTexts = !IsAutomatic() && order->nation != nullptr && order->nation == GetSessionPlayerNation();
    for (int32_t i = 0; i < order->actions->Count(); ++i)
        if (NationActionDefinition* copy = (*order->actions)[i])
        {
            ActionCreation creation;
            creation.duration = effectDays;
            creation.sourceName = GetName();
            // Comes before the texts because the text is also written into the copy's record,
            // which may not exist until now.
            copy->CreateAction(order->nation, order->targetNation, creation);
            if (!playerTexts)
                continue;
            // The general text is the fallback. When asked for, the target nation's or the
            // province's key replaces it, depending on the copy's text source; if that nation or
            // province is missing, the general text stays.
            copy->targetText = copy->GetTargetText(order->nation, order->targetNation);
            if (withTargetTexts && copy->targetTextSource == kTextOfTargetNation &&
                Nation::IsAlive(order->targetNation) && order->targetNation->GetDefinition() != nullptr)
                copy->targetText = order->targetNation->GetDefinition()->key;
            if (withTargetTexts && copy->targetTextSource == kTextOfProvince && order->province != nullptr &&
                order->province->GetInfo() != nullptr)
                copy->targetText = order->province->GetInfo()->key;
            if (copy->record != nullptr)
                copy->record->targetText = copy->targetText;
        }
}

// A level change concerns the source alone, so it needs no target. Any other order needs both
// nations alive and not removed, which is why an order whose target disappears during preparation
// no longer resolves.
bool ItemRegistryEntry::IsOperationValid(const ItemOrder* order)
{
    if (order == nullptr)
        return false;
    if (order->nation != nullptr && order->entry != nullptr && order->entry->IsLevelChange())
        return true;
    return ItemEntryNationUsable(order->nation) && ItemEntryNationUsable(order->targetNation);
}

// Only copies with timed tracking and a record take part. Effects treated by MarkAsItem have
// reversed tracking and are passed over.
void ItemRegistryEntry::ApplyLinkedActions(ItemOrder* order)
{
    for (int32_t i = 0; i < order->actions->Count(); ++i)
        if (NationActionDefinition* copy = (*order->actions)[i];
            copy != nullptr && copy->tracking == NationActionDefinition::kTrackingTimed && copy->record != nullptr)
            copy->ApplyRecordModifier(order->nation, order->targetNation);
}

// Ends every copy whatever its tracking, unlike ApplyLinkedActions.
void ItemRegistryEntry::RevertActions(ItemOrder* order)
{
    for (int32_t i = 0; i < order->actions->Count(); ++i)
        if (NationActionDefinition* copy = (*order->actions)[i])
            copy->End(order->nation, order->targetNation);
}

// Looks at the primary cost only; the resource cost plays no part in this answer.
bool ItemRegistryEntry::CanPerform(Nation* source, Nation* target) const
{
    return CanAffordPrimaryCost(source, target);
}

// Having exactly the cost is enough: 50 pays for 50. A source without primary module fails even
// when the cost is 0.
bool ItemRegistryEntry::CanAffordPrimaryCost(Nation* source, Nation* target) const
{
    IntValueModule* primary = source != nullptr ? IntValueModule::Of(source->GetPrimaryModule()) : nullptr;
    return primary != nullptr && primary->GetValue() >= GetPrimaryCost(source, target);
}

// Both special kinds are blocked while a ties order runs from source to target. Before that, the
// bloc kind is refused if the target is already a member of the source's bloc, and the ties kind
// if the tie flag is already set.
bool ItemRegistryEntry::IsAllowed(Nation* source, Nation* target, int32_t kindArgument) const
{
    static_cast<void>(kindArgument);
    if (kind == kBlocMemberKind)
        if (const Bloc* bloc = source != nullptr ? source->GetBloc() : nullptr;
            bloc != nullptr && bloc->HasMember(target))
            return false;
    if (kind == kTiesKind)
        if (const NationStateSet* set = source != nullptr ? source->GetStateSet() : nullptr;
            set != nullptr && set->GetTiesModule() != nullptr && set->GetTiesModule()->HasTieFlag(target))
            return false;
    if (kind == kTiesKind || kind == kBlocMemberKind)
        return !ItemRegistry::HasOperationToward(source, target, kTiesKind);
    return true;
}

void ItemRegistryEntry::OnOperationStarted(ItemOrder* order, bool withTargetTexts)
{
    PrepareActions(order, withTargetTexts);
}

// An invalid order returns false before anything is drawn, with its failed flag untouched and no
// popup. Otherwise the flag is written, effects are applied on success only, and the popup
// follows.
bool ItemRegistryEntry::Resolve(ItemOrder* order, bool skipDraw, bool checkTexts)
{
    static_cast<void>(checkTexts);
    if (!IsOperationValid(order))
        return false;
    // For a pact the risk draw is still taken and then overwritten, so moving it would change the
    // sequence of random numbers. It stands as the outcome if the session has no relations.
    bool success = skipDraw || RollSuccess();
    // The pact is the relations' to decide: their acceptance draw replaces the risk draw, and its outcome
    // starts the game's one pact cooldown either way.
    if (kind == kPactKind && !skipDraw)
        if (NationRelations* relations = GetSessionRelations())
        {
            success = relations->RollPactAcceptance(order->nation, order->targetNation);
            relations->StartPactCooldown(success);
        }
    order->failed = !success;
    if (success)
    {
        // Uses the target text stored in each copy, so PrepareActions must have run for the
        // player's texts to appear.
        for (int32_t i = 0; i < order->actions->Count(); ++i)
            if (NationActionDefinition* copy = (*order->actions)[i])
                copy->Apply(order->nation, order->targetNation, copy->targetText, true);
        // Returns before the general result popup because ForceLevel shows its own; otherwise the
        // player would get two.
        if (IsLevelChange())
        {
            ForceLevel(*order->nation);
            return true;
        }
    }
    ShowResultPopup(*order, success);
    return success;
}

// The level is the kind's distance from the first level kind, so the level kinds must stay
// consecutive: the first gives level 0, the third level 2.
void ItemRegistryEntry::ForceLevel(Nation& source) const
{
    NationStateSet* set = source.GetStateSet();
    if (set == nullptr)
        return;
    const KeyedEntry* before = set->GetRegistryEntry();
    set->SetLevelForced(kind - kFirstLevelKind);
    const KeyedEntry* after = set->GetRegistryEntry();
    // Comparing the entries before and after keeps the popup away when forcing the level changed
    // nothing, for instance when the nation already had it.
    if (!levelPopupSuppressed && &source == GetSessionPlayerNation() && after != nullptr && after != before)
        ItemRegistry::ShowPopup(scriptrt::StringNew(Keys::kItemLevelPopupTitleKey), LookUpItemText(after->key), nullptr,
                                nullptr);
}

// Shown for the player's nation only. One kind is silent on success but still reports a failure,
// another is silent both ways.
void ItemRegistryEntry::ShowResultPopup(const ItemOrder& order, bool success) const
{
    if (!resultPopup || order.nation == nullptr || order.nation != GetSessionPlayerNation() ||
        (success && kind == kSilentSuccessKind) || kind == kSilentKind)
        return;
    scriptrt::String* format =
        LookUpItemText(scriptrt::StringNew(success ? Keys::kItemSuccessFormatKey : Keys::kItemFailureFormatKey));
    scriptrt::String* targetName = Nation::IsAlive(order.targetNation) ? order.targetNation->GetDisplayName() : nullptr;
    // Both slots are filled even without a name or living target, with empty text, so no raw
    // placeholder reaches the player.
    std::string message = FillTextSlot(scriptrt::StringToUTF8(format), "{0}",
                                       GetName() != nullptr ? scriptrt::StringToUTF8(GetName()) : std::string());
    message = FillTextSlot(message, "{1}", targetName != nullptr ? scriptrt::StringToUTF8(targetName) : std::string());
    // Effects are listed only on success, since a failed order applied none. The cast removes
    // const because the popup takes a changeable order; nothing is written to it here.
    ItemRegistry::ShowPopup(scriptrt::StringNew(success ? Keys::kItemSuccessTitleKey : Keys::kItemFailureTitleKey),
                            scriptrt::StringNew(message.c_str()), iconName, success ? GetEffects() : nullptr,
                            const_cast<ItemOrder*>(&order));
}

void ItemRegistryEntry::FocusCapital(const Nation* nation)
{
    if (Nation::IsAlive(nation))
        FocusView(nation->GetCapitalView());
}

void ItemRegistryEntry::FocusProvince(const Province* province)
{
    if (province != nullptr)
        FocusView(province->GetView());
}

// The bloc project is the one kind whose result lies in a province; for the others the camera goes
// to the target's capital, or stays where it is if the target is no longer alive.
void ItemRegistryEntry::FocusResult(const ItemOrder* order)
{
    if (order == nullptr || order->entry == nullptr)
        return;
    if (order->entry->GetKind() == kBlocProjectKind)
        FocusProvince(order->province);
    else
        FocusCapital(order->targetNation);
}

// Does nothing without a living view or a camera, so the callers above pass on the view they get
// without checking it.
void ItemRegistryEntry::FocusView(ProvinceView* view)
{
    MapCameraController* camera = GetSessionMapCamera();
    if (VantoEngine::IsAlive(view) && camera != nullptr)
        camera->MoveTo(view->GetAnchorPosition());
}

int32_t ItemRegistryEntry::GetResourceCost(Nation* source, Nation* target) const
{
    return ItemEntryCost(resourceCostMode, resourceEconomyShare, GetFixedResourceCost(), source, target);
}

// The fixed amount counts only in the fixed mode. The price PriceAnnexation sets therefore has no
// effect on an entry whose primary cost is a share of an economy.
int32_t ItemRegistryEntry::GetPrimaryCost(Nation* source, Nation* target) const
{
    return ItemEntryCost(primaryCostMode, primaryEconomyShare, GetFixedPrimaryCost(), source, target);
}

// rawName is not registered here; Localize derives it from the name each time it runs.
SCRIPTRT_CLASS(ItemRegistryEntry, "Game.dll", "Game", "ItemRegistryEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &ItemRegistryEntry::name);
    c.AddField("nameKey", &ItemRegistryEntry::nameKey);
    c.AddField("description", &ItemRegistryEntry::description);
    c.AddField("descriptionKey", &ItemRegistryEntry::descriptionKey);
    c.AddField("kind", &ItemRegistryEntry::kind);
    c.AddField("iconName", &ItemRegistryEntry::iconName);
    c.AddField("automatic", &ItemRegistryEntry::automatic);
    c.AddField("levelPopupSuppressed", &ItemRegistryEntry::levelPopupSuppressed);
    c.AddField("resultPopup", &ItemRegistryEntry::resultPopup);
    c.AddField("openEnded", &ItemRegistryEntry::openEnded);
    c.AddField("allowsSeveral", &ItemRegistryEntry::allowsSeveral);
    c.AddField("effectDays", &ItemRegistryEntry::effectDays);
    c.AddField("duration", &ItemRegistryEntry::duration);
    c.AddField("afterDays", &ItemRegistryEntry::afterDays);
    c.AddField("failureDelay", &ItemRegistryEntry::failureDelay);
    c.AddField("resourceCostMode", &ItemRegistryEntry::resourceCostMode);
    c.AddField("primaryCostMode", &ItemRegistryEntry::primaryCostMode);
    c.AddField("resourceEconomyShare", &ItemRegistryEntry::resourceEconomyShare);
    c.AddField("fixedResourceCost", &ItemRegistryEntry::fixedResourceCost);
    c.AddField("primaryEconomyShare", &ItemRegistryEntry::primaryEconomyShare);
    c.AddField("fixedPrimaryCost", &ItemRegistryEntry::fixedPrimaryCost);
    c.AddField("resourceUpkeep", &ItemRegistryEntry::resourceUpkeep);
    c.AddField("primaryUpkeep", &ItemRegistryEntry::primaryUpkeep);
    c.AddField("riskPercent", &ItemRegistryEntry::riskPercent);
    c.AddField("effects", &ItemRegistryEntry::effects);
    c.AddField("marked", &ItemRegistryEntry::marked);
}
} // namespace Game
