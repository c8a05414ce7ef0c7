#pragma once

#include "Shims/PhysicsKit/Filtering.h"

// Which pairs of shapes the scene handles and how, from the shapes' simulation filter data: word 0
// holds the layer (bits 0-7) and the pair flags the collider asks for (bits 8-23), word 2 the body kind,
// the continuous-detection bits and, as bit 4, that the shape's collisions are switched off. Suppressed
// are pairs with a switched-off shape and pairs whose layers the physics manager's matrix keeps apart.
// The matrix is consulted with the first shape's layer word and the second shape's bit only, so a matrix
// that is not symmetric gives answers that depend on the pair's order. Called on the simulation's threads.
physkit::FilterFlags PhysicsFilterShader(physkit::FilterObjectAttributes attributes0, physkit::FilterData filterData0,
                                         physkit::FilterObjectAttributes attributes1, physkit::FilterData filterData1,
                                         physkit::PairFlags& pairFlags, const void* constantBlock,
                                         uint32_t constantBlockSize);
