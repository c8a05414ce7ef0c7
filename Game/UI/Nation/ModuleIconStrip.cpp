/*
 * Lays out a nation's stock records as a row of pooled icon cells. Show restarts the used count at
 * 0, takes one cell per non-null record and then hides the cells left over. Construct has to run
 * first, as both Show and TakeCell read the list it makes.
 */
#include "Game/UI/Nation/ModuleIconStrip.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Nation/ModuleIconCell.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace Game
{
void ModuleIconStrip::Construct()
{
    cells = scriptrt::List<ModuleIconCell*>::New();
}

// Hands out the next cell in order and makes a new one only when all existing cells are in use, so
// cell i keeps its place across refills.
ModuleIconCell* ModuleIconStrip::TakeCell()
{
    if (usedCells >= cells->Count())
    {
        auto* made = VantoEngine::Object::Instantiate<ModuleIconCell>(cellPrefab);
        VantoEngine::Transform* transform = made->get_transform();
        transform->SetParent(container != nullptr ? container : get_transform());
        transform->set_localRotation(VantoEngine::Quaternion::get_identity());
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        // The list's size before the Add is the new cell's index: at a spacing of 20 the third
        // cell finds 2 in the list and lands at x = 40. Adding it first would shift it one place
        // right.
        transform->set_localPosition({spacing * static_cast<float>(cells->Count()), 0.0f, 0.0f});
        // Copies made after the label woke missed its font pass.
        NationComponent::ApplySessionFont(transform, true);
        cells->Add(made);
    }
    return (*cells)[usedCells++];
}

void ModuleIconStrip::Show(Nation* nation, bool atHand)
{
    NationComponent::SetActiveIfChanged(get_gameObject(), nation != nullptr);
    if (nation == nullptr)
        return;
    // Cells are not hidden here first; those used again stay active and so do not flicker off and
    // on.
    usedCells = 0;
    if (const NationModuleHost* host = nation->GetModuleHost(); host != nullptr && cellPrefab != nullptr)
        for (StockRecord* record : host->GetRecordList())
        {
            // A null record takes no cell, so it leaves no gap in the row.
            if (record == nullptr)
                continue;
            ModuleIconCell* cell = TakeCell();
            NationComponent::SetActiveIfChanged(cell->get_gameObject(), true);
            if (atHand)
                cell->ShowItemCount(record, nation);
            else
                cell->ShowWarStackCount(record, nation);
        }
    // Also hides the whole row when there is no host or prefab, as the used count is then still 0.
    for (int32_t i = usedCells; i < cells->Count(); ++i)
        NationComponent::SetActiveIfChanged((*cells)[i]->get_gameObject(), false);
}

SCRIPTRT_CLASS(ModuleIconStrip, "Game.dll", "Game", "ModuleIconStrip", VantoEngine::NovaBehaviour)
{
    using Self = ModuleIconStrip;
    c.AddField("cellPrefab", &Self::cellPrefab);
    c.AddField("container", &Self::container);
    c.AddField("spacing", &Self::spacing);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
