#pragma once

#include <cstdint>

class ActiveLights;
class RenderNodeQueue;
struct PerObjectLightLists;

// Where each render path draws a node forward: every node under the vertex-lit and forward paths; under the
// deferred paths only nodes with a material above queue 2500 or whose shader has no pass for the path.
// `lightmapProbes` and `singleProbeData`: whether the lightmap settings hold light-probe data and single-probe
// data; a lightmapped node lit by probes then still takes every light.
struct ForwardLightListInput
{
    int32_t renderingPath = 1;
    bool lightmapProbes = false;
    bool singleProbeData = false;
};

// Starts the job that fills `out` with each visible node's lights, heaviest first. Does nothing (and leaves
// `out` empty) without nodes or lights. `queue` and `lights` must stay unchanged until out.fence completes.
void ScheduleForwardLightLists(const ForwardLightListInput& input, const RenderNodeQueue& queue,
                               const ActiveLights& lights, PerObjectLightLists& out);
