/*
 * Builds a clipped viewport with one content object inside and returns the content, so a caller
 * reaches the viewport as its parent.
 */
#include "Game/UI/Authoring/ScrollArea.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
VantoEngine::GameObject* VerticalScrollArea(const char* name, const char* contentName, VantoEngine::Transform* parent,
                                            VantoEngine::Rect rect, ContentHeight height)
{
    VantoEngine::GameObject* viewport = RectObject(name, parent);
    Place(viewport, rect);
    viewport->AddComponent<VantoEngine::UI::RectMask2D>();
    VantoEngine::GameObject* content = RectObject(contentName, viewport->get_transform());
    VantoEngine::RectTransform* at = RectOf(content);
    // Both anchors and the pivot sit on the top edge, so a change of height extends the content
    // downward and leaves its top in place.
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({1.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    at->set_anchoredPosition({0.0f, 0.0f});
    // The x anchors are apart, so 0 means the viewport's width; the y anchors coincide, so a
    // 300-high rect gives a height of 300.
    at->set_sizeDelta({0.0f, rect.get_height()});
    if (height == ContentHeight::kPreferred)
        content->AddComponent<VantoEngine::UI::ContentSizeFitter>()->set_verticalFit(
            VantoEngine::UI::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<VantoEngine::UI::ScrollRect>();
    scroll->set_content(at);
    scroll->set_horizontal(false);
    return content;
}
} // namespace Game::Authoring
