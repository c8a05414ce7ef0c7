#pragma once

// The bloc screens: the bloc proposal dialog behind the nation ring's bloc button, the bloc window with its
// policies and members, the join dialog over a new member at war with the player, and the picker of the
// nations a bloc leader invites on the map.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class BlocsBuilder
{
public:
    static void BuildBlocProposalWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildBlocWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildBlocJoinDialog(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildBlocInvitePicker(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
