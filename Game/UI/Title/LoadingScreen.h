#pragma once

// The screen that covers the world while a scene or a scenario changes: the title screen shows it
// before it leaves, the nation choice around a scenario switch and the start of play, the game menu
// before it returns to the title. The first one survives scene loads and is the instance; a copy a
// later scene brings along gives way. With touch input its canvas takes the display settings'
// reference size. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class LoadingScreen : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LoadingScreen)
public:
    // Scene data: the covering panel, hidden until shown.
    VantoEngine::GameObject* panel = nullptr;
    // State: how often it was shown (the tests of its callers count).
    int32_t showCount = 0;

    void Awake();
    void Start();
    void OnDestroy();

    static LoadingScreen* GetInstance();

    void Show();
    void Hide();
    bool IsShown() const;
    int32_t GetShowCount() const { return showCount; }
};
} // namespace Game
