// The bloc proposal dialog (in the main canvas), behind the nation ring's bloc button: founding, inviting
// or joining, with the relation, influence, fees and contribution, the wait, accept and close. It is laid
// out like the war declaration window.

#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Blocs/BlocProposalWindow.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
// Each control is made under the panel and its pointer is stored in the window's fields, so the
// window can fill it later without searching. Rectangles are x, y, width and height, with y
// counted up from the panel's foot: the title sits 40 below the top and the buttons 16 above the
// bottom.
void BlocsBuilder::BuildBlocProposalWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    // Fills in panel through its last argument, so it has to run before any control that takes
    // panel as its parent.
    auto* window = WindowWithRoot<BlocProposalWindow>("BlocProposalWindow", canvas, Theme::DeclareWindowRect(),
                                                      Theme::kWindowColour, sprite, &panel);
    const float width = Theme::kDeclareWidth;
    const float height = Theme::kDeclareHeight;
    const float row = Theme::kDeclareRowHeight;
    window->titleLabel = ValueText("Title", panel, {16.0f, height - 40.0f, width - 32.0f, 32.0f});
    window->descriptionLabel = ValueText("Description", panel, {16.0f, height - 72.0f, width - 32.0f, row});
    window->newMemberObject = RectObject("NewMember", panel);
    Place(window->newMemberObject, {16.0f, height - 100.0f, width - 32.0f, row});
    // The value lines stack downwards, one row height apart. With a row of 24 they start at height
    // minus 130, 154, 178 and 202, and the contribution line follows at 226.
    window->relationLabel = MiddleValueLine("Relation", Keys::kRingBlocRelationKey, panel, height - 130.0f,
                                            Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->influenceLabel = MiddleValueLine("Influence", Keys::kRingBlocInfluenceKey, panel, height - 130.0f - row,
                                             Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->feeALabel = MiddleValueLine("FeeA", Keys::kDeclareMoneyKey, panel, height - 130.0f - 2.0f * row,
                                        Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->feeBLabel = MiddleValueLine("FeeB", Keys::kDeclarePointsKey, panel, height - 130.0f - 3.0f * row,
                                        Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    // Two amounts share this fifth line, each a quarter of the width. At a width of 400 the first
    // spans 16 to 116 and the second 116 to 216, so they meet without overlapping.
    window->contributionLabel =
        ValueText("Contribution", panel, {16.0f, height - 130.0f - 4.0f * row, width / 4.0f, row});
    window->secondAmountLabel =
        ValueText("SecondAmount", panel, {width / 4.0f + 16.0f, height - 130.0f - 4.0f * row, width / 4.0f, row});
    // The date is a child of this object and is placed relative to it, so moving or hiding the
    // object takes the date along.
    VantoEngine::GameObject* wait = RectObject("Wait", panel);
    Place(wait, {16.0f, 64.0f, width / 2.0f, row});
    window->waitDateLabel = ValueText("Date", wait->get_transform(), {0.0f, 0.0f, width / 2.0f, row});
    window->joiningObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    // Finds the two fee lines by the names they were given above, so the loop must come after
    // them, and a renamed line has to be renamed here too.
    for (const char* name : {"FeeA", "FeeB"})
        window->joiningObjects->Add(panel->Find(scriptrt::StringNew(name))->get_gameObject());
    VantoEngine::UI::Button* accept =
        PushButton("Accept", panel, {width / 2.0f - 80.0f, 16.0f, 160.0f, 40.0f}, VantoEngine::Color::get_white());
    accept->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The handler is given as a string, so renaming it in the window means changing it here as
    // well.
    Bind(accept, window, "OnClickAccept");
    window->acceptButton = accept;
    window->acceptCaption = ValueText("Caption", accept->get_transform(), {0.0f, 0.0f, 160.0f, 40.0f});
    // The caption covers the whole button, so it is kept out of raycasts and a press lands on the
    // button's own image.
    window->acceptCaption->set_raycastTarget(false);
    window->acceptCaption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // The window tints the button white when the proposal may be accepted, grey otherwise.
    DarkCaption(accept);
    VantoEngine::UI::Button* close = CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                                                     {width - 104.0f, 16.0f, 88.0f, 40.0f}, nullptr, nullptr, sprite);
    // The click goes to a component on the button's own object, so the button must exist before it
    // can be bound.
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
}
} // namespace Game::Authoring
