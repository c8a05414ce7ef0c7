#pragma once

// The programs window: every program of the content pack as a list item (its name and description,
// icon, progress, its task or the wait until the next one, one action button that stops an active
// program or reactivates a stopped one at its price), kept in a fixed order (active programs, earliest
// activation first, then stopped ones, soonest available first, then locked ones) and rebuilt whenever
// the pack reports a change. The category window's Programs page opens it. Every button is one call on
// the pack or the task manager; stopping and reactivating are asked first (popup kinds 52 and 53).
// Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class Object;
class RectTransform;
class Sprite;
namespace UI
{
class Button;
class Graphic;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class ContentChangedHandler;
class EffectIconRow;
class NationalProgram;
class ProgramList;
class TaskView;

// The action button's no-argument action.
class ProgramAction final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(ProgramAction)
};

class ProgramTitle : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProgramTitle)
public:
    // Scene data.
    VantoEngine::UI::Text* label = nullptr;
    VantoEngine::UI::Image* firstImage = nullptr;
    VantoEngine::UI::Image* secondImage = nullptr;
    VantoEngine::Sprite* activeFirstSprite = nullptr;
    VantoEngine::Sprite* otherFirstSprite = nullptr;
    VantoEngine::Sprite* activeSecondSprite = nullptr;
    VantoEngine::Sprite* otherSecondSprite = nullptr;

    void SetStyle(bool active);
};

class ProgramActionButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProgramActionButton)
public:
    // Scene data.
    scriptrt::String* tooltipKey = nullptr;
    VantoEngine::UI::Text* countdownLabel = nullptr;
    // Names what the button does now: the text of its tooltip's key.
    VantoEngine::UI::Text* captionLabel = nullptr;
    scriptrt::String* stopKey = nullptr;
    scriptrt::String* reactivateKey = nullptr;
    // State.
    bool enabled = true;
    VantoEngine::UI::Button* button = nullptr;
    ProgramAction* action = nullptr;
    NationalProgram* program = nullptr;

    void SetUp() override;
    void SetAction(ProgramAction* value, bool useStopKey);
    // Usable from the day on (d = day - today at most 0); before it grey with the days still to wait.
    void SetCountdown(int32_t availableDay);
    void UpdateColor();
    // Usable only while the player has the program's cost.
    void UpdateAffordability();
    bool FillTooltip() override;
    void OnClick();
    bool IsEnabled() const { return enabled; }
    // The player's primary-module points (0 without a player).
    static int32_t PlayerPoints();
};

class ProgramListItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProgramListItem)
public:
    // Scene data.
    Packages::TextMesh::MeshText* description = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::GameObject* lockedBlock = nullptr;
    VantoEngine::Component* buttonBlock = nullptr;
    VantoEngine::GameObject* stoppedBlock = nullptr;
    VantoEngine::UI::Image* progressFill = nullptr;
    Packages::TextMesh::MeshText* progressLabel = nullptr;
    EffectIconRow* effectIcons = nullptr;
    ProgramTitle* title = nullptr;
    ProgramActionButton* actionButton = nullptr;
    VantoEngine::UI::Image* stateImage = nullptr;
    VantoEngine::Sprite* activeSprite = nullptr;
    VantoEngine::Sprite* stoppedSprite = nullptr;
    TaskView* task = nullptr;
    VantoEngine::UI::Graphic* background = nullptr;
    float lockedAlpha = 0.5f;
    float unlockedAlpha = 1.0f;
    float lockedHeight = 150.0f;
    float itemHeight = 300.0f;
    VantoEngine::Object* extraReference = nullptr;
    // State.
    NationalProgram* item = nullptr;

    VantoEngine::Object* GetExtraReference() const { return extraReference; }
    void SetExtraReference(VantoEngine::Object* value) { extraReference = value; }
    void SetItem(NationalProgram* program);
    NationalProgram* GetItem() const { return item; }
    NationalProgram* RefreshItem();
    void Refresh() override { (void)RefreshItem(); }
    void UpdateBlocks();
    void ConfirmStop();
    void ConfirmReactivate();
    void Stop();
    void PayAndReactivate();
    void DropTask();
    // The item's height in the list: locked programs are shorter.
    float HeightFor(const NationalProgram* program) const;
};

class ProgramList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProgramList)
public:
    // Scene data.
    VantoEngine::RectTransform* content = nullptr;
    ProgramListItem* itemPrefab = nullptr;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;
    // State.
    bool initialised = false;
    scriptrt::List<NationalProgram*>* programs = nullptr;
    scriptrt::List<ProgramListItem*>* itemViews = nullptr;
    ContentChangedHandler* changedHandler = nullptr;
    // Rebuilds counted (what a test reads of the pack's changed event).
    int32_t refreshCount = 0;

    void Init();
    void AddItem(NationalProgram* program);
    void Refresh();
    void OnDestroy();
    // Content's height: the paddings, each item's height, the spacing between neighbours.
    void UpdateContentHeight();
    // (0, -h, 0), h the heights of the item views before the index (at most as many as there are).
    VantoEngine::Vector3 GetItemOffset(int32_t index) const;
    // For an ascending sort that is then reversed.
    static int32_t Compare(const NationalProgram* a, const NationalProgram* b);
};

class ProgramsWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProgramsWindow)
public:
    // Scene data.
    ProgramList* list = nullptr;

    void PrepareWake() override;
    void RegisterWithPanelManager() override;
    void OnStart() override;
    void RefreshList();
    // Only while the window is up: its list stays awake beside the hidden root.
    void RefreshListIfActive();
    // The popup window first when it is up, then the window.
    void Hide() override;

    static void OpenWindow();
    static ProgramsWindow* Registered();
};

// The category window's Programs page button: opens the programs window.
class ProgramsButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(ProgramsButton)
public:
    void OnClick();
};
} // namespace Game
