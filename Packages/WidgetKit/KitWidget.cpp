#include "Packages/WidgetKit/KitWidget.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace WidgetKit
{
VantoEngine::Vector2 KitWidget::get_size()
{
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform());
    return rect->get_rect().get_size();
}

void KitWidget::set_size(VantoEngine::Vector2 value)
{
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform());
    rect->SetSizeWithCurrentAnchors(VantoEngine::RectTransform::Axis::Horizontal, value.x);
    rect->SetSizeWithCurrentAnchors(VantoEngine::RectTransform::Axis::Vertical, value.y);
}

SCRIPTRT_CLASS(KitWidget, kKitAssembly, kKitNamespace, "KitWidget", VantoEngine::NovaBehaviour)
{
    c.AddField("border", &KitWidget::border);
}
} // namespace WidgetKit
