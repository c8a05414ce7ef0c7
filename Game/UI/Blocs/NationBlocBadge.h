#pragma once

// The bloc of a nation beside it: the bloc's name, the nation's role in it (leader only of a bloc of
// more than one member), a marker on the player's own badge while the player leads, one flag per member
// in the bloc's order (made as needed, never destroyed: a shrunk bloc's extra flags sleep), and a button
// that opens the bloc rename window. Without a bloc only the no-bloc object shows.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class GameObject;
class Transform;
} // namespace VantoEngine

namespace Game
{
class NationFlagButton;

class NationBlocBadge : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationBlocBadge)
public:
    static constexpr const char* kDefaultMemberRoleKey = "bloc.badge.member";
    static constexpr const char* kDefaultLeaderRoleKey = "bloc.badge.leader";

    // Scene data.
    scriptrt::String* memberRoleKey = nullptr;
    scriptrt::String* leaderRoleKey = nullptr;
    VantoEngine::GameObject* noBlocObject = nullptr;
    VantoEngine::UI::Text* roleLabel = nullptr;
    VantoEngine::GameObject* playerLeaderMarker = nullptr;
    VantoEngine::Transform* memberIconParent = nullptr;
    NationFlagButton* memberIconPrefab = nullptr;
    // State.
    scriptrt::String* memberRoleText = nullptr;
    scriptrt::String* leaderRoleText = nullptr;
    scriptrt::List<NationFlagButton*>* memberIcons = nullptr;

    void Construct();
    void SetUp() override;
    void Update();
    // Button: the bloc rename window, when the shown nation has a bloc.
    void OnClickRename();

private:
    void ShowMembers(const class Bloc& bloc);
};
} // namespace Game
