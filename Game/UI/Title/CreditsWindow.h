#pragma once

// The credits: a slowly self-scrolling list of sections (the game's own, then every content pack's)
// over two background pictures that cross-fade from one to the next (the packs' pictures, then the
// window's own). Holding the pointer down stops the automatic scrolling so that the player can scroll
// by hand. Sections are made once per window and kept. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class CanvasGroup;
class Coroutine;
class Texture;
namespace UI
{
class RawImage;
class Scrollbar;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class CreditsSection;
class CreditsSectionRecord;

class CreditsWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CreditsWindow)
public:
    // Scene data.
    VantoEngine::Transform* contentParent = nullptr;
    CreditsSection* titleSectionPrefab = nullptr;
    CreditsSection* literalSectionPrefab = nullptr;
    VantoEngine::UI::Scrollbar* scrollBar = nullptr;
    float scrollSpeed = 0.1f; // list lengths per second
    float topPause = 1.0f;    // seconds
    float startDelay = 1.0f;  // seconds
    VantoEngine::UI::RawImage* pictureA = nullptr;
    VantoEngine::CanvasGroup* fadeA = nullptr;
    VantoEngine::UI::RawImage* pictureB = nullptr;
    VantoEngine::CanvasGroup* fadeB = nullptr;
    float holdTime = 1.0f; // seconds a picture stays fully shown
    scriptrt::List<VantoEngine::Texture*>* ownPictures = nullptr;
    // State.
    scriptrt::List<VantoEngine::Texture*>* pictures = nullptr;
    scriptrt::List<CreditsSection*>* sections = nullptr;
    bool scrolling = false;
    float position = 1.0f; // the scroll bar's value: 1 top, 0 bottom
    float fadeClock = 0.0f;
    int32_t pictureIndex = 0;
    bool fadeToA = true;

    void Construct();
    void OnStart() override;
    // The opening: sections made once, the picture list anew, the start routine.
    void OnShowing() override;
    void Update();
    // The title's credits button and the close button.
    void Open() { Show(); }
    void Close() { Hide(); }

    scriptrt::List<VantoEngine::Texture*>* BuildPictureList() const;
    CreditsSection* CreateSection(CreditsSection* sectionTemplate);
    void UpdateScroll(float seconds);
    void UpdateFade(float seconds);

private:
    // The running start or top-pause routine: a new one replaces it, so that a routine left from an
    // earlier opening cannot start the scrolling early.
    void RunScrollRoutine(scriptrt::Enumerator routine);
    scriptrt::Enumerator StartRoutine();
    scriptrt::Enumerator TopPauseRoutine();

    VantoEngine::Coroutine* m_ScrollRoutine = nullptr;
};
} // namespace Game
