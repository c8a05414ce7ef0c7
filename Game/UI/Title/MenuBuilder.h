#pragma once

// The title scene ("Menu"), the transition scene and the two menu windows of the game scene, built as
// live objects like the HUD: the title canvas with its controller, main buttons, background, version
// line, the menu's window prefabs and the loading screen, the small panel registry the menu's windows
// register with, and the event system; the transition scene's loading look; the nation choice window
// (the game scene's first window set, in NationChoice/NationChoiceBuilder.cpp) and the game menu (its
// second, in SaveLoad/SaveLoadBuilder.cpp); the scene flow's own loading screen. Objects are made asleep;
// Activate wakes them as a scene load does.

#include <vector>

namespace VantoEngine
{
class GameObject;
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class CreditsWindow;
class GameMenuWindow;
class LoadingScreen;
class MainMenuScreen;
class NationChoiceWindow;
class OptionsWindow;
class PanelManager;
class SceneFlow;
} // namespace Game

namespace Game::Authoring
{
struct MenuObjects
{
    std::vector<VantoEngine::GameObject*> roots;
    std::vector<VantoEngine::GameObject*> prefabs;
    MainMenuScreen* screen = nullptr;
    PanelManager* panels = nullptr;
    VantoEngine::Sprite* flatSprite = nullptr;

    void Activate() const;
    // Destroys the roots, the prefabs, what the screen and the registry made of them and the sprite, and
    // forgets them (a second call does nothing).
    void Destroy();
};

class MenuBuilder
{
public:
    static MenuObjects BuildTitle();
    static MenuObjects BuildTransition();
    // Under the given (asleep) parent, as window prefabs of the game scene's catalogue.
    // Its rating stars are drawn with `star`.
    static NationChoiceWindow* BuildNationChoiceWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                                       VantoEngine::Sprite* star);
    static GameMenuWindow* BuildGameMenuWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite);
    // The options window; on the title a change of language reloads the scenes, in play it waits for the
    // next start, with a note saying so, and the autosave interval's row is shown.
    static OptionsWindow* BuildOptionsWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite, bool onTitle);
    // A covering panel with the loading screen on a canvas of its own.
    static LoadingScreen* BuildLoadingScreen(VantoEngine::Transform* parent);
    // The credits window (CreditsBuilder.cpp), its root hidden, under the title's canvas.
    static CreditsWindow* BuildCreditsWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite);
    // A loading screen made the flow's persistent prefab, so that the flow has it from its start; the
    // asleep holder returned keeps the prefab in the scene.
    static VantoEngine::GameObject* BuildFlowLoadingScreen(SceneFlow& flow);
    // The web page the title's link button opens.
    static constexpr const char* kWebPageAddress = "https://nations.vanto.org/";
};
} // namespace Game::Authoring
