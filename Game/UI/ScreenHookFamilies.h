#pragma once

// What the screen families offer the hub of screen hooks (ScreenHooks.cpp), and what their hooks share.
// Each family's <Family>ScreenHooks.cpp fills the hooks of the model that its windows answer and clears
// them again; a new screen adds its hooks there, in its own folder.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class FloatSettings;
class StoredNationEditWindow;
} // namespace Game

namespace Game::ScreenHooks
{
void InstallPopups();
void ClearPopups();
void InstallWar();
void ClearWar();
void InstallPeace();
void ClearPeace();
void InstallBlocs();
void ClearBlocs();
void InstallCouncil();
void ClearCouncil();
void InstallItems();
void ClearItems();
void InstallSaveLoad();
void ClearSaveLoad();
void InstallNation();
void ClearNation();
void InstallTutorials();
void ClearTutorials();
void InstallProvinces();
void ClearProvinces();
void InstallObjectives();
void ClearObjectives();
void InstallProjects();
void ClearProjects();
void InstallScenarioResult();
void ClearScenarioResult();
void InstallMap();
void ClearMap();

// Every message the model posts stops the clock while it is up.
constexpr bool kModelMessagesPause = true;

// A popup's action that calls the function with the target.
template <auto Function, class Target> PopupAction* Action(Target* target)
{
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), target));
}

PopupMessage* Message(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text, int32_t icon);
// A message with a second button named by the caption (none without one) that runs the action.
void MessageWithButton(PopupAction* button, scriptrt::String* title, scriptrt::String* text, scriptrt::String* caption,
                       VantoEngine::Sprite* image = nullptr);
// The running session's settings; none without a session.
FloatSettings* SessionSettings();
// The window that takes the nations a peace or a release brought back; none while it is not built.
StoredNationEditWindow* ReleasedNationsWindow();
} // namespace Game::ScreenHooks
