#pragma once

// What the player runtime asks of the audio module; the module implements it and publishes it
// through SetIAudio.
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPause(bool paused) = 0;
    // Stops all sound when the application quits.
    virtual void Quit() = 0;
};
