#pragma once

// The director's nine frame hooks in their player-loop slots, each under the condition its place in the
// frame asks for (the world playing, or a rendered frame inside the device's frame).
void InstallDirectorLoopSlots();
