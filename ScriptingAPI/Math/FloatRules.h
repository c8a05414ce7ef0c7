#pragma once

// The value types promise plain 32-bit float arithmetic in a fixed order of operations: every
// operation rounds on its own. The project builds with -ffp-contract=off (no fused multiply-add);
// a build that lets the compiler reorder or approximate float operations is refused here.

#ifdef __FAST_MATH__
#error "The scripting API's value types need exact float rounding; build without -ffast-math"
#endif
