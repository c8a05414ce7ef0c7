#pragma once

// One audio kit system for the audio fuzz targets: manual rendering into no output, made once and kept.

#include <cstdlib>

#include "Shims/AudioKit/System.h"

inline audiokit::System* AudioFuzzSystem()
{
    static audiokit::System* system = []
    {
        audiokit::System* made = nullptr;
        if (audiokit::System_Create(&made) != audiokit::kOk || made->setRenderMode(audiokit::RenderMode::kManual) ||
            made->setOutput(audiokit::kOutputNoSound) || made->setDSPBufferSize(1024, 2) ||
            made->init(8, 0, nullptr) != audiokit::kOk)
            std::abort();
        return made;
    }();
    return system;
}
