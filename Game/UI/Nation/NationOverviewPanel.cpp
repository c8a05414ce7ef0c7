#include "Game/UI/Nation/NationOverviewPanel.h"

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
void NationOverviewPanel::OnEnable()
{
    ShownNationWidget::RefreshAllBelow(*this);
}

SCRIPTRT_CLASS(NationOverviewPanel, "Game.dll", "Game", "NationOverviewPanel", NationComponent)
{
    c.AddMethod<&NationOverviewPanel::OnEnable>("OnEnable");
}
} // namespace Game
