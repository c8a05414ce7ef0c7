#pragma once

#include <cstdint>

// The pointer of a touch screen: once per frame, after the touch table's snapshot, the touches
// press "mouse 0".."mouse 2" by their count, move the pointer to their average position and queue
// the immediate-mode GUI's pointer events for the display.
void SimulateMouseWithTouches(int32_t display);
// Forgets the previous frame's touch count, average position and button states.
void ResetTouchMouseSimulation();
