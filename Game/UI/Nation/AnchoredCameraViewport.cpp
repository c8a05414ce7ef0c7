/*
 * Each frame projects two world anchors through the view camera and fits this object's own camera
 * to the screen area between them. Awake finds the cameras; Update does nothing until both cameras
 * and both anchors are alive.
 */
#include "Game/UI/Nation/AnchoredCameraViewport.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Settings/Screen.h"

namespace Game
{
void AnchoredCameraViewport::Awake()
{
    ownCamera = GetComponent<VantoEngine::Camera>();
    // The main camera is looked up only here, so one that appears later is not picked up.
    if (!VantoEngine::IsAlive(viewCamera))
        viewCamera = VantoEngine::Camera::get_main();
}

void AnchoredCameraViewport::Update()
{
    if (!VantoEngine::IsAlive(anchorA) || !VantoEngine::IsAlive(anchorB) || !VantoEngine::IsAlive(viewCamera) ||
        !VantoEngine::IsAlive(ownCamera))
        return;
    const float width = static_cast<float>(VantoEngine::Screen::get_width());
    const float height = static_cast<float>(VantoEngine::Screen::get_height());
    // Both are divisors below.
    if (width <= 0.0f || height <= 0.0f)
        return;
    const VantoEngine::Vector3 a = viewCamera->WorldToScreenPoint(anchorA->get_position());
    const VantoEngine::Vector3 b = viewCamera->WorldToScreenPoint(anchorB->get_position());
    // The rect is in fractions of the screen. On 1000 by 500 pixels, A at (250, 400) and B at
    // (750, 100) give x 0.25, y 0.2, width 0.5 and height 0.6.
    const VantoEngine::Rect rect =
        VantoEngine::Rect::New(a.x / width, b.y / height, (b.x - a.x) / width, (a.y - b.y) / height);
    if (rect != ownCamera->get_rect())
        ownCamera->set_rect(rect);
    // With sizeFactor 2 and a height of 0.6 the size is 1.2.
    const float size = sizeFactor * rect.get_height();
    if (size != ownCamera->get_orthographicSize())
        ownCamera->set_orthographicSize(size);
}

SCRIPTRT_CLASS(AnchoredCameraViewport, "Game.dll", "Game", "AnchoredCameraViewport", VantoEngine::NovaBehaviour)
{
    c.AddField("viewCamera", &AnchoredCameraViewport::viewCamera);
    c.AddField("anchorA", &AnchoredCameraViewport::anchorA);
    c.AddField("anchorB", &AnchoredCameraViewport::anchorB);
    c.AddField("sizeFactor", &AnchoredCameraViewport::sizeFactor);
    c.AddField("ownCamera", &AnchoredCameraViewport::ownCamera, scriptrt::kFieldPublicNotSerialized);
    c.AddMethod<&AnchoredCameraViewport::Awake>("Awake");
    c.AddMethod<&AnchoredCameraViewport::Update>("Update");
}
} // namespace Game
