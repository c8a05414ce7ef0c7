/*
 * Fills a row of icon cells from the force entries of one front side and stretches a background to
 * match. Awake records the background's scale and position as laid out in the scene, and Show
 * multiplies those records rather than the current values, so repeated calls don't compound. Show
 * grows the pool of cells, asks Counts which entries are visible and closes the gaps left by the
 * others.
 */
#include "Game/UI/War/WarSideStockRowView.h"

#include <vector>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Nation/ModuleIconCell.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace Game
{
void WarSideStockRowView::Construct()
{
    views = scriptrt::List<ModuleIconCell*>::New();
}

void WarSideStockRowView::Awake()
{
    if (VantoEngine::IsAlive(background))
    {
        backgroundScale = background->get_localScale();
        backgroundPosition = background->get_localPosition();
    }
}

// The two conditions add up: a type both war-only and special needs a war with both sides marked
// and forces that can deploy. A missing front or war rules out just the war-only kind, missing
// forces just a special type.
bool WarSideStockRowView::Counts(const FrontSide& side, const ForceEntry& entry)
{
    const UnitType* type = entry.type;
    if (type == nullptr)
        return false;
    const WarFront* front = side.GetFront();
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (type->kind == UnitType::kWarOnlyKind && (war == nullptr || !war->AreBothSidesMarked()))
        return false;
    const SideForces* forces = side.GetForces();
    return !type->special || (forces != nullptr && forces->CanDeploy());
}

void WarSideStockRowView::Show(FrontSide* side)
{
    NationComponent::SetActiveIfChanged(get_gameObject(), side != nullptr);
    if (side == nullptr)
        return;
    SideForces* forces = side->GetForces();
    std::vector<ForceEntry*> entries;
    if (forces != nullptr)
        for (const auto& [type, entry] : forces->entries)
            entries.push_back(entry);
    const int32_t count = static_cast<int32_t>(entries.size());
    VantoEngine::Transform* parent = VantoEngine::IsAlive(container) ? container : get_transform();
    // Without a live prefab the pool stays as it is; the loop below runs over existing cells, so
    // entries beyond them are not drawn.
    while (VantoEngine::IsAlive(itemPrefab) && views->Count() < count)
    {
        auto* view = VantoEngine::Object::Instantiate<ModuleIconCell>(itemPrefab);
        VantoEngine::Transform* transform = view->get_transform();
        transform->SetParent(parent);
        transform->set_localRotation(VantoEngine::Quaternion::get_identity());
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        transform->set_localPosition({0.0f, 0.0f, 0.0f});
        views->Add(view);
    }
    int32_t active = 0;
    for (int32_t i = 0; i < views->Count(); ++i)
    {
        ModuleIconCell* view = (*views)[i];
        // Cell i stays tied to entry i, so an entry that doesn't count hides its own cell.
        const bool shown =
            i < count && entries[static_cast<size_t>(i)] != nullptr && Counts(*side, *entries[static_cast<size_t>(i)]);
        NationComponent::SetActiveIfChanged(view->get_gameObject(), shown);
        if (!shown)
            continue;
        view->ShowEntry(entries[static_cast<size_t>(i)]);
        ++active;
        // Counted before placing, so the first shown cell stands one step out. With three entries
        // of which the second doesn't count, cells 0 and 2 stand at one and two steps.
        view->get_transform()->set_localPosition(step * static_cast<float>(active));
    }
    if (!VantoEngine::IsAlive(background))
        return;
    // Measured against the whole pool, not this side's entries: 3 shown of 4 pooled cells gives
    // 0.75, even if the side has just 3 entries.
    const float share = views->Count() > 0 ? static_cast<float>(active) / static_cast<float>(views->Count()) : 0.0f;
    background->set_localScale({share * backgroundScale.x * kBackgroundOverhang, backgroundScale.y, backgroundScale.z});
    background->set_localPosition({share * backgroundPosition.x, backgroundPosition.y, backgroundPosition.z});
}

SCRIPTRT_CLASS(WarSideStockRowView, "Game.dll", "Game", "WarSideStockRowView", VantoEngine::NovaBehaviour)
{
    using Self = WarSideStockRowView;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddField("container", &Self::container);
    c.AddField("step", &Self::step);
    c.AddField("background", &Self::background);
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
