/*
 * Each Start writes its scene values to other components of the same object. Alpha and colour
 * reach the graphic through PictureOf, while the size goes to the kit widget itself. A component
 * that is not there is skipped without an error.
 */
#include "Game/UI/Foundation/WidgetPropertySetters.h"

#include <algorithm>

#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
namespace
{
// The picture a kit widget is drawn by: the UI graphic of its object.
VantoEngine::UI::Graphic* PictureOf(VantoEngine::GameObject& object)
{
    // Null without a kit widget, and also for a widget that has no graphic, so callers test the
    // result.
    return object.GetComponent<WidgetKit::KitWidget>() != nullptr ? object.GetComponent<VantoEngine::UI::Graphic>()
                                                                  : nullptr;
}
} // namespace

void WidgetAlphaSetter::Start()
{
    if (VantoEngine::UI::Graphic* picture = PictureOf(*get_gameObject()))
    {
        // The whole colour is read and written back to keep its other channels: (0.2, 0.4, 0.6, 1)
        // with value 0.25 becomes (0.2, 0.4, 0.6, 0.25).
        VantoEngine::Color colour = picture->get_color();
        colour.a = value;
        picture->set_color(colour);
    }
    // Does not depend on the picture: a panel group on an object without a kit widget still takes
    // the alpha.
    if (auto* panel = get_gameObject()->GetComponent<VantoEngine::CanvasGroup>())
        panel->set_alpha(value);
}

void WidgetColorSetter::Start()
{
    VantoEngine::UI::Graphic* picture = PictureOf(*get_gameObject());
    if (picture != nullptr && !(picture->get_color() == colour))
        picture->set_color(colour);
}

void WidgetSizeSetter::Start()
{
    // Rounding comes before the clamp, so -2 ends as 0.
    if (auto* widget = get_gameObject()->GetComponent<WidgetKit::KitWidget>())
        widget->set_size({static_cast<float>(std::max(0, VantoEngine::Mathf::RoundToInt(width))),
                          static_cast<float>(std::max(0, VantoEngine::Mathf::RoundToInt(height)))});
}

SCRIPTRT_CLASS(WidgetAlphaSetter, "Game.dll", "Game", "WidgetAlphaSetter", VantoEngine::NovaBehaviour)
{
    c.AddField("value", &WidgetAlphaSetter::value);
    c.AddMethod<&WidgetAlphaSetter::Start>("Start");
}

SCRIPTRT_CLASS(WidgetColorSetter, "Game.dll", "Game", "WidgetColorSetter", VantoEngine::NovaBehaviour)
{
    c.AddField("colour", &WidgetColorSetter::colour);
    c.AddMethod<&WidgetColorSetter::Start>("Start");
}

SCRIPTRT_CLASS(WidgetSizeSetter, "Game.dll", "Game", "WidgetSizeSetter", VantoEngine::NovaBehaviour)
{
    c.AddField("width", &WidgetSizeSetter::width);
    c.AddField("height", &WidgetSizeSetter::height);
    c.AddMethod<&WidgetSizeSetter::Start>("Start");
}
} // namespace Game
