/*
 * Shows one of two pages by id and refreshes the nation widgets below the panel, both when it is
 * enabled and after each page change.
 */
#include "Game/UI/Nation/NationOverviewPanel.h"

#include "Game/UI/Foundation/PageSwitcher.h"
#include "Game/UI/Foundation/ShownNationWidget.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
void NationOverviewPanel::OnEnable()
{
    ShownNationWidget::RefreshAllBelow(*this);
}

void NationOverviewPanel::ShowPage(int32_t id)
{
    if (VantoEngine::IsAlive(pages))
        pages->ShowPage(id);
    // The shown page's button is greyed: id 1 leaves this one interactable (1 is not 0) and greys
    // the other. An id of neither page leaves both interactable.
    if (VantoEngine::IsAlive(figuresButton))
        figuresButton->set_interactable(id != kFiguresPage);
    if (VantoEngine::IsAlive(identityButton))
        identityButton->set_interactable(id != kIdentityPage);
    ShownNationWidget::RefreshAllBelow(*this);
}

SCRIPTRT_CLASS(NationOverviewPanel, "Game.dll", "Game", "NationOverviewPanel", NationComponent)
{
    c.AddField("pages", &NationOverviewPanel::pages);
    c.AddField("figuresButton", &NationOverviewPanel::figuresButton);
    c.AddField("identityButton", &NationOverviewPanel::identityButton);
    c.AddMethod<&NationOverviewPanel::OnEnable>("OnEnable");
    c.AddMethod<&NationOverviewPanel::ShowFigures>("ShowFigures");
    c.AddMethod<&NationOverviewPanel::ShowIdentity>("ShowIdentity");
}
} // namespace Game
