/*
 * Shows a unit type's icon with a count, skipping writes that would change nothing. The public
 * methods each reduce their source, a stock record or a force entry, to a unit type and a number,
 * and they all end in the private Show taking a type, which alone touches the widgets.
 */
#include "Game/UI/Nation/ModuleIconCell.h"

#include <string>

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Packages/TextMesh/MeshText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
const NationModuleHost* HostOf(const Nation* nation)
{
    return nation != nullptr ? nation->GetModuleHost() : nullptr;
}
} // namespace

void ModuleIconCell::ShowItemCount(StockRecord* item, Nation* nation)
{
    const NationModuleHost* host = HostOf(nation);
    // A null record or host counts as 0, and the record is tested before its definition is read.
    Show(item, host != nullptr && item != nullptr ? host->GetItemCount(item->definition) : 0);
}

void ModuleIconCell::ShowWarStackCount(StockRecord* item, Nation* nation)
{
    const NationModuleHost* host = HostOf(nation);
    Show(item, host != nullptr && item != nullptr ? host->GetWarStackCount(item->definition) : 0);
}

void ModuleIconCell::Show(StockRecord* item, int32_t count)
{
    Show(item != nullptr ? item->definition : nullptr, count);
}

void ModuleIconCell::ShowEntry(ForceEntry* entry)
{
    Show(entry != nullptr ? entry->type : nullptr, entry != nullptr ? entry->count : 0);
}

void ModuleIconCell::Show(UnitType* type, int32_t count)
{
    VantoEngine::Sprite* sprite = type != nullptr ? type->GetIcon() : nullptr;
    // Handled before the count's early return, so a new type with the same count still changes the
    // icon. A null type sets a null sprite.
    if (VantoEngine::IsAlive(icon) && icon->GetSprite() != sprite)
        icon->SetSprite(sprite, false);
    // The starting value of -1 lets a first count of 0 through, so a fresh cell writes "0".
    if (count == shownCount)
        return;
    shownCount = count;
    if (countLabel != nullptr)
        countLabel->set_text(scriptrt::StringNew(std::to_string(count).c_str()));
}

SCRIPTRT_CLASS(ModuleIconCell, "Game.dll", "Game", "ModuleIconCell", VantoEngine::NovaBehaviour)
{
    using Self = ModuleIconCell;
    c.AddField("icon", &Self::icon);
    c.AddField("countLabel", &Self::countLabel);
}
} // namespace Game
