#pragma once

// The check of built screens before they are written: every panel registry slot the screens reach
// has a window of its class under the main canvas, every button listener resolves to a method of its
// target, every image has its sprite, and every reference the screens' classes read without a test
// is set. Each problem names the object's path and the field.

#include <string>
#include <vector>

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game::Authoring::ScreenDataCheck
{
std::vector<std::string> Check(const std::vector<VantoEngine::GameObject*>& roots);
// Every scene a scene flow under the roots names (menu, game, transition; an unset name aside) is one of
// the build's scenes: a misspelt name would only show once the player asks for that scene.
std::vector<std::string> CheckSceneNames(const std::vector<VantoEngine::GameObject*>& roots,
                                         const std::vector<std::string>& scenes);
} // namespace Game::Authoring::ScreenDataCheck
