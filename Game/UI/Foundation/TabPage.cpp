/*
 * Places a page under its panel and ties its screen links to it. AttachTo resets the transform,
 * hides the page, stretches it, and marks the links inside before the registry gets them. The rest
 * registers the scene fields of both classes.
 */
#include "Game/UI/Foundation/TabPage.h"

#include "Game/UI/Foundation/ScreenLink.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"

namespace Game
{
void TabPage::AttachTo(VantoEngine::Transform* parent)
{
    VantoEngine::Transform* transform = get_transform();
    transform->SetParent(parent, false);
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    transform->set_localPosition({0.0f, 0.0f, 0.0f});
    get_gameObject()->SetActive(false);
    if (auto* rect = dynamic_cast<VantoEngine::RectTransform*>(transform))
    {
        // Anchors on the parent's corners with zero offsets give the page its parent's size, 800
        // by 600 in an 800 by 600 parent, and keep it so on a resize.
        rect->set_anchorMin({0.0f, 0.0f});
        rect->set_anchorMax({1.0f, 1.0f});
        rect->set_offsetMin({0.0f, 0.0f});
        rect->set_offsetMax({0.0f, 0.0f});
    }
    // The page was just hidden, so the search has to include inactive objects.
    scriptrt::TypedArray<ScreenLink*>* links = GetComponentsInChildren<ScreenLink>(true);
    // Every link knows its page before the registry sees it.
    for (size_t i = 0; links != nullptr && i < links->Length(); ++i)
        (*links)[i]->page = this;
    if (ScreenLinkRegistry* registry = ScreenLinkRegistry::GetInstance())
        registry->AddLinks(links);
}

SCRIPTRT_CLASS(TabPage, "Game.dll", "Game", "TabPage", VantoEngine::NovaBehaviour)
{
    using Self = TabPage;
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddField("scrollView", &Self::scrollView);
    c.AddField("header", &Self::header);
}

SCRIPTRT_CLASS(PageDefinition, "Game.dll", "Game", "PageDefinition", scriptrt::ManagedObject)
{
    using Self = PageDefinition;
    c.AddField("pagePrefab", &Self::pagePrefab);
    c.AddField("tabIcon", &Self::tabIcon);
    c.AddField("pageTitleKey", &Self::pageTitleKey);
    c.AddField("tabLabelKey", &Self::tabLabelKey);
    c.AddField("isDefaultPage", &Self::isDefaultPage);
    c.AddField("tutorialKey", &Self::tutorialKey);
    c.AddField("highlightId", &Self::highlightId);
}
} // namespace Game
