/*
 * Registers the collider with the script runtime and exposes its size as a field.
 */
#include "Packages/WidgetKit/KitBoxCollider.h"

#include "Packages/WidgetKit/KitAssembly.h"

namespace WidgetKit
{
SCRIPTRT_CLASS(KitBoxCollider, kKitAssembly, kKitNamespace, "KitBoxCollider", VantoEngine::NovaBehaviour)
{
    c.AddField("size", &KitBoxCollider::size);
}
} // namespace WidgetKit
