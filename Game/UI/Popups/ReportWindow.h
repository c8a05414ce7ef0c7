#pragma once

// The window a report's alert opens: the report's title and its body. It stays bound to the report it
// was last shown with and fills itself again from it with the game's time while shown, so a report that
// changes is shown as it stands. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ReportWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ReportWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* bodyLabel = nullptr;
    // State.
    scriptrt::ManagedObject* report = nullptr;

    void RegisterWithPanelManager() override;
    using GameWindowBase::Show;
    // Binds the window to the report (a notification, an engine object or a plain record) and fills it;
    // showing it is the caller's.
    void Show(scriptrt::ManagedObject* shown);
    // A notification: its title's text and its body; an engine object: its name; anything else: nothing.
    void RefreshContent() override;

    scriptrt::ManagedObject* GetReport() const { return report; }
};
} // namespace Game
