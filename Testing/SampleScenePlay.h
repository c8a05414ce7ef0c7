#pragma once

#include <memory>
#include <string>

class GfxDeviceGLES;

// A bundle played in this process by the player's own headless shell, started as the player program starts it,
// for a benchmark to time frames and a probe to count what a frame asks of GL. The engine starts once per process:
// one play per process.
class SampleScenePlay
{
public:
    SampleScenePlay();
    ~SampleScenePlay();
    SampleScenePlay(const SampleScenePlay&) = delete;
    SampleScenePlay& operator=(const SampleScenePlay&) = delete;

    // Launches the bundle on a headless screen of the size; the graphics device is made, and the first frame run, by
    // the first pass of the run loop after.
    void Launch(const std::string& bundle, int width, int height);
    // Launch, then `frames` frames; false when they did not run.
    bool Start(const std::string& bundle, int width, int height, int frames);
    // One pass of the run loop; whether it ran a frame.
    bool Step();
    // Passes until one runs a frame; false when none does.
    bool RunFrame();
    // The OpenGL ES device the frames are drawn with.
    GfxDeviceGLES& Device() const;
    // The engine's shutdown, as the platform asks for it.
    void Stop();

private:
    struct Shell;
    std::unique_ptr<Shell> m_Shell;
};
