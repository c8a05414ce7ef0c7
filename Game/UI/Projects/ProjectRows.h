#pragma once

// The project window's rows: a numbered row of action icons (one per requirement group) and, on the
// completed page, a participant's row with its build count, share, name and flag; a tap on it moves
// the map to the nation's capital.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionEffectRow;
class Nation;
class ProjectProgress;

class ProjectRowBase : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProjectRowBase)
public:
    static constexpr const char* kTextPrefix = "#";

    // Scene data.
    VantoEngine::UI::Text* rowText = nullptr;
    VantoEngine::Transform* iconParent = nullptr;
    // State.
    int32_t index = 0;
    scriptrt::List<ActionEffectRow*>* icons = nullptr;

    void Awake();
    void SetIndex(int32_t value);
};

class ProjectStageRow : public ProjectRowBase
{
    SCRIPTRT_MANAGED_CLASS(ProjectStageRow)
public:
    static constexpr const char* kPercentPrefix = "";

    // Scene data.
    VantoEngine::UI::Text* countText = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* percentText = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    // State.
    Nation* nation = nullptr;

    void Show(ProjectProgress* record);
    // The row's button: the map selects the nation's capital and moves there.
    void OnClick();
};
} // namespace Game
