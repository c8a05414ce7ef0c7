/*
 * Handles one tab's click, its selected look and its tooltip. A click goes first to the menu and
 * then to the session's tutorial manager, and either may be absent. The selected look is worked
 * out from the menu at each refresh, so no flag here has to be kept in step. Tooltip text is split
 * into lines when it is set, and the panel is filled from those lines on request.
 */
#include "Game/UI/Hud/CategoryTabButton.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void CategoryTabButton::Construct()
{
    // CategoryWindow::BuildItemContents appends to this list and ShowSelectedContent reads it by
    // item index, so its order must stay that of the tab's items.
    contentObjects = scriptrt::List<VantoEngine::GameObject*>::New();
}

void CategoryTabButton::OnClick()
{
    if (VantoEngine::IsAlive(menu))
        menu->SelectTab(this, true);
    RequestTutorial();
}

void CategoryTabButton::RefreshSelection()
{
    if (VantoEngine::IsAlive(selection))
        selection->set_enabled(VantoEngine::IsAlive(menu) && menu->GetSelectedTab() == this);
}

void CategoryTabButton::SetTooltip(scriptrt::String* text)
{
    tooltipLines = SplitLines(text != nullptr ? text : scriptrt::StringNew(""));
}

void CategoryTabButton::RequestTutorial()
{
    if (tutorialId == nullptr || tutorialId->Length() == 0)
        return;
    if (TutorialManager* manager = TutorialManager::OfSession())
        manager->Request(tutorialId);
}

bool CategoryTabButton::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.ShowText(nullptr);
    if (!AreTooltipsEnabled())
        return false;
    scriptrt::String* separator = scriptrt::StringNew(Keys::kTooltipSeparatorToken);
    TooltipLine* last = nullptr;
    for (size_t i = 0; tooltipLines != nullptr && i < tooltipLines->Length(); ++i)
    {
        scriptrt::String* line = (*tooltipLines)[i];
        // A separator attaches to the line before it, so a token in first place is added as
        // ordinary text. The lines A, token, B give A, a separator after A, then B.
        if (last != nullptr && scriptrt::StringEquals(line, separator))
            panel.AddSeparator(last);
        else
            last = panel.AddLine(line, nullptr, false);
    }
    return true;
}

SCRIPTRT_CLASS(CategoryTabButton, "Game.dll", "Game", "CategoryTabButton", NationComponent)
{
    using Self = CategoryTabButton;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("selection", &Self::selection);
    c.AddField("tabName", &Self::tabName);
    c.AddField("menu", &Self::menu);
    c.AddField("index", &Self::index);
    c.AddField("tutorialId", &Self::tutorialId);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
