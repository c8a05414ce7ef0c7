#pragma once

// The window that dims and blocks the screen behind pausing windows, opened and closed by count so
// that several holders can keep it open at once. Drawn behind the other windows of its canvas but over
// the nation choice, which lies under them all; the registry's higher canvases draw under it while it is
// up. Silent.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ModalBackdrop : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ModalBackdrop)
public:
    static constexpr int32_t kSortOrder = 500;
    // The registry's canvases drawn over the windows' own (its second and third).
    static constexpr int32_t kHigherCanvasCount = 2;

    // State.
    int32_t openCount = 0;

    void RegisterWithPanelManager() override;
    void OnShowing() override;
    void OnHiding() override;
    void PlayOpenSound() override {}
    void PlayCloseSound() override {}

    // Hides the tooltip panel before the backdrop opens.
    virtual void BeforeOpen();
    void Open();
    // At a count of 0 or less only hides; else counts down and hides at 0.
    void Close();
    // Opens by count only for the event, nation record and war notice windows (and switches the time
    // buttons off); any other window only hides the tooltip. True when it counted.
    bool OpenForWindow(GameWindowBase* window);
    int32_t GetOpenCount() const { return openCount; }

private:
    // The registry's higher canvases under the backdrop's own canvas while it is up, back over it after.
    void SetHigherCanvasesUnder(bool under);
};
} // namespace Game
