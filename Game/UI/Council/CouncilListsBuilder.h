#pragma once

// The council window's parts: its two resolution lists with their row prefabs, and the two detail
// panels, each built at the rectangle given in the window's panel.

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
class Transform;
namespace UI
{
class Scrollbar;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActiveResolutionList;
class CouncilMembersPanel;
class InForceResolutionList;
class InForceResolutionPanel;
class ProposableResolutionList;
class ProposalPanel;
class ResolutionView;
} // namespace Game

namespace Game::Authoring
{
class CouncilListsBuilder
{
public:
    // The header line at `header`, the rows in the `height` below it.
    static ProposableResolutionList* ProposableList(VantoEngine::Transform* panel, VantoEngine::Rect header,
                                                    float height, VantoEngine::Sprite* sprite);
    static ActiveResolutionList* ActiveList(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                            VantoEngine::Sprite* sprite);
    // A scroll bar at `rect` driving the scrolling column whose content is `content`. It runs upward like the
    // game's other vertical bars: its value 0 brings the column's end into view, 1 its start.
    static VantoEngine::UI::Scrollbar* ListScrollbar(VantoEngine::GameObject* content, VantoEngine::Transform* panel,
                                                     VantoEngine::Rect rect, VantoEngine::Sprite* sprite);
    static InForceResolutionList* InForceList(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                              VantoEngine::Sprite* sprite);
    static CouncilMembersPanel* MembersPanel(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                             VantoEngine::Sprite* sprite);
    static ProposalPanel* ProposalDetail(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                         VantoEngine::Sprite* sprite);
    static ResolutionView* VoteView(VantoEngine::Transform* panel, VantoEngine::Rect rect, VantoEngine::Sprite* sprite);
    static InForceResolutionPanel* InForceDetail(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                 VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
