/*
 * Shows one side of a front as a flag, a stock item per unit type and a pool of requirement rows.
 * Construct has to run before the other steps because it makes the two lists they add to. SetUp
 * builds the stock items from the session's definitions and does not need the front, while Refresh
 * and ShowAction read link and showFirstSide on each call, so they follow a later SetLink.
 */
#include "Game/UI/War/SideStockPanel.h"

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
// SetUp calls this only after the clone is made and parented, so code that runs during those steps
// cannot rely on this binding.
void SideStockItem::Init(UnitType* type, SideStockPanel* owner)
{
    unitType = type;
    panel = owner;
}

void SideStockPanel::Construct()
{
    stockItems = scriptrt::List<SideStockItem*>::New();
    requirementRows = scriptrt::List<ActionRequirementRow*>::New();
}

// The result can also be null when the side exists but has no forces, so callers must check it.
SideForces* SideStockPanel::GetSide() const
{
    if (link == nullptr)
        return nullptr;
    FrontSide* side = showFirstSide ? link->GetFirstSide() : link->GetSecondSide();
    if (side == nullptr)
    {
        GameLog::Error(showFirstSide ? "SideStockPanel: the front has no first side"
                                     : "SideStockPanel: the front has no second side");
        return nullptr;
    }
    return side->GetForces();
}

void SideStockPanel::SetUp()
{
    NationComponent::SetUp();
    const auto fail = [](const char* what) { GameLog::Error(std::string("SideStockPanel: no stock items: ") + what); };
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return fail("no game session");
    if (!VantoEngine::IsAlive(itemTemplate) || !VantoEngine::IsAlive(itemParent))
        return fail("no item template or item parent");
    // The list is read again before every clone: an item's start-up may change the definitions.
    for (int32_t i = 0;; ++i)
    {
        DefinitionDatabase* database = session->GetDefinitionDatabase();
        if (database == nullptr || database->unitTypes == nullptr)
            return fail("no unit-type list");
        // The normal end of the loop. Count is read afresh on each pass, so types added while
        // cloning get an item too.
        if (i >= database->unitTypes->Count())
            return;
        auto* item = VantoEngine::Object::Instantiate<SideStockItem>(itemTemplate);
        if (!VantoEngine::IsAlive(item))
            return fail("the item template cannot be cloned");
        item->get_transform()->SetParent(itemParent->get_transform());
        // Set after SetParent, so the local scale ends at 1 whatever the parenting did to it.
        item->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        item->Init((*database->unitTypes)[i], this);
        stockItems->Add(item);
    }
}

void SideStockPanel::Refresh()
{
    // The side is read directly and not through GetSide, so a missing side writes no error line on
    // a refresh.
    const FrontSide* side = link != nullptr ? (showFirstSide ? link->GetFirstSide() : link->GetSecondSide()) : nullptr;
    const Nation* nation = side != nullptr ? side->GetEffectiveController() : nullptr;
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    // The sprite is assigned even when no definition was found, so the image does not depend on
    // the flag of an earlier side.
    if (VantoEngine::IsAlive(sideFlagImage))
        sideFlagImage->set_sprite(
            VantoEngine::TryCast<VantoEngine::Sprite>(definition != nullptr ? definition->flagSprite : nullptr));
}

void SideStockPanel::ShowAction(WarOperationDefinition* action, const FrontSide* acting)
{
    SideForces* forces = GetSide();
    if (!VantoEngine::IsAlive(requirementRowTemplate) || action == nullptr || forces == nullptr)
        return;
    // The flag is true when the shown side is the one ordering the action, which selects that
    // side's list of requirements.
    scriptrt::List<OperationRequirement*>* requirements = action->RequirementsFor(forces->side == acting);
    const int32_t count = requirements != nullptr ? requirements->Count() : 0;
    VantoEngine::GameObject* parent =
        VantoEngine::IsAlive(requirementRowParent) ? requirementRowParent : get_gameObject();
    // Rows are reused between actions. After an action with 3 requirements, one with 1 makes no
    // new row and hides the last 2; a later one with 4 adds a single row.
    while (requirementRows->Count() < count)
    {
        auto* row = VantoEngine::Object::Instantiate<ActionRequirementRow>(requirementRowTemplate);
        row->get_transform()->SetParent(parent->get_transform());
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        requirementRows->Add(row);
    }
    for (int32_t i = 0; i < requirementRows->Count(); ++i)
    {
        ActionRequirementRow* row = (*requirementRows)[i];
        SetActiveIfChanged(row->get_gameObject(), i < count);
        if (i >= count)
            continue;
        OperationRequirement* requirement = (*requirements)[i];
        // A side without an entry for the key still gets its row, with a null entry and 0
        // available.
        ForceEntry* entry = requirement != nullptr ? forces->FindEntryByKey(requirement->itemKey) : nullptr;
        row->Set(entry, requirement, action, entry != nullptr ? entry->GetAvailable() : 0);
    }
}

// No fields are registered: the type and the panel come from Init at run time.
SCRIPTRT_CLASS(SideStockItem, "Game.dll", "Game", "SideStockItem", NationComponent) {}

// Only the scene fields are registered; the lists and the front are filled in at run time.
SCRIPTRT_CLASS(SideStockPanel, "Game.dll", "Game", "SideStockPanel", NationComponent)
{
    using Self = SideStockPanel;
    c.AddField("sideFlagImage", &Self::sideFlagImage);
    c.AddField("showFirstSide", &Self::showFirstSide);
    c.AddField("itemTemplate", &Self::itemTemplate);
    c.AddField("itemParent", &Self::itemParent);
    c.AddField("requirementRowParent", &Self::requirementRowParent);
    c.AddField("requirementRowTemplate", &Self::requirementRowTemplate);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
