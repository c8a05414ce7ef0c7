#pragma once

// One nation taking part in an operation, in the war window's side panel: its flag, its name and the
// units it lent to the side that no operation holds. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class WarOperation;

class OperationNationRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(OperationNationRow)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* freeText = nullptr;
    // State.
    Nation* participant = nullptr;
    WarOperation* operation = nullptr;
    int32_t freeUnits = 0;

    void Bind(Nation* nation, WarOperation* shown, int32_t free);
};
} // namespace Game
