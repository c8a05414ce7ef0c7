#pragma once

// The one tip overlay of the run: it shows a random tip with the title and fades both of its groups out
// over fadeSeconds while the game is not paused. It survives scene loads; one brought in by a later scene
// destroys itself and the first keeps running. With no tips it shows none (the tip label is left as it is).

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class CanvasGroup;
class RectTransform;
namespace UI
{
class Text;
}
} // namespace VantoEngine

namespace Game
{
class TipEntry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TipEntry)
public:
    static TipEntry* New(scriptrt::String* text, float pivotX = 0.5f);

    scriptrt::String* text = nullptr;
    float pivotX = 0.5f;
};

class TipOverlay : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TipOverlay)
public:
    static constexpr const char* kDefaultTitleKey = "tips.title";

    // Scene data.
    VantoEngine::CanvasGroup* groupA = nullptr;
    VantoEngine::CanvasGroup* groupB = nullptr;
    float fadeSeconds = 2.0f;
    scriptrt::List<TipEntry*>* tips = nullptr;
    VantoEngine::UI::Text* tipLabel = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    scriptrt::String* titleKey = nullptr;
    // State.
    float timer = 0.0f;
    VantoEngine::RectTransform* tipRect = nullptr;

    static TipOverlay* GetInstance();

    void Construct();
    void Awake();
    void OnDestroy();
    void Update();
    void ResetTimer() { timer = fadeSeconds; }
    void SetTimer(float value) { timer = value; }
    void AddTips(scriptrt::List<TipEntry*>* added);
    void ShowRandomTip();
    void Show();
};
} // namespace Game
