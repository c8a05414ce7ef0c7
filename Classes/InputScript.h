#pragma once

// A script of a person's input played into the running player (from the first frame after the start-up splash,
// when the player takes input), one step a line:
//   tap PATH                      the left button down and up over the object, a frame each
//   tap-right PATH                the same with the right button
//   double-tap PATH               two left taps at the object's point, the second counted by the window as
//                                 the second click of a double click
//   drag PATH DX DY FRAMES        down over the object, moved by (DX, DY) points over FRAMES frames, up
//   key NAME                      the key (an SDL key name: "1", "Space", "F1") down, up the next frame
//   wheel N                       the mouse wheel turned N notches (positive away from the user, negative
//                                 towards) where the pointer is, in one frame
//   wait-frames N                 N frames pass
//   wait-shown PATH FRAMES        until the object is active, within FRAMES frames
//   wait-day D FRAMES             until the game's day log line has reached day D, within FRAMES frames
//   screenshot FILE               the next presented frame written as a PNG file (a relative FILE lies
//                                 beside the script)
// Blank lines and lines starting with "#" are skipped. A word in double quotes may hold spaces
// (tap "World/Map/View p18"). PATH names an active game object from the top
// ("HudCanvas/TimeBar/Fast"); the point is the centre of its rectangle (a canvas object) or of its
// renderer's bounds on the main camera (else on the
// screen's camera drawn last that draws its layer). Events go to a sink: SDL's queue in the window, the window
// input hook headless. A wait that runs out, a path that names nothing, or one whose point lies off the
// screen (a map view seen only through its twin beyond the seam: the twin's path names what is shown) fails
// the script naming the step. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

class InputScript
{
public:
    using EventSink = void (*)(const SDL_Event& event);

    enum class Kind
    {
        Tap,
        DoubleTap,
        Drag,
        Key,
        Wheel,
        WaitFrames,
        WaitShown,
        WaitDay,
        Screenshot,
    };
    struct Step
    {
        Kind kind = Kind::WaitFrames;
        int line = 0;
        std::string text;     // the line as written
        std::string argument; // path, key name or file
        float dx = 0.0f;
        float dy = 0.0f;
        int32_t count = 0; // frames, the day of wait-day, or the wheel's notches
        int32_t frames = 0;
        int32_t key = 0;
        uint8_t button = 0; // SDL's button of a tap or drag
    };

    // The file's steps; false with the line and the problem in `error`.
    static bool Parse(const std::string& text, std::vector<Step>& steps, std::string& error);
    static bool Load(const std::string& path, InputScript& script, std::string& error);

    // Begins watching the log for day lines.
    void Start(EventSink sink);
    void Stop();
    // The player ended before the script did: the step in progress fails.
    void EndEarly();
    // The sink of the window: SDL's queue, which the window reads before the frame after the next.
    static void PushToQueue(const SDL_Event& event);
    // The headless sink: held until DeliverHeld hands them to the window input hook, so that they
    // reach the engine on the frame a window's would (the window reads its queue only before its next
    // frame but one).
    static void HoldForHook(const SDL_Event& event);
    static void DeliverHeld();
    // One frame's share of the script, run between frames. False once it has ended (done or failed).
    bool Advance();
    bool IsDone() const { return m_Next >= m_Steps.size() && !m_Failed; }
    bool HasFailed() const { return m_Failed; }
    // "step N (line L: TEXT): WHY"
    const std::string& GetFailure() const { return m_Failure; }
    // The last day a day line named; -1 before one.
    static int32_t GetLastDay();

private:
    void Fail(const std::string& why);
    // The point of the object at `path`, or why there is none.
    std::string ResolvePoint(const std::string& path, float& x, float& y);
    // A screen point's y (from the bottom) as SDL counts it (from the top).
    static float WindowY(float y);
    // `clicks`: SDL's count of quick clicks in a row (2: the second of a double click).
    void SendButton(uint8_t button, float x, float y, bool down, uint8_t clicks = 1);
    void SendMotion(float x, float y);
    void SendKey(int32_t key, bool down);
    void SendWheel(int32_t notches);

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    int32_t m_Phase = 0; // frames into the current step
    float m_StartX = 0.0f;
    float m_StartY = 0.0f;
    EventSink m_Sink = nullptr;
    bool m_Failed = false;
    std::string m_Failure;
};
