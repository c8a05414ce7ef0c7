/*
 * Fills a grid with one row per nation of a war side and fades the panel around it. Show opens the
 * panel if needed, replaces the old rows, then binds, marks and refreshes each new one before the
 * grid is laid out. The shown flag decides whether a fade starts, so repeated calls to Show or
 * Hide do not restart it. Hide leaves the panel active, and ApplyShown is the step that carries
 * the flag over to the panel.
 */
#include "Game/UI/War/WarSideNationList.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"

namespace Game
{
// Stores the references without drawing; the label changes at the next Refresh.
void WarSideNationRow::Bind(Nation* shown, FrontSide* shownSide, WarSideNationList* owner)
{
    nation = shown;
    side = shownSide;
    list = owner;
}

void WarSideNationRow::Refresh()
{
    if (VantoEngine::IsAlive(label))
        label->SetNation(nation);
    if (VantoEngine::IsAlive(opposingMark))
        SetActiveIfChanged(opposingMark, alsoOpposing);
}

void WarSideNationList::Construct()
{
    views = scriptrt::List<WarSideNationRow*>::New();
}

void WarSideNationList::Show(FrontSide* shownSide)
{
    // Switching to another side while open skips the activation and the fade, and replaces the
    // rows alone.
    if (!shown)
    {
        shown = true;
        if (VantoEngine::IsAlive(panel))
            panel->SetActive(true);
        if (VantoEngine::IsAlive(tweener))
            tweener->PlayForward();
    }
    VantoEngine::Transform* content = VantoEngine::IsAlive(grid) ? grid->get_transform() : nullptr;
    // Detached before it goes, so the next rows are the grid's only children although the destruction
    // waits for the frame's end.
    for (int32_t i = content != nullptr ? content->get_childCount() - 1 : -1; i >= 0; --i)
    {
        VantoEngine::GameObject* child = content->GetChild(i)->get_gameObject();
        child->get_transform()->SetParent(nullptr, false);
        VantoEngine::Object::Destroy(child);
    }
    side = shownSide;
    views->Clear();
    if (side != nullptr && content != nullptr && VantoEngine::IsAlive(itemPrefab))
    {
        const GameList<Nation*> nations = side->GetNations();
        const FrontSide* parent = side->GetOpponent();
        // A side without an opponent compares against an empty list, so none of its rows is
        // marked.
        const GameList<Nation*> parentNations = parent != nullptr ? parent->GetNations() : GameList<Nation*>();
        for (Nation* nation : nations)
        {
            VantoEngine::GameObject* made = NationComponent::InstantiateChild(content, itemPrefab->get_gameObject());
            auto* view = made->GetComponent<WarSideNationRow>();
            if (!VantoEngine::IsAlive(view))
                continue;
            view->Bind(nation, side, this);
            // Must come before Refresh, which copies this flag to the mark. If the side lists 0,
            // 2, 3 and its opponent 2, 5, only the row of nation 2 is marked.
            view->SetAlsoOpposing(std::find(parentNations.begin(), parentNations.end(), nation) != parentNations.end());
            view->Refresh();
            views->Add(view);
        }
    }
    if (VantoEngine::IsAlive(grid))
        grid->Reposition();
    if (VantoEngine::IsAlive(progressBar) && progressBar->GetSlider() != nullptr)
        progressBar->GetSlider()->RefreshVisuals();
}

void WarSideNationList::RefreshAll()
{
    // A row may have been destroyed elsewhere while its entry stays in views, so each is tested
    // before use. Dead entries remain until the next Show clears the list.
    for (int32_t i = 0; i < views->Count(); ++i)
        if (VantoEngine::IsAlive((*views)[i]))
            (*views)[i]->Refresh();
}

void WarSideNationList::Hide()
{
    if (!shown)
        return;
    shown = false;
    if (VantoEngine::IsAlive(tweener))
        tweener->PlayReverse();
}

void WarSideNationList::ApplyShown()
{
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(shown);
}

// Reads activity in the hierarchy, so a panel that is itself active counts as hidden under an
// inactive parent. A missing panel also reads as hidden.
void WarSideNationList::ReadShown()
{
    shown = VantoEngine::IsAlive(panel) && panel->get_activeInHierarchy();
}

SCRIPTRT_CLASS(WarSideNationRow, "Game.dll", "Game", "WarSideNationRow", NationComponent)
{
    c.AddField("label", &WarSideNationRow::label);
    c.AddField("opposingMark", &WarSideNationRow::opposingMark);
}

// Only the scene references are registered; views, side and the shown flag are not.
SCRIPTRT_CLASS(WarSideNationList, "Game.dll", "Game", "WarSideNationList", VantoEngine::NovaBehaviour)
{
    using Self = WarSideNationList;
    c.AddField("grid", &Self::grid);
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("panel", &Self::panel);
    c.AddField("tweener", &Self::tweener);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
