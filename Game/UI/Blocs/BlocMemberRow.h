#pragma once

// One member of the shown bloc in the bloc window (the leader has none): its flag and name, and in the
// debug view its relation with the leader and its status toward the leader's integration project. A
// tap on the flag looks at its capital; its details button opens its integration entry. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Bloc;

class BlocMemberRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocMemberRow)
public:
    // The item entry its details button opens toward the member.
    static constexpr int32_t kDetailsItemKind = 32;

    // Scene data.
    VantoEngine::UI::Image* flag = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* relationLabel = nullptr;
    VantoEngine::GameObject* relationArea = nullptr;
    VantoEngine::GameObject* statusObject = nullptr;
    VantoEngine::UI::Image* candidateFill = nullptr;
    VantoEngine::UI::Text* valueLabel = nullptr;
    // State.
    Bloc* bloc = nullptr;
    Nation* nation = nullptr;

    // The nation and its bloc stored, its name and flag shown; its relation with the leader only in the
    // debug view.
    void Set(Nation* member, Nation* leader, bool debugView);
    // The debug view's status: with a score of at least 1, the member the leader's integration project
    // aims at shows that project's progress and every other member the days it has left; without a
    // project the status mark shows.
    void RefreshDebugStatus(bool debugView);
    void OnClickFocus();
    void OnClickDetails();

    Nation* GetMember() const { return nation; }
};
} // namespace Game
