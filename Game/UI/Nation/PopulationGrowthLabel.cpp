#include "Game/UI/Nation/PopulationGrowthLabel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ShownPopulationGrowthLabel::Refresh()
{
    ShownNationInfo* info = GetSelectedNation();
    Nation* nation = info != nullptr ? info->GetShownNation(usePlayerNation) : nullptr;
    if (!VantoEngine::IsAlive(label))
        return;
    // A nation without province growth has no rate to show: the label empties rather than keep the last
    // nation's.
    if (nation == nullptr || nation->GetKind3Module() == nullptr)
        label->set_text(scriptrt::StringNew(""));
    else
        label->set_text(FormatPercent(scriptrt::StringNew(kNumberFormat), info->GetPopulationGrowth(usePlayerNation)));
}

SCRIPTRT_CLASS(ShownPopulationGrowthLabel, "Game.dll", "Game", "ShownPopulationGrowthLabel", ShownNationWidget) {}
} // namespace Game
