/*
 * Guards the refresh of nation widgets, so that Refresh runs only while there is a live nation to
 * read. Single widgets go through RefreshIfShown, which uses their own flag. A holder goes through
 * RefreshAllBelow, which tests once with the holder's flag and then refreshes the widgets it
 * finds.
 */
#include "Game/UI/Foundation/ShownNationWidget.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool ShownNationWidget::ShowsNation(bool usePlayer)
{
    GameSession* session = GameSession::GetCurrent();
    ShownNationInfo* shown = session != nullptr ? session->GetSelectedNation() : nullptr;
    return VantoEngine::IsAlive(shown) && VantoEngine::IsAlive(shown->GetShownNation(usePlayer));
}

void ShownNationWidget::RefreshIfShown()
{
    if (get_gameObject()->get_activeInHierarchy() && ShowsNation(usePlayerNation))
        Refresh();
}

void ShownNationWidget::RefreshAllBelow(NationComponent& holder)
{
    if (!ShowsNation(holder.usePlayerNation))
        return;
    // The false leaves out widgets on inactive objects. The others are refreshed without testing
    // their own usePlayerNation.
    scriptrt::TypedArray<ShownNationWidget*>* widgets = holder.GetComponentsInChildren<ShownNationWidget>(false);
    for (size_t i = 0; i < widgets->Length(); ++i)
        (*widgets)[i]->Refresh();
}

SCRIPTRT_CLASS(ShownNationWidget, "Game.dll", "Game", "ShownNationWidget", NationComponent) {}
} // namespace Game
