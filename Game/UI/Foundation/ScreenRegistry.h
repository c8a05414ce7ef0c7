#pragma once

// The scene's registry of general screens that the model and other windows reach without holding them:
// the last one awake is the instance. On waking it registers the tutorial and
// province release windows under it.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ProvinceReleaseWindow;
class TutorialWindow;

class ScreenRegistry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScreenRegistry)
public:
    static ScreenRegistry* GetInstance();

    void Awake();
    // The tutorial window follows the session's manager even while it is hidden.
    void Update();
    void OnDestroy();

    TutorialWindow* GetTutorialWindow() const { return tutorialWindow; }
    void SetTutorialWindow(TutorialWindow* window) { tutorialWindow = window; }

    ProvinceReleaseWindow* GetProvinceReleaseWindow() const { return provinceReleaseWindow; }
    void SetProvinceReleaseWindow(ProvinceReleaseWindow* window) { provinceReleaseWindow = window; }

    TutorialWindow* tutorialWindow = nullptr;
    ProvinceReleaseWindow* provinceReleaseWindow = nullptr;

private:
    static ScreenRegistry* s_Instance;
};
} // namespace Game
