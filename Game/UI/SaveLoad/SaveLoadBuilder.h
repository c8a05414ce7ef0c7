#pragma once

// The save and load window on the main canvas: title, name row (field and save button), the slot
// list in a scroll view with its item template asleep beside it, and the close button; and the saving
// notice.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class SaveLoadWindow;
} // namespace Game

namespace Game::Authoring
{
class SaveLoadBuilder
{
public:
    static SaveLoadWindow* Build(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildSavingNoticeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
