#pragma once

// A kit label whose links open in the browser: a click over a span that links somewhere opens its
// address, when it is a web address (http or https); a click beside every link does nothing. The
// addresses come with the label's text, from outside the game: anything else (a file, a script) is
// refused with a warning. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class Camera;
namespace UI
{
class PointerEventData;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class UrlLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UrlLabel)
public:
    // The event system's click, at the touch's position.
    void OnPointerClick(VantoEngine::UI::PointerEventData* data);
    // The kit label on the object asked for the link under the point; a web address opens. True when
    // one opened.
    bool OpenLinkAt(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* camera);
};
} // namespace Game
