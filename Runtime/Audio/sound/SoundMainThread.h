#pragma once

// The sound core runs on the main thread only. A call from another thread logs
// "Function <signature> may only be called from main thread!" and is fatal (through the assert
// handler, which tests replace).
void CheckSoundMainThread(const char* signature);

#define SOUND_MAIN_THREAD_CHECK() CheckSoundMainThread(__PRETTY_FUNCTION__)
