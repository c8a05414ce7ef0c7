#pragma once

// The notice of a front the player fights on, opened by the war manager for each queued front: the
// other side's name, the front's numbers against what the player has, a deployment panel on the front,
// allocation presets applied in turn, and the two answers: accept starts the front, decline closes the
// war's front. While shown it holds the clock (a hold given back on close); the clock runs again after
// accepting unless the player paused it for a war of its own or another window holds it. Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class AllocationPreset;
class UnitDeploymentPanel;
class WarFront;

class WarNoticeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarNoticeWindow)
public:
    static constexpr VantoEngine::Color kShortageColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr VantoEngine::Color kBlockedColour{0.5f, 0.5f, 0.5f, 1.0f};

    // Scene data.
    VantoEngine::GameObject* detailsObject = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    VantoEngine::UI::Text* firstRequirementLabel = nullptr;
    VantoEngine::UI::Text* secondRequirementLabel = nullptr;
    VantoEngine::UI::Text* preparationLabel = nullptr;
    UnitDeploymentPanel* deploymentPanel = nullptr;
    VantoEngine::UI::Selectable* acceptButton = nullptr;
    VantoEngine::GameObject* acceptHint = nullptr;
    scriptrt::String* titleKey = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* presetLabel = nullptr;
    scriptrt::List<AllocationPreset*>* presets = nullptr;
    // State.
    WarFront* link = nullptr;
    bool resumeOnClose = false;
    int32_t openCount = 0;
    int32_t presetIndex = 0;

    void Wake() override;
    void RegisterWithPanelManager() override;

    void OnShowing() override;
    void OnHiding() override;

    void Open(WarFront* front);
    void ShowDetails();
    void Accept();
    void Decline();
    AllocationPreset* GetCurrentPreset() const;
    void ShowCurrentPreset();
    void ApplyCurrentPreset();
    void AdvancePreset();
    scriptrt::List<AllocationPreset*>* GetPresets() const { return presets; }
    WarFront* GetLink() const { return link; }

    // The row of the label hides for nothing required; a shortage is red when marked.
    static void ShowRequirement(VantoEngine::UI::Text* label, int32_t required, int32_t available, bool markShortage);

private:
    void HideDetails();
    void ReleaseLink();
};
} // namespace Game
