#pragma once

// One policy of the bloc manager's catalogue in the bloc window: its name, icon and effects, its days
// (the duration while available, the days left while being established or cooling down, the cooldown
// while active) with a timer or an active mark and a bar of its progress, and a background that shows
// whether it is the window's selection (green), is blocked (grey: it waits while another policy is being
// established, or cools down), is in force (completed) or is free (white). A blocked policy keeps its
// last days and bar: only its background changes. A tap selects it in its window. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
class Transform;
namespace UI
{
class Graphic;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionMessageItem;
class Bloc;
class BlocProject;
class BlocWindow;

// also called BlocPolicy's row (and BlocProjectItem): a policy is a BlocProject
class BlocPolicyRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BlocPolicyRow)
public:
    // Scene data.
    VantoEngine::UI::Graphic* background = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    VantoEngine::GameObject* timerIcon = nullptr;
    VantoEngine::GameObject* activeIcon = nullptr;
    // A filled image: its fill is the policy's progress.
    VantoEngine::UI::Image* progressBar = nullptr;
    VantoEngine::Transform* effectParent = nullptr;
    ActionMessageItem* effectPrefab = nullptr;
    VantoEngine::Color selectedColour = VantoEngine::Color::get_green();
    VantoEngine::Color busyColour = VantoEngine::Color::get_grey();
    VantoEngine::Color freeColour = VantoEngine::Color::get_white();
    VantoEngine::Color completedColour = VantoEngine::Color::get_white();
    // State.
    scriptrt::List<ActionMessageItem*>* effectLines = nullptr;
    BlocProject* policy = nullptr;
    Bloc* bloc = nullptr;
    BlocWindow* window = nullptr;

    // The policy shown: its name, icon and effect lines.
    void Init(BlocProject* shown);
    // The bloc stored, the state shown, the background tinted against the policy being established (none
    // when runningRow is null), the effects filled again. Nothing without a policy.
    void Setup(Bloc* shownBloc, BlocPolicyRow* runningRow);
    // The days, marks and progress bar of an available policy (shown only while it is available).
    void RefreshState();
    void OnClick();

    BlocProject* GetPolicy() const { return policy; }
};
} // namespace Game
