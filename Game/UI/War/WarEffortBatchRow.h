#pragma once

// A row of a running war-effort batch (an army's recruitment order): its points, its progress, and a
// close button that marks the order cancelled (the army drops it at its next day). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ArmyOrder;

class WarEffortBatchRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarEffortBatchRow)
public:
    // Scene data.
    VantoEngine::UI::Slider* progress = nullptr;
    VantoEngine::UI::Text* amountLabel = nullptr;
    // State.
    ArmyOrder* batch = nullptr;

    void SetBatch(ArmyOrder* shown);
    ArmyOrder* GetBatch() const { return batch; }
    void RefreshProgress();
    void OnClickClose();
};
} // namespace Game
