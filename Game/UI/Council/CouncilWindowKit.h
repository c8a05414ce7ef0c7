#pragma once

// The council window on the widget kit: its sections (members, votes under way, resolutions in force)
// shown as it opens, its progress bar back at its start once shown with its content up. No screen of the
// game opens it yet; the information popups of its rows close it and open it again. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace WidgetKit
{
class KitScrollBar;
} // namespace WidgetKit

namespace Game
{
class CouncilSection;

class CouncilWindowKit : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CouncilWindowKit)
public:
    // Scene data.
    WidgetKit::KitScrollBar* progressBar = nullptr;
    VantoEngine::GameObject* contentRoot = nullptr;
    scriptrt::List<CouncilSection*>* sections = nullptr;

    // Shown with the window's own close callback (none).
    void Open();
    void RefreshContent() override;
    void OnShown();
};
} // namespace Game
