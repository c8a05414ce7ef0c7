#pragma once

// The council window's members: the day of the next election, the number of seats, and one flag label
// per member (the labels made as the council grows, surplus ones hidden). Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationFlagLabel;

class CouncilMembersPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(CouncilMembersPanel)
public:
    static constexpr const char* kElectionKey = "council.members.election";
    static constexpr const char* kSeatsKey = "council.members.seats";

    // Scene data.
    VantoEngine::GameObject* flagParent = nullptr;
    NationFlagLabel* flagPrefab = nullptr;
    VantoEngine::UI::Text* electionLabel = nullptr;
    VantoEngine::UI::Text* seatsLabel = nullptr;
    // State.
    scriptrt::String* electionText = nullptr;
    scriptrt::String* seatsText = nullptr;
    GameList<NationFlagLabel*> flags;

    void Refresh() override;
};
} // namespace Game
