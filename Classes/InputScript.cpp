/*
 * Turns a text script into steps and plays them into the running player as SDL input events, a
 * slice per frame. Load reads the file and has Parse fill the step list; Start installs a log
 * observer and takes the sink; Advance then runs between frames, sending events through that sink
 * until it returns false, and Stop puts the old observer back. Points are worked out in screen
 * units counted from the bottom and flipped to SDL's top-down y just as an event is built. The
 * last day seen, the previous observer and the held events are file-level statics, so they are
 * shared by all scripts in the process. The first failure is kept with its step and ends the run.
 */
#include "Classes/InputScript.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "Classes/WindowInput.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Player/Screenshot.h"

namespace
{
// Written by the log observer and read by wait-day steps. The number stands alone and publishes no
// other data, so relaxed ordering is enough; being atomic allows the write to come from whichever
// thread logs.
std::atomic<int32_t> s_InputScriptLastDay{-1};
// Whoever was watching the log before Start. InputScriptObserve passes the lines on to it, and
// Stop reinstates it.
LogObserver s_InputScriptPreviousObserver = nullptr;
// Events in sending order, filled by HoldForHook and emptied by DeliverHeld. There is no lock,
// which is one reason both belong on the main thread.
std::vector<SDL_Event> s_InputScriptHeld;

// The game's day line: "day D hash H".
void InputScriptObserve(const char* text, int errorNum, const char* file, int line, int mode, int instanceID,
                        int identifier, int64_t extra)
{
    int day = 0;
    char hash[32];
    // Both fields must match, and from the start of the text: "day 5 hash ab12" stores 5, while
    // "day 5" alone is ignored. The hash itself is dropped; it is read only to recognise the line,
    // and the width of 31 leaves room for the terminator in its 32 bytes.
    if (text != nullptr && std::sscanf(text, "day %d hash %31s", &day, hash) == 2)
        s_InputScriptLastDay.store(day, std::memory_order_relaxed);
    // Every line is forwarded, day line or not, so that watching for days does not silence the
    // earlier observer.
    if (s_InputScriptPreviousObserver != nullptr)
        s_InputScriptPreviousObserver(text, errorNum, file, line, mode, instanceID, identifier, extra);
}

// Accepts a word only if the whole of it is a decimal number within low and high, both included.
// The value is written even on failure, so callers must go by the result.
bool InputScriptNumber(const std::string& word, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. An empty word would leave end on the terminator and pass as 0, hence its own test.
    return !word.empty() && *end == '\0' && errno != ERANGE && value >= low && value <= high;
}

// Caps every frame count a step can give, which lets Parse narrow an accepted long to int32_t
// without loss.
constexpr long kInputScriptMaximumFrames = 10000000;
// A wheel step turns at most this many notches either way, and at least one.
constexpr long kInputScriptMaximumNotches = 1000;
// Far beyond any screen, and well inside an int: a drag is at most this many points either way.
constexpr float kInputScriptMaximumPoints = 1000000.0f;

// strtof also reads "nan" and "inf", which no event can carry.
bool InputScriptFloat(const std::string& word, float& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value) &&
           std::fabs(value) <= kInputScriptMaximumPoints;
}

// A point far off screen (an object behind the camera's edge, a long drag) stays a point off screen
// instead of an int the conversion cannot hold.
int InputScriptPixel(float value)
{
    // NaN passes through a clamp unchanged, and converting it to int is undefined, so it has to be
    // caught first.
    if (!std::isfinite(value))
        return 0;
    // Twice the longest drag, so a drag of full length that starts on the screen still ends inside
    // the limit and keeps its true end point.
    const float limit = 2.0f * kInputScriptMaximumPoints;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// The object at the path when it is active in its hierarchy: the path lookup tests only the top of the
// path, and an object under a hidden window is not shown.
Transform* InputScriptShownObject(const std::string& path)
{
    Transform* transform = FindGameObjectByPath(path.c_str());
    // Taps, drags and wait-shown share this test, so a path that satisfies a wait-shown is also
    // found by a tap that follows it in the same Advance call.
    return transform != nullptr && transform->GetGameObject().IsActive() ? transform : nullptr;
}

// The camera a person sees the object through: the main camera, else the screen's camera drawn last
// that draws the object's layer (a scene need not tag its camera).
Camera* InputScriptCamera(const GameObject& object)
{
    // The main camera wins without a look at its culling mask; the layer test applies only to the
    // fallback below.
    if (auto* main = FindMainCamera())
        return static_cast<Camera*>(main);
    const RenderManager* renderManager = GetRenderManagerPtr();
    if (renderManager == nullptr)
        return nullptr;
    const RenderManager::CameraList& cameras = renderManager->GetOnscreenCameras();
    // Walks from the back because the camera drawn last lies on top. The decrement inside the test
    // lets an unsigned index stop after 0 and skips an empty list.
    for (size_t i = cameras.size(); i-- > 0;)
    {
        Object* found = InstanceIDToObjectThreadSafe(cameras[i], false);
        if (found == nullptr || !found->IsDerivedFrom(&TypeOf::Camera))
            continue;
        auto* camera = static_cast<Camera*>(found);
        // Each layer is one bit of the mask: an object on layer 5 needs bit value 32 set.
        if ((camera->GetCullingMask() & (1u << object.GetLayer())) != 0)
            return camera;
    }
    return nullptr;
}

// Why a point the script would tap lies off the screen (a person cannot tap there: a map view whose twin
// beyond the seam is the one shown is named by the twin's path); empty when it is on the screen.
std::string InputScriptOffScreen(const std::string& path, float x, float y)
{
    // With no screen manager there is no size to test against, so the point is let through.
    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return {};
    const auto width = static_cast<float>(screen->GetWidth());
    const auto height = static_cast<float>(screen->GetHeight());
    // The far edges are excluded: on a screen 1920 wide, x = 1919.5 is on it and x = 1920 is off.
    if (x >= 0.0f && x < width && y >= 0.0f && y < height)
        return {};
    std::ostringstream why;
    why << path << " lies off the screen, at (" << std::lround(x) << ", " << std::lround(y) << ") of " << width << "x"
        << height;
    return why.str();
}
} // namespace

// Appends to steps without clearing them, and stops at the first bad line with the steps before it
// already added. A text with no steps succeeds. Each branch tests the name and the argument count
// together, so a wrong count matches nothing, leaves ok false and is reported like an unknown
// name.
bool InputScript::Parse(const std::string& text, std::vector<Step>& steps, std::string& error)
{
    std::istringstream lines(text);
    std::string lineText;
    int line = 0;
    while (std::getline(lines, lineText))
    {
        // Counted before blank and comment lines are skipped, so the number in an error or failure
        // agrees with a text editor.
        ++line;
        if (!lineText.empty() && lineText.back() == '\r')
            lineText.pop_back();
        // A word in double quotes holds its spaces: game objects may be named with them ("View p18").
        std::istringstream words(lineText);
        std::vector<std::string> word;
        for (std::string each; words >> std::quoted(each);)
            word.push_back(each);
        if (word.empty() || word[0][0] == '#')
            continue;
        // An unclosed quote would swallow the rest of the line into one word.
        const bool quotesClosed = std::count(lineText.begin(), lineText.end(), '"') % 2 == 0;
        Step step;
        step.line = line;
        step.text = lineText;
        const std::string& name = word[0];
        const size_t arguments = word.size() - 1;
        long number = 0;
        long frames = 0;
        bool ok = false;
        if ((name == "tap" || name == "tap-right") && arguments == 1)
        {
            step.kind = Kind::Tap;
            step.argument = word[1];
            step.button = name == "tap" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
            ok = true;
        }
        else if (name == "double-tap" && arguments == 1)
        {
            step.kind = Kind::DoubleTap;
            step.argument = word[1];
            step.button = SDL_BUTTON_LEFT;
            ok = true;
        }
        else if (name == "drag" && arguments == 4)
        {
            step.kind = Kind::Drag;
            step.button = SDL_BUTTON_LEFT;
            step.argument = word[1];
            // At least one frame is required, because Advance divides by this count to place each
            // motion. The tests stop at the first bad word, and a step that fails them is
            // discarded with whatever was stored in it.
            ok = InputScriptFloat(word[2], step.dx) && InputScriptFloat(word[3], step.dy) &&
                 InputScriptNumber(word[4], 1, kInputScriptMaximumFrames, frames);
            step.frames = static_cast<int32_t>(frames);
        }
        else if (name == "key" && arguments == 1)
        {
            step.kind = Kind::Key;
            step.argument = word[1];
            step.key = SDL_GetKeyFromName(word[1].c_str());
            // The name is checked here, so a misspelt key is refused at load rather than in the
            // middle of a run.
            ok = step.key != SDLK_UNKNOWN;
        }
        else if (name == "wheel" && arguments == 1)
        {
            step.kind = Kind::Wheel;
            // Zero lies within the range but turns nothing, so it is refused separately.
            ok = InputScriptNumber(word[1], -kInputScriptMaximumNotches, kInputScriptMaximumNotches, number) &&
                 number != 0;
            step.count = static_cast<int32_t>(number);
        }
        else if (name == "wait-frames" && arguments == 1)
        {
            step.kind = Kind::WaitFrames;
            ok = InputScriptNumber(word[1], 0, kInputScriptMaximumFrames, number);
            step.count = static_cast<int32_t>(number);
        }
        else if (name == "wait-shown" && arguments == 2)
        {
            step.kind = Kind::WaitShown;
            step.argument = word[1];
            ok = InputScriptNumber(word[2], 0, kInputScriptMaximumFrames, frames);
            step.frames = static_cast<int32_t>(frames);
        }
        else if (name == "wait-day" && arguments == 2)
        {
            step.kind = Kind::WaitDay;
            ok = InputScriptNumber(word[1], 0, INT32_MAX, number) &&
                 InputScriptNumber(word[2], 0, kInputScriptMaximumFrames, frames);
            step.count = static_cast<int32_t>(number);
            step.frames = static_cast<int32_t>(frames);
        }
        else if (name == "screenshot" && arguments == 1)
        {
            step.kind = Kind::Screenshot;
            step.argument = word[1];
            ok = true;
        }
        if (!ok || !quotesClosed)
        {
            error = "line " + std::to_string(line) + ": \"" + lineText + "\" is not a step";
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

// Replaces the script's steps with those of the file. After a false result the script may hold the
// steps before the bad line, so it should not be started.
bool InputScript::Load(const std::string& path, InputScript& script, std::string& error)
{
    // Binary mode leaves the line ends as they are in the file; Parse strips the carriage return
    // itself, so both styles read alike.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "the input script " + path + " cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    script.m_Steps.clear();
    if (!Parse(text.str(), script.m_Steps, error))
    {
        error = path + ": " + error;
        return false;
    }
    // A relative file lies beside the script, wherever the player was started from.
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    // Done once at load, so a later change of working directory does not move the pictures. For a
    // script at /runs/a.txt, "shot.png" becomes /runs/shot.png, while an absolute file is kept as
    // written.
    for (Step& step : script.m_Steps)
        if (step.kind == Kind::Screenshot && std::filesystem::path(step.argument).is_relative())
            step.argument = (folder / step.argument).string();
    return true;
}

int32_t InputScript::GetLastDay()
{
    return s_InputScriptLastDay.load(std::memory_order_relaxed);
}

// Must come before the first Advance, which calls the sink without a null test. Pair it with Stop:
// a second Start in between would save InputScriptObserve as its own predecessor, and the next log
// line would call itself without end.
void InputScript::Start(EventSink sink)
{
    m_Sink = sink;
    m_Next = 0;
    m_Phase = 0;
    s_InputScriptPreviousObserver = SetLogObserver(&InputScriptObserve);
}

// Reinstates the observer Start found, so observers installed in between have to be removed first,
// in reverse order. The last day stays readable afterwards.
void InputScript::Stop()
{
    SetLogObserver(s_InputScriptPreviousObserver);
    s_InputScriptPreviousObserver = nullptr;
}

// Does nothing when the script is done or has already failed: the first failure is the one worth
// reporting, and Fail needs a current step to name.
void InputScript::EndEarly()
{
    if (!m_Failed && m_Next < m_Steps.size())
        Fail("the player stopped before the step ended");
}

void InputScript::PushToQueue(const SDL_Event& event)
{
    // SDL_PushEvent takes a non-const pointer and stamps the time into the event, so it is given a
    // copy.
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void InputScript::HoldForHook(const SDL_Event& event)
{
    s_InputScriptHeld.push_back(event);
}

void InputScript::DeliverHeld()
{
    std::vector<SDL_Event> held;
    // Empties the shared list before any handler runs. An event held during delivery then waits
    // for the next call instead of growing the vector under the loop.
    held.swap(s_InputScriptHeld);
    for (const SDL_Event& event : held)
        HandleWindowInputEvent(event);
}

// Needs m_Next to be a valid index, since it names that step. The step number counts from 1 and
// counts steps only, so it can be lower than the line number beside it.
void InputScript::Fail(const std::string& why)
{
    const Step& step = m_Steps[m_Next];
    m_Failed = true;
    m_Failure =
        "step " + std::to_string(m_Next + 1) + " (line " + std::to_string(step.line) + ": " + step.text + "): " + why;
}

// An empty result means success, with x and y set in screen units from the bottom left; otherwise
// the text is the reason. The coordinates may be written even when the point is then refused as
// off the screen, so go by the text.
std::string InputScript::ResolvePoint(const std::string& path, float& x, float& y)
{
    Transform* transform = InputScriptShownObject(path);
    if (transform == nullptr)
        return "no active object at " + path;
    // Tested before the renderer, so a canvas object is always placed by its rectangle.
    if (transform->GetType()->IsDerivedFrom(&TypeOf::RectTransform))
    {
        // A screen-space canvas's world units are the screen's pixels, counted from the bottom left.
        auto* rect = static_cast<RectTransform*>(transform);
        const Rectf local = rect->GetRect();
        // The centre is taken in the rectangle's own space and then transformed, because the
        // object's position is its pivot, which may lie anywhere, and because scale and rotation
        // must count.
        const Vector2f centre = local.GetCenter();
        const Vector3f world = rect->GetLocalToWorldMatrix().MultiplyPoint3(Vector3f(centre.x, centre.y, 0.0f));
        x = world.x;
        y = world.y;
        return InputScriptOffScreen(path, x, y);
    }
    auto* renderer = static_cast<Renderer*>(transform->GetGameObject().QueryComponentByType(&TypeOf::Renderer));
    if (renderer == nullptr)
        return path + " has no renderer";
    Camera* camera = InputScriptCamera(transform->GetGameObject());
    if (camera == nullptr)
        return "no camera shows " + path;
    bool ok = false;
    const Vector3f screen = camera->WorldToScreenPoint(renderer->GetWorldAABB().m_Center, &ok);
    x = screen.x;
    y = screen.y;
    return ok ? InputScriptOffScreen(path, x, y) : path + " is behind the main camera";
}

// On a screen 1080 high, a point 100 up from the bottom becomes 980 down from the top.
float InputScript::WindowY(float y)
{
    // The screen's height now, not at the start: the window may have been resized since.
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetHeight()) - y : -y;
}

// Takes y from the bottom, as ResolvePoint gives it. The flip comes before the conversion to whole
// pixels, so the fraction is cut off in SDL's direction.
void InputScript::SendButton(uint8_t button, float x, float y, bool down, uint8_t clicks)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = InputScriptPixel(x);
    event.button.y = InputScriptPixel(WindowY(y));
    m_Sink(event);
}

void InputScript::SendMotion(float x, float y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // Marks the left button as held during the motion, which fits because Drag is the one step
    // that sends motion and Parse gives it the left button.
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = InputScriptPixel(x);
    event.motion.y = InputScriptPixel(WindowY(y));
    m_Sink(event);
}

void InputScript::SendKey(int32_t key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    // The key is stored both as a symbol and as the physical key that SDL's current layout maps to
    // it, so a reader of either field finds it.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    m_Sink(event);
}

void InputScript::SendWheel(int32_t notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    // Says the sign of y is to be taken as it stands, not reversed as with a flipped wheel.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    m_Sink(event);
}

// Runs at least one phase of the current step, and goes on through steps that take no frame. A
// false result can come from the very call that sent the last event, such as a final button up, so
// events held for the hook still need delivering after it.
bool InputScript::Advance()
{
    while (!m_Failed && m_Next < m_Steps.size())
    {
        const Step& step = m_Steps[m_Next];
        // How many earlier calls this step has had: 0 on its first. The field is raised at once so
        // that the early returns below need not do it.
        const int32_t phase = m_Phase++;
        bool finished = false;
        switch (step.kind)
        {
        case Kind::Tap:
            if (phase == 0)
            {
                // The point is found once, on the press, and a failure here sends nothing. The
                // release reuses the stored point, so a press that moves or hides the object still
                // gets its matching button up.
                if (const std::string why = ResolvePoint(step.argument, m_StartX, m_StartY); !why.empty())
                    return Fail(why), false;
                SendButton(step.button, m_StartX, m_StartY, true);
                return true;
            }
            SendButton(step.button, m_StartX, m_StartY, false);
            finished = true;
            break;
        case Kind::DoubleTap:
            if (phase == 0)
            {
                if (const std::string why = ResolvePoint(step.argument, m_StartX, m_StartY); !why.empty())
                    return Fail(why), false;
                SendButton(step.button, m_StartX, m_StartY, true);
                return true;
            }
            // The second click lands where the first did, whatever the first changed there; the window
            // counts it the second of a double click, as it counts a person's.
            if (phase < 3)
            {
                SendButton(step.button, m_StartX, m_StartY, phase == 2, phase == 1 ? 1 : 2);
                return true;
            }
            SendButton(step.button, m_StartX, m_StartY, false, 2);
            finished = true;
            break;
        case Kind::Drag:
            if (phase == 0)
            {
                // Only the start has to lie on the screen; the drag may end beyond its edge.
                if (const std::string why = ResolvePoint(step.argument, m_StartX, m_StartY); !why.empty())
                    return Fail(why), false;
                SendButton(step.button, m_StartX, m_StartY, true);
                return true;
            }
            if (phase <= step.frames)
            {
                // With DX 100 over 4 frames, phases 1 to 4 move to 25, 50, 75 and 100 points from
                // the start, and phase 5 releases there. Working from the start each time keeps
                // rounding errors from adding up.
                const float part = static_cast<float>(phase) / static_cast<float>(step.frames);
                SendMotion(m_StartX + step.dx * part, m_StartY + step.dy * part);
                return true;
            }
            SendButton(step.button, m_StartX + step.dx, m_StartY + step.dy, false);
            finished = true;
            break;
        case Kind::Key:
            SendKey(step.key, phase == 0);
            if (phase == 0)
                return true;
            finished = true;
            break;
        case Kind::Wheel:
            SendWheel(step.count);
            finished = true;
            break;
        case Kind::WaitFrames:
            // For a count of 3, phases 0, 1 and 2 each give up a frame; phase 3 finishes and the
            // next step begins in that same call. A count of 0 takes no frame.
            if (phase < step.count)
                return true;
            finished = true;
            break;
        case Kind::WaitShown:
        case Kind::WaitDay:
        {
            // Shown means active in the hierarchy, not on the screen, so a tap after the wait can
            // still fail on its point. The day is compared with at least, so a day line that skips
            // past the wanted day also counts.
            const bool reached = step.kind == Kind::WaitShown ? InputScriptShownObject(step.argument) != nullptr
                                                              : GetLastDay() >= step.count;
            if (reached)
            {
                finished = true;
                break;
            }
            // Checked after the condition, so a limit of 0 still gets one test. With a limit of 5
            // the condition is tested in phases 0 to 5, and the sixth miss fails the step.
            if (phase >= step.frames)
                return Fail(step.kind == Kind::WaitShown
                                ? "not shown within " + std::to_string(step.frames) + " frames"
                                : "day " + std::to_string(step.count) + " not reached within " +
                                      std::to_string(step.frames) + " frames (last day " +
                                      std::to_string(GetLastDay()) + ")"),
                       false;
            return true;
        }
        case Kind::Screenshot:
            RequestScreenshot(step.argument.c_str(), 1);
            finished = true;
            break;
        }
        if (finished)
        {
            // The reference step still names the step just finished, which is what the test below
            // relies on. Resetting the phase makes the next step begin with its own phase 0.
            ++m_Next;
            m_Phase = 0;
            // An event sent in this call takes this frame: the next step waits for the next one.
            if (step.kind == Kind::Tap || step.kind == Kind::DoubleTap || step.kind == Kind::Drag ||
                step.kind == Kind::Key || step.kind == Kind::Wheel || step.kind == Kind::Screenshot)
                return m_Next < m_Steps.size();
        }
    }
    // Reached when the last step was a wait, when the script is empty, or when a call comes after
    // the end or a failure.
    return false;
}
