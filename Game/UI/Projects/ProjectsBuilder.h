#pragma once

// The national project window with its row prototypes; the programs window with its item prototype, the
// task-completed window, the category window's Programs page and the options row of the programs switch.

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class ProjectsBuilder
{
public:
    static void BuildProjectWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildProgramsWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildTaskCompletedWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The category page: a line on the programs and the button that opens their window, its marker.
    static void BuildProgramsContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                     VantoEngine::Sprite* sprite);
    // The switch's row at the rectangle of a window's panel.
    static void BuildProgramsSwitchRow(VantoEngine::Transform* panel, VantoEngine::Rect row,
                                       VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
