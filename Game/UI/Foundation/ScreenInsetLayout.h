#pragma once

// Insets a full-screen interface rectangle on a screen 2436 pixels wide, whose rounded corners and
// bottom bar would cover its edges: narrower by the left and right insets, lower by the bottom one, and
// moved by their position changes. With touch input it applies itself at start; Restore gives back the
// size and position it woke with. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class ScreenInsetLayout : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScreenInsetLayout)
public:
    static constexpr int32_t kInsetScreenWidth = 2436;

    // State taken at waking.
    VantoEngine::Vector2 wakeSize;
    VantoEngine::Vector2 wakePosition;
    // Scene data: each a (size change, position change) pair.
    VantoEngine::Vector2 leftInset{-44.0f, 22.0f};
    VantoEngine::Vector2 bottomInset{-24.0f, 12.0f};
    VantoEngine::Vector2 rightInset{-44.0f, -22.0f};
    VantoEngine::RectTransform* rect = nullptr;
    bool applied = false; // the insets stand

    void Awake();
    void Start();
    // Only on an inset screen.
    void Apply();
    void Restore();
    // The default insets.
    void Reset();
    static bool IsInsetScreen();
    VantoEngine::RectTransform* GetRect() const { return rect; }
    void SetRect(VantoEngine::RectTransform* value) { rect = value; }
};
} // namespace Game
