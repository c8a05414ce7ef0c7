/*
 * Builds the child objects of a dialog in one call and stores them in the dialog's own fields,
 * which the dialog and its tests use later. The buttons are tied to the dialog's answer methods by
 * name, so a renamed method has to be renamed here as well. Everything is left inactive at the
 * end, and the caller gets the panel to add its own content to.
 */
#include "Game/UI/Popups/DialogBuilder.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
VantoEngine::Transform* DialogBuilder::Fill(DialogBase* dialog, VantoEngine::Vector2 size, VantoEngine::Sprite* sprite,
                                            const DialogAnswerKeys& answers)
{
    const float margin = Theme::kDialogMargin;
    VantoEngine::GameObject* panel = RectObject("Panel", dialog->get_transform());
    Centre(panel, size.x, size.y);
    dialog->panel = panel;
    dialog->panelTween = FadedPanel(panel, dialog, Theme::kDialogFadeSeconds);
    VantoEngine::UI::Image* back = Panel("Background", panel->get_transform(), {}, Theme::kDialogColour, sprite);
    Stretch(back->get_gameObject());

    // Places are measured from the panel's bottom left corner, so the body's lower edge is the
    // panel's height less one margin and the body's height.
    VantoEngine::UI::Text* body = Label(
        "Body", panel->get_transform(),
        {margin, size.y - margin - Theme::kDialogBodyHeight, size.x - 2.0f * margin, Theme::kDialogBodyHeight}, "");
    body->set_color(Theme::kTextColour);
    // The text takes no taps of its own.
    body->set_raycastTarget(false);
    dialog->bodyLabel = body->get_gameObject()->AddComponent<WidgetKit::KitLabel>();

    struct Answer
    {
        const char* name;
        const char* key;
        const char* method;
        // Where the finished button is stored in the dialog; it is not written when the answer has
        // no key.
        VantoEngine::GameObject** button;
    };
    const Answer buttons[] = {{"First", answers.first, "OnFirstAnswer", &dialog->firstButton},
                              {"Second", answers.second, "OnSecondAnswer", &dialog->secondButton},
                              {"Third", answers.third, "OnThirdAnswer", &dialog->thirdButton}};
    float x = margin;
    for (const Answer& answer : buttons)
    {
        // Skipped before x moves on, so a missing answer leaves no gap: with only a first and a
        // third key, the third button stands where the second would, at margin + (button width +
        // margin).
        if (answer.key == nullptr)
            continue;
        *answer.button = CaptionedButton(answer.name, answer.key, panel->get_transform(),
                                         {x, margin, Theme::kDialogButtonWidth, Theme::kDialogButtonHeight}, dialog,
                                         answer.method, sprite)
                             ->get_gameObject();
        x += Theme::kDialogButtonWidth + margin;
    }
    // Hidden until the queue opens it.
    panel->SetActive(false);
    dialog->get_gameObject()->SetActive(false);
    return panel->get_transform();
}
} // namespace Game::Authoring
