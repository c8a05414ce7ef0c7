/*
 * Draws one project's costs, remaining days and build button for one nation, and passes a tap on
 * to that nation's progress record. SetProject stores the project together with its record, and
 * Refresh redraws from those two, so calling it again picks up changes in either. The colours
 * given by the scene must be read before Refresh paints over them, so both SetUp and Refresh go
 * through TakeColours.
 */
#include "Game/UI/Projects/ProjectCostRow.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Projects/ProjectProgress.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

#include <algorithm>

namespace Game
{
namespace
{
bool CostRowSameColour(const VantoEngine::Color& a, const VantoEngine::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

void ProjectCostRow::SetUp()
{
    NationComponent::SetUp();
    TakeColours();
}

void ProjectCostRow::TakeColours()
{
    // A second read could find the button already painted busyColour and keep that as its normal
    // colour.
    if (coloursTaken)
        return;
    coloursTaken = true;
    if (VantoEngine::IsAlive(buttonGraphic))
        normalColour = buttonGraphic->get_color();
    if (VantoEngine::IsAlive(firstCostText))
        metColour = firstCostText->get_color();
}

void ProjectCostRow::SetProject(NationProject* value)
{
    project = value;
    // Clearing the project clears the record too; Refresh then returns early and the row keeps its
    // last texts.
    progress = project != nullptr ? project->GetProgress(GetNation()) : nullptr;
    Refresh();
}

void ProjectCostRow::Refresh()
{
    if (project == nullptr || progress == nullptr)
        return;
    TakeColours();
    SetActiveIfChanged(firstCostObject, project->firstCost != 0);
    if (VantoEngine::IsAlive(firstCostText))
        firstCostText->set_text(ScreenText::Number(project->firstCost));
    SetActiveIfChanged(daysObject, progress->IsBuilding());
    if (VantoEngine::IsAlive(daysText))
        daysText->set_text(ScreenText::Number(progress->remainingDays));

    const int32_t cost = project->secondCost;
    Nation* nation = progress->nation;
    // A nation that is gone or has no primary module counts as 0, which leaves any positive cost
    // unmet.
    const int32_t economic = Nation::IsAlive(nation) && nation->GetPrimaryModule() != nullptr
                                 ? Nation::GetEconomicValue(nation->GetPrimaryModule())
                                 : 0;
    // With a cost of 100, a value of 150 shows as 100 and -5 as 0. The inner max keeps the upper
    // bound from dropping below 0, which std::clamp does not allow.
    const int32_t value = std::clamp(economic, 0, std::max(cost, 0));
    const bool met = value >= cost;
    SetActiveIfChanged(secondCostObject, cost != 0);
    if (VantoEngine::IsAlive(secondCostText))
    {
        secondCostText->set_color(met ? metColour : unmetColour);
        secondCostText->set_text(ScreenText::Fill(kValueFormat, ScreenText::Chars(ScreenText::Number(value)),
                                                  ScreenText::Chars(ScreenText::Number(cost))));
    }
    // A running build wins over a met cost, so the button stays busy until the days are over.
    const VantoEngine::Color wanted = !progress->IsBuilding() && met ? normalColour : busyColour;
    if (VantoEngine::IsAlive(buttonGraphic) && !CostRowSameColour(buttonGraphic->get_color(), wanted))
        buttonGraphic->set_color(wanted);
}

void ProjectCostRow::OnBuild()
{
    // No settings carry a build sound yet: the build itself is the whole step.
    if (progress != nullptr)
        progress->StartBuild();
    // Redraws at once, without waiting for the window's next Update.
    Refresh();
}

SCRIPTRT_CLASS(ProjectCostRow, "Game.dll", "Game", "ProjectCostRow", NationComponent)
{
    using Self = ProjectCostRow;
    c.AddField("busyColour", &Self::busyColour);
    c.AddField("unmetColour", &Self::unmetColour);
    c.AddField("firstCostText", &Self::firstCostText);
    c.AddField("firstCostObject", &Self::firstCostObject);
    c.AddField("secondCostText", &Self::secondCostText);
    c.AddField("secondCostObject", &Self::secondCostObject);
    c.AddField("daysText", &Self::daysText);
    c.AddField("daysObject", &Self::daysObject);
    c.AddField("buttonGraphic", &Self::buttonGraphic);
    c.AddField("button", &Self::button);
    c.AddMethod<&Self::OnBuild>("OnBuild");
}
} // namespace Game
