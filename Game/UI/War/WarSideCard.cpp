/*
 * Draws one war as a card and keeps it current through event subscriptions. SetSide stores the
 * action state, rebinds and then writes the title; rebinding moves the subscriptions to the new
 * record's objects and builds the action rows and the condition tree. From then on a changed total
 * refreshes the rows, and a changed front updates the balance bar as well. Binding a null record
 * drops the subscriptions, which is how the card lets go when it is destroyed.
 */
#include "Game/UI/War/WarSideCard.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/WarActionRow.h"
#include "Game/UI/War/WarBalanceBar.h"
#include "Game/UI/War/WarConditionMarkers.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Serves both the forces' and the army's event. The number passed is ignored, because each row
// reads its state afresh in Refresh.
void CardTotalChanged(scriptrt::ManagedObject* listener, int32_t)
{
    static_cast<WarSideCard*>(listener)->RefreshRows();
}

void CardLinkChanged(scriptrt::ManagedObject* listener)
{
    auto* card = static_cast<WarSideCard*>(listener);
    card->ShowBalance();
    card->RefreshRows();
}

// The army whose points the rows spend: that of the controller of the side facing the record.
ArmyModule* CardPointsArmy(const FrontSide* record)
{
    // The record is the opposing side, so its opponent is the side that pays. A null at any step
    // yields no army, and BindRecord then makes no army subscription.
    const FrontSide* own = record != nullptr ? record->GetOpponent() : nullptr;
    const Nation* controller = own != nullptr ? own->GetEffectiveController() : nullptr;
    return controller != nullptr ? ArmyModule::Of(controller->GetKind24Module()) : nullptr;
}

template <class T> T* Placed(T* prefab, VantoEngine::Transform* parent)
{
    // The scale is set after the parent, because attaching a transform to a scaled parent can
    // change its local scale. SetActive comes last, so a template kept inactive still gives a
    // visible copy.
    T* made = VantoEngine::Object::Instantiate<T>(prefab);
    made->get_transform()->SetParent(parent);
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    made->get_gameObject()->SetActive(true);
    return made;
}
} // namespace

void WarSideCard::Construct()
{
    titleKey = scriptrt::StringNew(Keys::kWarCardTitleKey);
    connectorSprites = scriptrt::List<WarConnectorSprite*>::New();
    markers = scriptrt::List<VantoEngine::GameObject*>::New();
}

// The rows list exists from here on, while the marker list comes from Construct. Building or
// refreshing rows therefore needs Awake to have run first.
void WarSideCard::Awake()
{
    rows = scriptrt::List<WarActionRow*>::New();
}

void WarSideCard::OnDestroy()
{
    BindRecord(nullptr);
}

// Goes through the action state's war, not the bound record. A missing side, war or link counts as
// not live, as does a front in a state other than Fighting.
bool WarSideCard::IsLive() const
{
    const War* war = warSide != nullptr ? warSide->GetWar() : nullptr;
    const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    return link != nullptr && link->GetState() == FrontState::Fighting;
}

void WarSideCard::SetSide(WarActionState* side)
{
    warSide = side;
    Rebind();
    ShowTitle();
}

// Without a side or a target it returns before touching anything, so an earlier binding stays as
// it was.
void WarSideCard::Rebind()
{
    if (warSide == nullptr || warSide->GetTarget() == nullptr)
        return;
    // This value stands only when the record is null; otherwise BindRecord replaces it with the
    // record's effective controller.
    sideController = warSide->GetTarget();
    BindRecord(warSide->GetRecord());
    BuildActionRows();
    BuildConditions();
    UpdateActionsVisibility();
}

// Moves the subscriptions from the old record to the new one. Passing null only unsubscribes and
// clears the record; sideController keeps its last value.
void WarSideCard::BindRecord(FrontSide* newRecord)
{
    // Unsubscribes through the stored pointers instead of asking the old record again, since its
    // opponent's controller, and with it the army, may have changed since the handlers were added.
    if (boundForces != nullptr)
        boundForces->TotalChanged.Remove(this, &CardTotalChanged);
    if (boundArmy != nullptr)
        boundArmy->unitCountChanged.Remove(this, &CardTotalChanged);
    if (boundLink != nullptr)
        boundLink->Changed.Remove(this, &CardLinkChanged);
    boundForces = nullptr;
    boundArmy = nullptr;
    boundLink = nullptr;
    record = newRecord;
    if (record == nullptr)
        return;
    boundForces = record->GetForces();
    boundArmy = CardPointsArmy(record);
    boundLink = record->GetFront();
    if (boundForces != nullptr)
        boundForces->TotalChanged.Add(this, &CardTotalChanged);
    if (boundArmy != nullptr)
        boundArmy->unitCountChanged.Add(this, &CardTotalChanged);
    if (boundLink != nullptr)
        boundLink->Changed.Add(this, &CardLinkChanged);
    sideController = record->GetEffectiveController();
}

void WarSideCard::ShowTitle()
{
    // With no controller the flag and title keep what they showed, but the balance and rows below
    // are still refreshed.
    if (sideController != nullptr)
    {
        const NationDefinition* definition = sideController->GetDefinition();
        if (VantoEngine::IsAlive(flagImage))
            flagImage->set_sprite(
                definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite) : nullptr);
        if (VantoEngine::IsAlive(titleLabel))
            titleLabel->set_text(ScreenText::Fill(kTitleFormat, ScreenText::Chars(TextTable::LookUp(titleKey)),
                                                  ScreenText::Chars(NationName(sideController))));
    }
    ShowBalance();
    RefreshRows();
}

void WarSideCard::ShowBalance()
{
    const WarFront* front = record != nullptr ? record->GetFront() : nullptr;
    if (VantoEngine::IsAlive(balanceBar) && front != nullptr && front->GetWar() != nullptr)
        balanceBar->SetWar(front->GetWar());
}

void WarSideCard::RefreshRows()
{
    if (!IsLive())
        return;
    // Runs backwards because RemoveAt shifts later entries down. With rows A, dead, C, index 2
    // refreshes C, index 1 drops the dead row, and index 0 still finds A.
    for (int32_t i = rows->Count() - 1; i >= 0; --i)
    {
        WarActionRow* row = (*rows)[i];
        if (!VantoEngine::IsAlive(row))
            rows->RemoveAt(i);
        else
            row->Refresh();
    }
}

void WarSideCard::RefreshIfVisible()
{
    if (get_gameObject()->get_activeInHierarchy())
        RefreshRows();
}

void WarSideCard::BuildActionRows()
{
    if (!VantoEngine::IsAlive(rowPrefab) || !VantoEngine::IsAlive(actionsArea))
        return;
    for (WarAction* action : warSide->GetActions())
    {
        WarActionRow* row = Placed(rowPrefab, actionsArea->get_transform());
        row->SetAction(action);
        rows->Add(row);
    }
}

void WarSideCard::UpdateActionsVisibility()
{
    if (warSide == nullptr)
        return;
    // The whole area is switched at once, so the rows inside it stay built while the side's
    // conditions fail.
    NationComponent::SetActiveIfChanged(actionsArea, warSide->EvaluateConditions());
}

void WarSideCard::Remember(VantoEngine::GameObject* marker)
{
    markers->Add(marker);
}

// Puts a connector in front of a group member. For the tokens ( a b ), a follows an open bracket
// and gets none, while b follows a and gets one. A member after a closed group also gets one,
// since its previous token is not an open bracket.
void WarSideCard::AddConnector(const ConditionToken* entry, const ConditionToken* previous,
                               VantoEngine::Transform* group)
{
    // A group's first member has no connector.
    if (previous == nullptr || previous->IsOpen() || !VantoEngine::IsAlive(connectorPrefab))
        return;
    WarConditionConnector* connector = Placed(connectorPrefab, group);
    VantoEngine::Sprite* sprite = nullptr;
    // The first pair of the matching kind wins. Without a match the sprite stays null, and that
    // null is set on the connector's image.
    for (int32_t i = 0; connectorSprites != nullptr && i < connectorSprites->Count(); ++i)
    {
        const WarConnectorSprite* pair = (*connectorSprites)[i];
        if (pair != nullptr && pair->kind == entry->GetConnector())
        {
            sprite = pair->sprite;
            break;
        }
    }
    if (VantoEngine::IsAlive(connector->image))
        connector->image->set_sprite(sprite);
    Remember(connector->get_gameObject());
}

// Rebuilds the condition tree from the list in force. Without a list it hides the area and
// returns, leaving the old markers in place until a later call has a list.
void WarSideCard::BuildConditions()
{
    if (warSide == nullptr)
        return;
    ConditionList* list = warSide->GetCurrentList();
    NationComponent::SetActiveIfChanged(conditionArea, list != nullptr);
    if (list == nullptr)
        return;
    for (int32_t i = markers->Count() - 1; i >= 0; --i)
    {
        VantoEngine::GameObject* marker = (*markers)[i];
        if (VantoEngine::IsAlive(marker))
        {
            // Out of the tree at once: the destruction waits for the end of the frame.
            marker->get_transform()->SetParent(nullptr);
            VantoEngine::Object::Destroy(marker);
        }
    }
    markers->Clear();
    // Emptying comes before this check, so a list with a count of zero hides an area that has
    // already lost its old markers.
    NationComponent::SetActiveIfChanged(conditionArea, list->tokens != nullptr && list->tokens->Count() > 0);
    if (!VantoEngine::IsAlive(conditionArea) || !VantoEngine::IsAlive(groupPrefab) || !VantoEngine::IsAlive(leafPrefab))
        return;
    scriptrt::List<ConditionToken*>& tokens = *list->tokens;
    auto previousOf = [&tokens](int32_t i) { return i > 0 ? tokens[i - 1] : nullptr; };
    groupNodes.clear();
    // The first callback pushes a group node and the last pops it, so groupNodes.back() is the
    // innermost open group. For ( a ( b c ) ), the outer group goes under conditionArea; a, a
    // connector and the inner group go under the outer one; b, a connector and c go under the
    // inner one.
    list->Walk(
        walkStack,
        [&](ConditionToken* token, int32_t i, ConditionToken* top)
        {
            VantoEngine::Transform* parent = conditionArea->get_transform();
            if (top != nullptr)
            {
                AddConnector(token, previousOf(i), groupNodes.back());
                parent = groupNodes.back();
            }
            WarConditionGroupMarker* group = Placed(groupPrefab, parent);
            // A top-level group shows no state icon.
            if (VantoEngine::IsAlive(group->image))
                group->image->set_enabled(top != nullptr);
            group->Set(token);
            Remember(group->get_gameObject());
            groupNodes.push_back(group->get_transform());
        },
        [&](ConditionToken* token, int32_t i, ConditionToken*)
        {
            // Brackets are drawn by the group callback, so one that arrives here adds nothing.
            // Other tokens need an open group around them, because groupNodes.back() requires a
            // non-empty list.
            if (token->IsBracket())
                return;
            AddConnector(token, previousOf(i), groupNodes.back());
            WarConditionMarker* leaf = Placed(leafPrefab, groupNodes.back());
            leaf->Set(token);
            Remember(leaf->get_gameObject());
        },
        [&](ConditionToken*, int32_t, ConditionToken*) { groupNodes.pop_back(); });
}

// Registers the scene data and the three engine messages. The state members, such as record, rows
// and markers, are not registered.
SCRIPTRT_CLASS(WarSideCard, "Game.dll", "Game", "WarSideCard", VantoEngine::NovaBehaviour)
{
    using Self = WarSideCard;
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("conditionArea", &Self::conditionArea);
    c.AddField("actionsArea", &Self::actionsArea);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("groupPrefab", &Self::groupPrefab);
    c.AddField("leafPrefab", &Self::leafPrefab);
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("connectorPrefab", &Self::connectorPrefab);
    c.AddField("connectorSprites", &Self::connectorSprites);
    c.AddField("balanceBar", &WarSideCard::balanceBar);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
