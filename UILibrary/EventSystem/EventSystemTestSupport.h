#pragma once

// What the event system's tests share: their assembly, a receiver of every event kind that records
// what reached it, a small pointer module over touches (press, move, drag, release), and a fixture with
// a screen, a current event system and the module beside it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/EventSystem/PointerInputModuleBase.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace eventsystemtests
{
inline constexpr const char* kEventSystemTestAssembly = "EventSystemTests.dll";

// "Object Kind", in the order the events arrived.
using EventTrace = std::vector<std::string>;
extern EventTrace s_EventTrace;
// The pointer position each pointer event carried, in the same order.
extern std::vector<VantoEngine::Vector2> s_EventPositions;

// A receiver of every kind. It raises a runtime error on `failOn` (a kind's member name), and calls
// `hook` after recording.
class EventRecorder : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventRecorder)
public:
#define VANTO_RECORDED_EVENT(Kind, Member, Data) void Member(VantoEngine::UI::Data* data);
    VANTO_EVENT_RECEIVER_KINDS(VANTO_RECORDED_EVENT)
#undef VANTO_RECORDED_EVENT

    const char* failOn = nullptr;
    void (*hook)(EventRecorder* self, VantoEngine::UI::EventDataBase* data) = nullptr;

private:
    void Record(const char* kind, VantoEngine::UI::EventDataBase* data);
};

// A pointer module over the input source's touches: a press hovers and sends pointer-down up the
// chain, a held touch hovers and drags, a release sends pointer-up to the press target and exits.
class TouchTestModule final : public VantoEngine::UI::PointerInputModuleBase
{
    SCRIPTRT_MANAGED_CLASS(TouchTestModule)
public:
    void Process() override;
    bool CursorLocked() override { return locked; }

    bool locked = false;
};

// A graphic that draws the default quad and counts the hit tests that reach it.
class CountingGraphic final : public VantoEngine::UI::Graphic
{
    SCRIPTRT_MANAGED_CLASS(CountingGraphic)
public:
    bool Raycast(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* eventCamera) override
    {
        ++hitTests;
        if (s_OnHitTest != nullptr)
            s_OnHitTest();
        return Graphic::Raycast(screenPoint, eventCamera);
    }
    int hitTests = 0;
    static inline void (*s_OnHitTest)() = nullptr; // run inside every hit test
};

// The engine's input manager with the project's default axes, the engine's for the scope: a module
// without an input override reads its keys and axes as the player does. Keys arrive as the window
// front end hands its key events to the engine; each frame is bracketed as the player loop brackets it.
class EngineInputScope
{
public:
    EngineInputScope();
    ~EngineInputScope();
    EngineInputScope(const EngineInputScope&) = delete;
    EngineInputScope& operator=(const EngineInputScope&) = delete;

    // A key of the window (an SDL key code) going down or up.
    void Key(int32_t sdlKey, bool down);
    // Before the behaviours update: the axes follow the held keys.
    void BeginFrame() { m_Input->ProcessInput(); }
    // After the frame: its downs and ups are over.
    void EndFrame() { m_Input->ClearFrameState(); }

private:
    std::unique_ptr<InputManager> m_Input;
    ::Object* m_Previous = nullptr;
    bool m_OwnsKeyNames = false;
};

// A headless screen of 800 by 600 pixels, a current event system with the touch module beside it.
class EventSystemEngineTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    EventSystemEngineTest() : UICanvasEngineTest(kEventSystemTestAssembly) {}
    void SetUp() override;
    void TearDown() override;

    EventRecorder* Recorder(const char* name, VantoEngine::GameObject* parent = nullptr);
    // An object of the size centred at the point of its canvas, with a recorder of every event.
    VantoEngine::GameObject* Placed(const char* name, VantoEngine::GameObject* parent, VantoEngine::Vector2 centre,
                                    VantoEngine::Vector2 size);
    // The same with a counting graphic.
    CountingGraphic* Drawn(const char* name, VantoEngine::GameObject* parent, VantoEngine::Vector2 centre,
                           VantoEngine::Vector2 size)
    {
        return AddBehaviour<CountingGraphic>(Placed(name, parent, centre, size));
    }
    // The frame's rebuild and the canvases' batching: graphics have meshes and draw depths.
    static void DrawCanvases();
    // A 2D collider that stands for the collider component (the engine of the tests has no 2D physics;
    // raycasters only read a hit collider's game object and whether it is alive). Kept until TearDown.
    VantoEngine::Collider2D* StandInCollider2D(VantoEngine::Component* collider);
    // The event system's frame, as the behaviours' update runs it.
    void EventFrame();

    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
    VantoEngine::UI::EventSystem* m_EventSystem = nullptr;
    TouchTestModule* m_Module = nullptr;
    std::vector<uint32_t> m_StandIns; // collector handles
};
} // namespace eventsystemtests
