#pragma once

// The integration window's list of the player's leadership's candidates: one row per candidate (the
// leadership's own nation among them), ordered by score and, for equal scores, by nation name A to Z,
// then one slot button per empty slot (free or cooling down). A free slot's button opens the map picker
// over the leadership with the integration window stepping aside. The list is shown only while the
// leadership is active, listens to it while enabled and follows every change it reports. Main thread
// only.

#include "Game/Modules/BlocLeadership.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class BlocCandidateRow;
class CandidateSlot;
class GameWindowBase;
class IntegrationCandidateList;

// One empty slot: while free (and picking costs anything) the player's points against the pick cost;
// while cooling down, the days left. A tap on a free slot opens the map picker.
class IntegrationSlotButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(IntegrationSlotButton)
public:
    // Scene data.
    VantoEngine::GameObject* readyGroup = nullptr;
    VantoEngine::UI::Text* progressLabel = nullptr;
    VantoEngine::GameObject* cooldownGroup = nullptr;
    VantoEngine::UI::Text* cooldownLabel = nullptr;
    VantoEngine::Color enoughColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color shortColour{1.0f, 0.0f, 0.0f, 1.0f};
    // State.
    IntegrationCandidateList* owner = nullptr;
    CandidateSlot* slot = nullptr;

    using NationComponent::Refresh;
    void Refresh(BlocLeadership* program);
    // Nothing while the player's leadership is inactive, its points are below the pick cost or the slot
    // still cools down.
    void OnClick();
};

class IntegrationCandidateList : public VantoEngine::NovaBehaviour, public BlocLeadershipListener
{
    SCRIPTRT_MANAGED_CLASS(IntegrationCandidateList)
public:
    // Scene data.
    BlocCandidateRow* rowPrefab = nullptr;
    IntegrationSlotButton* slotButtonPrefab = nullptr;
    VantoEngine::Transform* content = nullptr;
    GameWindowBase* integrationWindow = nullptr;
    // State.
    scriptrt::List<BlocCandidateRow*>* rows = nullptr;
    scriptrt::List<IntegrationSlotButton*>* slotButtons = nullptr;
    BlocLeadership* listenedTo = nullptr;

    // Engine messages: the lists; listening to the player's leadership while enabled.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnLeadershipChanged(BlocLeadership* leadership) override { RefreshWith(leadership); }

    // Shown exactly while the player's leadership is active, and then filled from it.
    void Refresh();
    void RefreshWith(BlocLeadership* program);
    // The integration window hidden, the picker begun over the player's leadership.
    void OpenMapPicker();

    // The player nation's leadership; null without a session, a player or a module.
    static BlocLeadership* GetPlayerProgram();
    // The points a pick costs (the scoring's candidate cost; 100 without a scoring).
    static int32_t GetPickCost();

private:
    void RefreshSlotButtons(BlocLeadership& program, int32_t records);
    void SortRows();
    void Listen(BlocLeadership* program);
};
} // namespace Game
