// The credits window of the title screen: two stacked pictures with their fades over the window's
// panel, the list of sections in a masked column with its scroll bar, and the two section templates
// (a title and a name line each) asleep under the window.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Title/CreditsSection.h"
#include "Game/UI/Title/CreditsWindow.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Title/TitleTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
namespace
{
// A picture layer over the whole panel with the canvas group that fades it; it takes no pointer hits.
VantoEngine::UI::RawImage* PictureLayer(const char* name, VantoEngine::Transform* panel,
                                        VantoEngine::CanvasGroup** fade)
{
    VantoEngine::GameObject* layer = RectObject(name, panel);
    Stretch(layer);
    auto* picture = layer->AddComponent<VantoEngine::UI::RawImage>();
    // The layer covers the whole panel, so as a raycast target it could take presses meant for
    // something else.
    picture->set_raycastTarget(false);
    *fade = layer->AddComponent<VantoEngine::CanvasGroup>();
    return picture;
}

// A column that grows with its children, each as wide as the column and as tall as it prefers.
void GrowingColumn(VantoEngine::GameObject* column, float spacing)
{
    // The layout sets widths only: a label keeps the height it was made with, and a nested column
    // takes its height from its own fitter.
    auto* layout = column->AddComponent<VantoEngine::UI::VerticalLayoutGroup>();
    layout->set_spacing(spacing);
    layout->set_controlChildrenWidth(true);
    layout->set_controlChildrenHeight(false);
    layout->set_expandChildrenWidth(true);
    layout->set_expandChildrenHeight(false);
    // The height becomes the sum of the active children and the spacing between them: a section
    // with three names, its spacing being zero, is one title height plus three name heights tall.
    column->AddComponent<VantoEngine::UI::ContentSizeFitter>()->set_verticalFit(
        VantoEngine::UI::FitMode::PreferredSize);
}

// A section template: its title line over the name line that each name copies.
CreditsSection* SectionTemplate(const char* name, VantoEngine::Transform* templates, float width)
{
    VantoEngine::GameObject* holder = RectObject(name, templates);
    RectOf(holder)->set_sizeDelta({width, Theme::kCreditsTitleHeight});
    GrowingColumn(holder, 0.0f);
    auto* section = holder->AddComponent<CreditsSection>();
    // Both texts start empty; CreditsSection::Fill sets the title, and writes names only into
    // copies of the name line.
    section->titleText = Label("Title", holder->get_transform(), {0.0f, 0.0f, width, Theme::kCreditsTitleHeight}, "");
    section->titleText->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    section->titleText->set_fontSize(Theme::kCreditsTitleFontSize);
    section->nameTemplate = Label("Name", holder->get_transform(), {0.0f, 0.0f, width, Theme::kCreditsNameHeight}, "");
    section->nameTemplate->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // An inactive child takes no room in a layout group, so the template leaves no gap under the
    // title. Fill switches each copy on.
    section->nameTemplate->get_gameObject()->SetActive(false);
    return section;
}
} // namespace

CreditsWindow* MenuBuilder::BuildCreditsWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<CreditsWindow>("CreditsWindow", parent, Theme::WindowRect(), Theme::kWindowColour,
                                                 sprite, &panel);
    const float width = Theme::WindowRect().get_width();
    const float height = Theme::WindowRect().get_height();
    const float margin = 16.0f;
    // The pictures are made first: later siblings draw over earlier ones, so the list, the bar and
    // the button stay in front of them.
    window->pictureA = PictureLayer("PictureA", panel, &window->fadeA);
    window->pictureB = PictureLayer("PictureB", panel, &window->fadeB);

    // Three margins: left of the list, between list and bar, and right of the bar. With a panel
    // 800 wide and a bar of 20, the list is 732 wide and ends at 748, and the bar starts at 764.
    const float listWidth = width - 3.0f * margin - Theme::kCreditsScrollBarWidth;
    // The close button keeps its room below. With a height of 600 and a button of 40, the list is
    // 512 high, starts at 72 and ends at 584, one margin short of the top.
    const float listHeight = height - 2.0f * margin - Theme::kMenuButtonHeight - margin;
    const float listBottom = 2.0f * margin + Theme::kMenuButtonHeight;
    VantoEngine::GameObject* viewport = RectObject("List", panel);
    Place(viewport, {margin, listBottom, listWidth, listHeight});
    viewport->AddComponent<VantoEngine::UI::RectMask2D>();
    VantoEngine::GameObject* content = RectObject("Content", viewport->get_transform());
    VantoEngine::RectTransform* contentRect = RectOf(content);
    // Anchors and pivot on the top edge make the column grow downwards, with its first section
    // staying at the top. The height set below is only a start, as the fitter replaces it.
    contentRect->set_anchorMin({0.0f, 1.0f});
    contentRect->set_anchorMax({1.0f, 1.0f});
    contentRect->set_pivot({0.5f, 1.0f});
    contentRect->set_anchoredPosition({0.0f, 0.0f});
    contentRect->set_sizeDelta({0.0f, listHeight});
    GrowingColumn(content, Theme::kCreditsSectionGap);
    window->contentParent = content->get_transform();

    VantoEngine::GameObject* bar = RectObject("ScrollBar", panel);
    Place(bar, {width - margin - Theme::kCreditsScrollBarWidth, listBottom, Theme::kCreditsScrollBarWidth, listHeight});
    bar->AddComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    window->scrollBar = bar->AddComponent<VantoEngine::UI::Scrollbar>();
    // Upward puts value 1 at the top and 0 at the bottom; CreditsWindow runs from 1 down.
    window->scrollBar->set_direction(VantoEngine::UI::ScrollbarDirection::Upward);
    auto* scroll = viewport->AddComponent<VantoEngine::UI::ScrollRect>();
    scroll->set_content(contentRect);
    scroll->set_horizontal(false);
    // This link is what moves the list: CreditsWindow writes only the bar's value, and the scroll
    // rect shifts the content to match.
    scroll->set_verticalBar(window->scrollBar);

    MenuButton("Close", panel, {margin, margin, Theme::kMenuButtonWidth, Theme::kMenuButtonHeight}, sprite, window,
               "Close", "menu.close");
    // The templates stay outside the content column, so they are not laid out among the sections.
    // Both are built alike; the window picks one by the record's kind.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", window->get_transform()));
    window->titleSectionPrefab = SectionTemplate("KeyedSection", templates->get_transform(), listWidth);
    window->literalSectionPrefab = SectionTemplate("LiteralSection", templates->get_transform(), listWidth);
    return window;
}
} // namespace Game::Authoring
