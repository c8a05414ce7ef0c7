#pragma once

// The objects of a game dialog: its object (asleep until the HUD's queue opens it), a centred panel of the
// given size whose kit tween fades it in and out, the body label at the panel's top, and the three answer
// buttons along its bottom, each bound to its answer. The dialog's own content goes into the panel.

#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class DialogBase;
} // namespace Game

namespace Game::Authoring
{
struct DialogAnswerKeys
{
    const char* first = nullptr;
    const char* second = nullptr;
    const char* third = nullptr; // null: no button
};

class DialogBuilder
{
public:
    // Gives the panel the dialog's content goes into.
    static VantoEngine::Transform* Fill(DialogBase* dialog, VantoEngine::Vector2 size, VantoEngine::Sprite* sprite,
                                        const DialogAnswerKeys& answers);
};
} // namespace Game::Authoring
