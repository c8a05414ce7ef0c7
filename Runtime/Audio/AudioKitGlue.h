#pragma once

#include "Shims/AudioKit/Result.h"

namespace audiokit
{
class System;
}

// The kit's memory goes through the engine allocator under the audio kit's labels; installed once,
// before the first system is made.
void InstallAudioKitMemory();
// The label a kit memory type is counted under: stream file and decode blocks, sample data and DSP
// buffers each have their own; everything else is the kit's general label.
int AudioKitMemoryLabel(unsigned kitMemoryType);
// Sounds the kit opens by path are read through the engine's file system.
audiokit::Result InstallAudioKitFileSystem(audiokit::System& system);
