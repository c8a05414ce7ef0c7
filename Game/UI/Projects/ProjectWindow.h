#pragma once

// One national project for the displayed nation. While it is open: title, subtitle, picture,
// description, the requirement groups as rows of action icons, the build row, the done count and the
// nation's share. Once completed: a pausing page over the backdrop that lists every nation that
// contributed. Rows and icons are made on demand and kept for the next project. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Image;
class Scrollbar;
class Text;
} // namespace VantoEngine::UI

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class ActionEffectRow;
class NationActionDefinition;
class NationProject;
class ProjectCostRow;
class ProjectProgress;
class ProjectRowBase;
class ProjectStageRow;

class ProjectWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProjectWindow)
public:
    static constexpr const char* kPercentPrefix = "";
    static constexpr int32_t kPercentMultiplier = 100;
    // Frames the scroll reset waits, so that the new content has been laid out.
    static constexpr int32_t kScrollResetFrames = 2;

    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Image* pictureImage = nullptr;
    VantoEngine::GameObject* pictureObject = nullptr;
    VantoEngine::UI::Text* subtitleText = nullptr;
    VantoEngine::GameObject* subtitleObject = nullptr;
    VantoEngine::GameObject* requirementParent = nullptr;
    ProjectCostRow* buildRow = nullptr;
    Packages::TextMesh::MeshText* descriptionText = nullptr;
    VantoEngine::UI::Text* doneCountText = nullptr;
    VantoEngine::UI::Text* percentText = nullptr;
    VantoEngine::GameObject* iconPrototype = nullptr; // carries an ActionEffectRow
    ProjectRowBase* requirementRowPrototype = nullptr;
    ProjectStageRow* participantRowPrototype = nullptr;
    VantoEngine::Transform* participantParent = nullptr;
    VantoEngine::UI::Text* stateText = nullptr;
    scriptrt::String* openPageKey = nullptr;
    scriptrt::String* completedPageKey = nullptr;
    VantoEngine::UI::Scrollbar* scrollbar = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* openPageObjects = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* completedPageObjects = nullptr;
    // State.
    scriptrt::List<ProjectRowBase*>* requirementRows = nullptr;
    scriptrt::List<ProjectStageRow*>* participantRows = nullptr;
    scriptrt::List<ActionEffectRow*>* icons = nullptr;
    NationProject* project = nullptr;
    ProjectProgress* progress = nullptr;
    bool completed = false;
    int32_t shownDoneCount = -1;
    bool backdropHeld = false;

    void Wake() override;
    void RegisterWithPanelManager() override;
    void OnHiding() override;
    // Called by other screens and by notification clicks.
    void ShowProject(NationProject* value);
    void Update();
    // Gives back the backdrop a completed page holds.
    static void CloseBackdrop();

private:
    void ReleaseBackdrop();
    void ShowRequirementGroups();
    void ShowParticipants();
    // The row's icons show the definitions, cloned from the prototype as needed; surplus icons hide.
    void FillIcons(ProjectRowBase& row, scriptrt::List<NationActionDefinition*>* definitions);
    scriptrt::Enumerator ResetScroll();
};
} // namespace Game
