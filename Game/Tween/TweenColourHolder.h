#pragma once

// The component whose colour a colour tween or a colour approach reads and writes: the first of a GUI
// texture, a GUI text, a renderer and a light that the object has (a destroyed one counts as absent).

#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
class GUIText;
class GUITexture;
class Light;
class Renderer;
} // namespace VantoEngine

namespace Game
{
struct TweenColourHolder
{
    VantoEngine::GUITexture* texture = nullptr;
    VantoEngine::GUIText* text = nullptr;
    VantoEngine::Renderer* renderer = nullptr;
    VantoEngine::Light* light = nullptr;
};
TweenColourHolder FindTweenColourHolder(VantoEngine::GameObject* object);

// The main colour: the GUI texture's, the GUI text material's, the renderer's own material's (its
// first), the light's; transparent black when the object has none of them.
VantoEngine::Color ReadMainColour(const TweenColourHolder& holder);
// Written to the same place; nowhere when the object has none.
void WriteMainColour(const TweenColourHolder& holder, const VantoEngine::Color& colour);
} // namespace Game
