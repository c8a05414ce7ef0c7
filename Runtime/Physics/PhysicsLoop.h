#pragma once

// The physics manager's three entries of the frame loop: before the fixed steps (only in frames that
// will run one), the fixed step itself and the interpolation after them. Each runs only while the world
// plays and while the global managers hold a physics manager.
void InstallPhysicsLoopSlots();
// Clears the entries that still hold the physics manager's functions.
void RemovePhysicsLoopSlots();
