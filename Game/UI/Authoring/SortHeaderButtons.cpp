/*
 * Builds one clickable table header: a captioned button that carries a SortColumnHeader and two
 * direction marks. The header gets its column as sort key, its marks and its click binding here,
 * before it is returned to the caller.
 */
#include "Game/UI/Authoring/SortHeaderButtons.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
SortColumnHeader* SortHeaderButton(const char* name, const char* captionKey, VantoEngine::Transform* parent,
                                   VantoEngine::Rect rect, int32_t column, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = CaptionedButton(name, captionKey, parent, rect, nullptr, nullptr, sprite);
    auto* header = button->get_gameObject()->AddComponent<SortColumnHeader>();
    header->sortKey = column;
    const float mark = 10.0f;
    // Both marks take the same rectangle at the right end, so only one at a time is readable. On a
    // header 100 wide they run from 88 to 98.
    VantoEngine::UI::Text* ascending = Label("Ascending", button->get_transform(),
                                             {rect.get_width() - mark - 2.0f, 0.0f, mark, rect.get_height()}, "^");
    // The mark lies over the button, so it is kept out of raycasts and the pointer meets the
    // button beneath.
    ascending->set_raycastTarget(false);
    VantoEngine::UI::Text* descending = Label("Descending", button->get_transform(),
                                              {rect.get_width() - mark - 2.0f, 0.0f, mark, rect.get_height()}, "v");
    descending->set_raycastTarget(false);
    header->ascendingMarker = ascending->get_gameObject();
    header->descendingMarker = descending->get_gameObject();
    header->ascendingMarker->SetActive(false);
    header->descendingMarker->SetActive(false);
    Bind(button, header, "OnClick");
    return header;
}
} // namespace Game::Authoring
