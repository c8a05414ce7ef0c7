#pragma once

#include <utility>
#include <vector>

#include "Tools/Serialize/AnimatorControllerWriter.h"

// A described state playing one clip, or blending several in one dimension by `parameter` at `thresholds`.
inline AnimatorStateDescription DescribedAnimatorState(const char* name, std::vector<uint32_t> clips,
                                                       std::vector<float> thresholds = {}, const char* parameter = "")
{
    AnimatorStateDescription state;
    state.name = name;
    state.clips = std::move(clips);
    state.thresholds = std::move(thresholds);
    state.blendParameter = parameter;
    return state;
}
