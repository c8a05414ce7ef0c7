#pragma once

#include <cstdint>

class AwakeFromLoadQueue;

// The analytics service's scene events, reached from the scene lists: each does nothing until the
// service was made (at the first started session, which a scene load may start, or by a script). The scene manager
// registers them with its other scene callbacks.
void ReportSceneLoadedToAnalytics(int32_t sceneHandle, const AwakeFromLoadQueue& queue, int32_t mode);
void ReportSceneTimingsToAnalytics(const float* timingsMs, const char* operationName);
