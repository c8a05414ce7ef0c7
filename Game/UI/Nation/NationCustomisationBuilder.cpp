// The nation customisation windows (in the main canvas): the title and subtitle at the top, the name
// field, the flag between the template steps, the three colour selectors, and randomise, reset and
// apply along the bottom; a close button in the corner.

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationEditWindow.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/OpenNationCustomisationButton.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Fills one window's panel and stores the controls the window works with in its fields. Both
// customisation windows pass through here, so a change of layout or binding reaches the two alike.
// Positions are measured from the panel's lower left corner, which is why the upper rows subtract
// from the height.
void CustomiseContent(NationEditWindow* window, VantoEngine::Transform* panel, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kCustomiseMargin;
    const float row = Theme::kCustomiseRowHeight;
    const float step = Theme::kCustomiseStepSize;

    VantoEngine::UI::Button* close = CornerCloseButton(panel, {width, height}, sprite, nullptr, nullptr);
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    // The title ends two margins and 32 units before the right edge, leaving the corner to the
    // close button; the subtitle below it can run on to one margin.
    window->titleLabel =
        ValueText("Title", panel, {margin, height - margin - 32.0f, width - 3.0f * margin - 32.0f, 32.0f});
    window->subtitleLabel =
        ValueText("Subtitle", panel, {margin, height - margin - 64.0f, width - 2.0f * margin, 28.0f});

    VantoEngine::GameObject* field = VantoEngine::UI::ControlFactory::CreateInputField(FactoryResources(sprite));
    field->set_name(scriptrt::StringNew("Name"));
    field->get_transform()->SetParent(panel, false);
    // The field's top edge lies 8 units under the subtitle's bottom edge, which is at height -
    // margin - 64. A change to the subtitle's position has to be carried over here.
    Place(field, {margin, height - margin - 64.0f - 8.0f - row, width - 2.0f * margin, row});
    window->nameInput = field->GetComponent<VantoEngine::UI::InputField>();

    // Both sides use the same scale on the flag's pixel size, so its proportions hold.
    const float flagWidth = Theme::kCustomiseFlagScale * static_cast<float>(NationDefinition::kFlagWidth);
    const float flagHeight = Theme::kCustomiseFlagScale * static_cast<float>(NationDefinition::kFlagHeight);
    const float flagLeft = (width - flagWidth) / 2.0f;
    const float flagBottom = Theme::kCustomiseFlagBottom;
    VantoEngine::GameObject* flag = RectObject("Flag", panel);
    Place(flag, {flagLeft, flagBottom, flagWidth, flagHeight});
    window->flagImage = flag->AddComponent<VantoEngine::UI::RawImage>();
    window->flagImage->set_raycastTarget(false);
    // Centres the step buttons on the flag's height: a flag 100 high with steps of 40 puts them 30
    // above its bottom edge.
    const float stepBottom = flagBottom + (flagHeight - step) / 2.0f;
    VantoEngine::UI::Button* previous =
        TextButton("PreviousTemplate", panel, {flagLeft - margin - step, stepBottom, step, step}, Theme::kButtonColour,
                   sprite, "<");
    // The handler is given by its name as text, so renaming the window's method means changing the
    // text here too.
    Bind(previous, window, "PreviousTemplate");
    VantoEngine::UI::Button* next =
        TextButton("NextTemplate", panel, {flagLeft + flagWidth + margin, stepBottom, step, step}, Theme::kButtonColour,
                   sprite, ">");
    Bind(next, window, "NextTemplate");

    // Three selectors side by side, centred: a step down, the swatch, a step up.
    const char* names[3] = {"ColourA", "ColourB", "ColourC"};
    // Addresses of the window's fields, so that the loop can store each swatch in the field of its
    // own selector. The order must match the names above.
    VantoEngine::UI::Image** swatches[3] = {&window->swatchA, &window->swatchB, &window->swatchC};
    const float selectorWidth = 2.0f * step + Theme::kCustomiseSwatchWidth;
    const float selectorsWidth = 3.0f * selectorWidth + 2.0f * Theme::kCustomiseSelectorGap;
    for (int i = 0; i < 3; ++i)
    {
        VantoEngine::GameObject* holder = RectObject(names[i], panel);
        // With steps of 30, a swatch of 60 and gaps of 20, a selector is 120 wide and the three
        // take 400. In a panel 600 wide they start at 100, 240 and 380, and the last ends at 500,
        // as far from the right edge as the first is from the left.
        Place(holder,
              {(width - selectorsWidth) / 2.0f + static_cast<float>(i) * (selectorWidth + Theme::kCustomiseSelectorGap),
               Theme::kCustomiseSelectorBottom, selectorWidth, step});
        // From here on places are relative to the holder, so the same numbers serve all three
        // selectors.
        VantoEngine::UI::Image* swatch =
            Panel("Swatch", holder->get_transform(), {step, 0.0f, Theme::kCustomiseSwatchWidth, step},
                  Theme::kTextColour, sprite);
        swatch->set_raycastTarget(false);
        *swatches[i] = swatch;
        VantoEngine::UI::Button* down = TextButton("Previous", holder->get_transform(), {0.0f, 0.0f, step, step},
                                                   Theme::kButtonColour, sprite, "<");
        // The swatch's object goes along with the press, which lets one handler serve three
        // selectors: it tells the window which colour to step.
        BindWithObject(down, window, "PreviousColour", swatch->get_gameObject());
        VantoEngine::UI::Button* up =
            TextButton("Next", holder->get_transform(), {step + Theme::kCustomiseSwatchWidth, 0.0f, step, step},
                       Theme::kButtonColour, sprite, ">");
        BindWithObject(up, window, "NextColour", swatch->get_gameObject());
    }

    // Three equal buttons share the width left by four margins. At width 620 and margin 20 each is
    // 180 wide, they start at 20, 220 and 420, and the last ends at 600, one margin from the edge.
    const float button = (width - 4.0f * margin) / 3.0f;
    CaptionedButton("Randomise", Keys::kNationCustomiseRandomiseKey, panel, {margin, margin, button, row}, window,
                    "Randomise", sprite);
    CaptionedButton("Reset", Keys::kNationCustomiseResetKey, panel, {2.0f * margin + button, margin, button, row},
                    window, "Reset", sprite);
    CaptionedButton("Apply", Keys::kNationCustomiseApplyKey, panel,
                    {3.0f * margin + 2.0f * button, margin, button, row}, window, "Apply", sprite);
}
} // namespace

void NationBuilder::BuildCustomisationWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    VantoEngine::Transform* panel = nullptr;
    auto* own =
        WindowWithRoot<NationEditWindow>("NationEditWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    // This has to run before the second window is built, because that call reuses the panel
    // variable and overwrites it.
    CustomiseContent(own, panel, sprite);
    // Before play it works on the nation the choice focuses; the start of play hands it to the player's.
    own->setupMode = true;
    own->usePlayerNation = false;
    // The released nations are shown here, one after the other, until the player closes the last.
    auto* made = WindowWithRoot<StoredNationEditWindow>("StoredNationEditWindow", canvas, area, Theme::kWindowColour,
                                                        sprite, &panel);
    // The second window gets title and subtitle keys of its own; the first keeps those its class
    // starts with. It is also left with its default setup mode and choice of nation.
    made->titleKey = scriptrt::StringNew(Keys::kNewNationTitleKey);
    made->subtitleKey = scriptrt::StringNew(Keys::kNewNationSubtitleKey);
    CustomiseContent(made, panel, sprite);
}

void NationBuilder::BuildCustomisationButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button =
        TextButton("CustomiseNation", hudCanvas, Theme::CustomiseButtonRect(), Theme::kButtonColour, sprite, "*");
    // Places the button again by the same rectangle, now held to the start of both axes, so that
    // it keeps to that corner when the canvas changes size.
    PlaceAnchored(button->get_gameObject(), Theme::CustomiseButtonRect(), {Keep::Start, Keep::Start});
    // The opening component sits on the button's own object, so the button needs no reference to
    // the window here.
    Bind(button, button->get_gameObject()->AddComponent<OpenNationCustomisationButton>(), "OnClick");
}
} // namespace Game::Authoring
