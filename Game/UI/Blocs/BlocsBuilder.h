#pragma once

// The bloc screens: the bloc proposal dialog behind the nation ring's bloc button, the bloc window with its
// policies and members, the join dialog over a new member at war with the player, and the picker of the
// nations a bloc leader invites on the map; the integration window, and the HUD's buttons that open the
// bloc window and the integration window.

#include <vector>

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
    // The window in which the player renames its bloc (BlocRenameBuilder.cpp).
    static void BuildBlocRenameWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildBlocInvitePicker(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildIntegrationWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The player's bloc badge on the HUD with its sleeping member flag (BlocBadgeBuilder.cpp).
    static void BuildBlocBadge(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    // The HUD's buttons of the bloc window and the integration window.
    static void BuildBlocButtons(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                 std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
