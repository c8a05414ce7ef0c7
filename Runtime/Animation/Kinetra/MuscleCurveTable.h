#pragma once

#include <cstdint>

namespace kinetra
{
// The 155 fixed curves through which a clip drives a human rig, in slot order: the motion and root
// transforms (0-13), the four goals (14-41), the 52 body muscles (42-93), the fingers of the left and the
// right hand (94-133) and the seven translation degrees of freedom (134-154). A curve is known by the CRC-32
// of its attribute name.
constexpr int kFirstHumanRigMuscleSlot = 14;

// Fills the table once; later calls do nothing. Main thread, at start-up or before the first lookup.
void BuildMuscleCurveTable();
// The slot whose name has that identifier, or -1. Builds the table when nothing has.
int32_t FindMuscleCurveSlot(uint32_t identifier);
// The name of a slot ("" outside 0-154).
const char* GetMuscleCurveName(int32_t slot);
} // namespace kinetra
