/*
 * Ties a caption to one answer and forwards taps to the window; while no option is set, a tap
 * passes null on.
 */
#include "Game/UI/Nation/LevelOptionButton.h"

#include "Game/UI/Nation/NationLevelWindow.h"
#include "ScriptingAPI/Core/Object.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void LevelOptionButton::SetOption(LevelOption* value)
{
    // Stored even without a caption; a null option leaves the previous caption text in place.
    option = value;
    if (caption != nullptr && option != nullptr)
        caption->set_text(option->title);
}

void LevelOptionButton::OnClick()
{
    if (VantoEngine::IsAlive(window))
        window->OnOptionClicked(option);
}

SCRIPTRT_CLASS(LevelOptionButton, "Game.dll", "Game", "LevelOptionButton", VantoEngine::NovaBehaviour)
{
    c.AddField("caption", &LevelOptionButton::caption);
    c.AddField("window", &LevelOptionButton::window);
    c.AddField("option", &LevelOptionButton::option);
    c.AddMethod<&LevelOptionButton::OnClick>("OnClick");
}
} // namespace Game
