#pragma once

// The rings' building buttons are copies of one template button per building of the session's
// catalogue: made when the template first refreshes over a catalogue, made again for another one (a new
// game), each bound to its building, deactivated and added to the template's ring.

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
template <class Button, class Bind>
void RebuildBuildingCopies(Button& source, scriptrt::List<Button*>*& copies, DefinitionDatabase*& madeFor, Bind bind)
{
    const GameSession* session = GameSession::GetCurrent();
    DefinitionDatabase* catalogue = session != nullptr ? session->GetBuildingCatalog() : nullptr;
    if (catalogue == madeFor && copies != nullptr)
        return;
    if (copies == nullptr)
        copies = scriptrt::List<Button*>::New();
    MapActionMenu* ring = VantoEngine::IsAlive(source.menu) ? source.menu : nullptr;
    scriptrt::List<MapActionButton*>* buttons = ring != nullptr ? ring->buttons : nullptr;
    for (int32_t i = 0; i < copies->Count(); ++i)
        if (Button* copy = (*copies)[i]; VantoEngine::IsAlive(copy))
        {
            for (int32_t b = buttons != nullptr ? buttons->Count() - 1 : -1; b >= 0; --b)
                if ((*buttons)[b] == copy)
                    buttons->RemoveAt(b);
            VantoEngine::Object::Destroy(copy->get_gameObject());
        }
    copies->Clear();
    madeFor = catalogue;
    for (int32_t i = 0; catalogue != nullptr && catalogue->buildings != nullptr && i < catalogue->buildings->Count();
         ++i)
    {
        BuildingDefinition* building = (*catalogue->buildings)[i];
        if (building == nullptr)
            continue;
        // A copy wakes refreshing itself: made as no template, it makes no copies of its own.
        source.isTemplate = false;
        auto* copy = VantoEngine::Object::Instantiate<Button>(&source);
        source.isTemplate = true;
        copy->get_transform()->SetParent(source.get_transform()->get_parent(), false);
        copy->copies = nullptr;
        copy->menu = ring;
        bind(*copy, building);
        copy->get_gameObject()->SetActive(false);
        copies->Add(copy);
        if (buttons != nullptr)
            buttons->Add(copy);
    }
}
} // namespace Game
