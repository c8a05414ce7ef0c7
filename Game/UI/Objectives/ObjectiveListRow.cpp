/*
 * Ties a row's button to the objective manager and the owning window. Awake has to find the button
 * first, since OnEnable starts no refresh without it.
 */
#include "Game/UI/Objectives/ObjectiveListRow.h"

#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
void ObjectiveListRow::Awake()
{
    animatedPart = GetComponent<VantoEngine::UI::Button>();
    // The session's font for the row's mesh texts; its canvas texts keep the theme's font.
    NationComponent::ApplySessionFont(get_transform(), true);
}

void ObjectiveListRow::OnEnable()
{
    // A row enabled under a hidden parent is not active in the hierarchy, so it starts no
    // coroutine and is not counted.
    if (!VantoEngine::IsAlive(animatedPart) || !get_gameObject()->get_activeInHierarchy())
        return;
    ++refreshCount;
    StartCoroutine(RefreshPart());
}

scriptrt::Enumerator ObjectiveListRow::RefreshPart()
{
    animatedPart->set_enabled(false);
    co_yield nullptr;
    // Checked again because the button may have been destroyed during the frame in between.
    if (VantoEngine::IsAlive(animatedPart))
        animatedPart->set_enabled(true);
}

void ObjectiveListRow::OnClick()
{
    // The manager is asked before the refresh, so the window is redrawn from whatever the confirm
    // has already changed.
    if (!ScreenText::IsNullOrEmpty(objectiveKey))
        if (ObjectiveManager* manager = ObjectiveManager::GetCurrent())
            manager->ConfirmObjective(objectiveKey);
    if (VantoEngine::IsAlive(listPanel))
        listPanel->Refresh();
}

SCRIPTRT_CLASS(ObjectiveListRow, "Game.dll", "Game", "ObjectiveListRow", VantoEngine::NovaBehaviour)
{
    c.AddField("listPanel", &ObjectiveListRow::listPanel);
    c.AddMethod<&ObjectiveListRow::Awake>("Awake");
    c.AddMethod<&ObjectiveListRow::OnEnable>("OnEnable");
    c.AddMethod<&ObjectiveListRow::OnClick>("OnClick");
}
} // namespace Game
