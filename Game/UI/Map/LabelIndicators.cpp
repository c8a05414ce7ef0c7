/*
 * Brings a label's indicators in line with the nation's wars and the player's operations against
 * it, then stacks them into one column. ShowWars and ShowOperations fill their lists from the
 * front, create what is short and switch off what is left over. Arrange works from the order of
 * those lists and from active flags, so it belongs after both, once the name, anchor and marker
 * have been shown or hidden. Construct must have made the lists before any of this.
 */
#include "Game/UI/Map/LabelIndicators.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Map/OperationIndicator.h"
#include "Game/UI/Map/WarIndicator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace Game
{
namespace
{
// The local values are set after the parenting, since SetParent keeps the world pose and would
// otherwise leave the clone with a rotation, scale and offset that cancel the container's.
template <class Indicator> Indicator* Placed(Indicator* prefab, VantoEngine::Transform* container)
{
    auto* made = VantoEngine::Object::Instantiate<Indicator>(prefab);
    VantoEngine::Transform* transform = made->get_transform();
    transform->SetParent(container);
    transform->set_localRotation(VantoEngine::Quaternion::get_identity());
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    transform->set_localPosition({0.0f, 0.0f, 0.0f});
    return made;
}

// In a bloc only the leader's capital shows wars; another member's shows none even while it is at
// war.
bool ShowsWars(const Nation* nation, const Province* province)
{
    const Bloc* bloc = nation->GetBloc();
    return province->IsCapital() && (bloc == nullptr || bloc->GetLeader() == nation);
}
} // namespace

void LabelIndicators::Construct()
{
    warIndicators = scriptrt::List<WarIndicator*>::New();
    operationIndicators = scriptrt::List<OperationIndicator*>::New();
}

WarIndicator* LabelIndicators::CreateWarIndicator()
{
    WarIndicator* made = Placed(warIndicatorPrefab, container);
    warIndicators->Add(made);
    return made;
}

OperationIndicator* LabelIndicators::CreateOperationIndicator()
{
    OperationIndicator* made = Placed(operationIndicatorPrefab, container);
    operationIndicators->Add(made);
    return made;
}

// The used count never exceeds the pool's size, so one new indicator is enough. With 2 of 2 in use
// a third is made, index 2 is returned and the count becomes 3.
OperationIndicator* LabelIndicators::TakeOperationIndicator()
{
    if (usedOperationIndicators >= operationIndicators->Count())
        CreateOperationIndicator();
    return (*operationIndicators)[usedOperationIndicators++];
}

void LabelIndicators::ShowWars(Nation* nation, Province* province)
{
    warCounter = 0;
    if (!ShowsWars(nation, province))
    {
        // An indicator may already have been destroyed while the list still holds it. Destroy
        // takes effect later in the frame, so the list is cleared at once to keep later calls off
        // the dying objects.
        for (int32_t i = 0; i < warIndicators->Count(); ++i)
            if (WarIndicator* indicator = (*warIndicators)[i]; VantoEngine::IsAlive(indicator))
                VantoEngine::Object::Destroy(indicator->get_gameObject());
        warIndicators->Clear();
        return;
    }
    const GameList<War*>& wars = nation->GetWars();
    const auto count = static_cast<int32_t>(wars.size());
    // With 3 wars and 1 indicator two are made. With more indicators than wars the difference is
    // negative and the loop does not run; the surplus is hidden below and kept for reuse.
    for (int32_t missing = count - warIndicators->Count(); missing > 0; --missing)
        CreateWarIndicator();
    for (int32_t i = 0; i < warIndicators->Count(); ++i)
    {
        WarIndicator* indicator = (*warIndicators)[i];
        if (i < count)
        {
            indicator->SetWar(wars[static_cast<size_t>(i)]);
            NationComponent::SetActiveIfChanged(indicator->get_gameObject(), true);
        }
        else
            NationComponent::SetActiveIfChanged(indicator->get_gameObject(), false);
    }
}

void LabelIndicators::ShowOperations(Nation* nation, Province* province)
{
    // Frees the whole pool: indicators are handed out again from index 0.
    usedOperationIndicators = 0;
    const bool capital = province->IsCapital();
    const Nation* player = GameSession::GetPlayerNationStatic();
    // Stays null away from a capital or without a player nation. The loop is then skipped and the
    // last step hides the whole pool.
    const NationItemModule* items =
        capital && player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    if (items != nullptr)
        for (ItemOrder* operation : items->orders)
        {
            if (operation == nullptr || operation->targetNation != nation ||
                operation->GetState() != ItemOrderState::Preparing)
                continue;
            OperationIndicator* indicator = TakeOperationIndicator();
            NationComponent::SetActiveIfChanged(indicator->get_gameObject(), true);
            indicator->SetOperation(operation);
        }
    // With 2 used out of 5, indices 2 to 4 go inactive.
    for (int32_t i = usedOperationIndicators; i < operationIndicators->Count(); ++i)
        NationComponent::SetActiveIfChanged((*operationIndicators)[i]->get_gameObject(), false);
}

// Places at the current y and only then advances it, so y is always the next free slot.
void LabelIndicators::Place(VantoEngine::GameObject* gameObject, float& y) const
{
    gameObject->get_transform()->set_localPosition({0.0f, y, 0.0f});
    y += spacing;
}

void LabelIndicators::Arrange(VantoEngine::GameObject* nameObject, VantoEngine::GameObject* anchorObject,
                              VantoEngine::GameObject* markerObject)
{
    float y = 0.0f;
    if (anchorObject->get_activeSelf())
    {
        // With the default height of 16 and spacing of 18, a hidden name puts the anchor at -12
        // and the next item at 6 instead of 18. Without an active anchor the column starts at 0
        // either way.
        y = nameObject->get_activeSelf() ? 0.0f : -kHiddenNameDrop * height;
        Place(anchorObject, y);
    }
    if (markerObject->get_activeSelf())
        Place(markerObject, y);
    // Hidden war indicators are skipped, as a slot for them would leave a gap below the
    // operations.
    for (int32_t i = 0; i < warIndicators->Count(); ++i)
        if (WarIndicator* indicator = (*warIndicators)[i]; indicator->get_gameObject()->get_activeSelf())
            Place(indicator->get_gameObject(), y);
    // Idle ones take slots too, but they follow the used ones at the end of the list, so no gap
    // shows.
    for (int32_t i = 0; i < operationIndicators->Count(); ++i)
        Place((*operationIndicators)[i]->get_gameObject(), y);
}

SCRIPTRT_CLASS(LabelIndicators, "Game.dll", "Game", "LabelIndicators", VantoEngine::NovaBehaviour)
{
    using Self = LabelIndicators;
    c.AddField("warIndicatorPrefab", &Self::warIndicatorPrefab);
    c.AddField("operationIndicatorPrefab", &Self::operationIndicatorPrefab);
    c.AddField("container", &Self::container);
    c.AddField("spacing", &Self::spacing);
    c.AddField("height", &Self::height);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
