#pragma once

// Engine start-up's first step: records the calling (main) thread and sets up the
// allocator set. Runs once; later calls do nothing.
void RuntimeInitialize();

// Engine shutdown's last step: final memory maintenance, the log's handlers, then the
// main thread's memory clean-up, after which the bootstrap heap serves again.
void RuntimeCleanup();
