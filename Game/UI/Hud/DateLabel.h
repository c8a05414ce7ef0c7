#pragma once

// The HUD's date: the game clock's date text on its label, set again only when the clock or its day
// changed, so that a steady frame sets no text. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class GameClock;

class DateLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(DateLabel)
public:
    // State: what the label shows.
    GameClock* shownClock = nullptr;
    int32_t shownDay = -1;

    // Engine message: the tooltip timer, then the date once a session with a clock is there.
    void Update();
    // Needs a session with its clock.
    void Refresh() override;
};
} // namespace Game
