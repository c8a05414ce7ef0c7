#pragma once

// A picture widget of a window shows the picture it is given, and hides without one: a texture widget
// with no texture draws an empty white box. A row built by the authoring's picture row then gives the
// text the picture's place. Main thread only.

namespace scriptrt
{
class ManagedObject;
} // namespace scriptrt

namespace WidgetKit
{
class KitTexture;
} // namespace WidgetKit

namespace Game
{
void ShowPicture(WidgetKit::KitTexture* widget, scriptrt::ManagedObject* picture);
} // namespace Game
