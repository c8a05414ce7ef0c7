// The war declaration window (in the main canvas), the confirmation behind the nation ring's war button:
// both sides' strength and bloc members, the declaration's limits and costs, confirm and close.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// A line of a side's column: its strength at the top, its allowance at the bottom.
VantoEngine::UI::Text* SideLine(const char* name, const char* key, VantoEngine::Transform* parent, float x, float y)
{
    // Returns the value's text, not the line object. Callers that need to switch the whole line
    // reach it through the text's parent.
    return CaptionedValue(name, key, parent, {x, y, Theme::kDeclareSideWidth, Theme::kDeclareRowHeight},
                          Theme::kDeclareSideCaptionWidth);
}

// The side's bloc members, one a row under its strength.
VantoEngine::GameObject* SideColumn(const char* name, VantoEngine::Transform* panel, float x)
{
    // The column fills the space between the strength line, at height - 72, and the allowance
    // line, which starts at 64 and is one row high. With a height of 400 and rows of 24, it would
    // run from 88 to 328, which is 240 or ten member rows. Moving either line below means changing
    // these figures too.
    const float top = Theme::kDeclareHeight - 72.0f;
    const float bottom = 64.0f + Theme::kDeclareRowHeight;
    return Column(name, panel, {x, bottom, Theme::kDeclareSideWidth, top - bottom},
                  {Theme::kDeclareSideWidth, Theme::kDeclareRowHeight});
}
} // namespace

void WarBuilder::BuildWarDeclarationWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    // Filled in by WindowWithRoot. The window's parts are placed under this panel, while the
    // preview at the end goes on the canvas.
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<WarDeclarationWindow>("WarDeclarationWindow", canvas, Theme::DeclareWindowRect(),
                                                        Theme::kWindowColour, sprite, &panel);
    // Only the key is stored. The window looks the text up each time it is shown and fills in the
    // defender's name.
    window->titleKey = scriptrt::StringNew(Keys::kDeclareTitleKey);
    const float width = Theme::kDeclareWidth;
    const float height = Theme::kDeclareHeight;
    const float row = Theme::kDeclareRowHeight;
    window->titleText = ValueText("Title", panel, {16.0f, height - 40.0f, width - 32.0f, 32.0f});

    // Mirrors the left column: the same margin of 16 remains between the right column and the
    // window's edge.
    const float right = width - 16.0f - Theme::kDeclareSideWidth;
    VantoEngine::GameObject* attackers = SideColumn("Attackers", panel, 16.0f);
    VantoEngine::GameObject* defenders = SideColumn("Defenders", panel, right);
    window->attackerRowParent = attackers;
    window->defenderRowParent = defenders;
    // The template for a member's row. The window clones it once for each row it lacks and writes
    // the name into the text found among the clone's children, so the template has to keep a text
    // inside. It is switched off so that it does not show itself; the window sets each clone's
    // active state.
    VantoEngine::GameObject* prototype = RectObject("MemberRow", panel);
    Place(prototype, {0.0f, 0.0f, Theme::kDeclareSideWidth, row});
    ValueText("Name", prototype->get_transform(), {0.0f, 0.0f, Theme::kDeclareSideWidth, row});
    prototype->SetActive(false);
    window->memberRowPrefab = prototype;
    // Must equal the top used in SideColumn, so that the strength line sits directly above the
    // member rows.
    const float sideTop = height - 72.0f;
    window->attackerStrengthText = SideLine("AttackerStrength", Keys::kDeclareStrengthKey, panel, 16.0f, sideTop);
    window->defenderStrengthText = SideLine("DefenderStrength", Keys::kDeclareStrengthKey, panel, right, sideTop);
    window->attackerAllowanceText = SideLine("AttackerAllowance", Keys::kDeclareAllowanceKey, panel, 16.0f, 64.0f);
    // The parent of the value's text is the line as a whole. The window switches this object, not
    // the text, when a secession war has no allowances to show.
    window->attackerAllowanceObject = window->attackerAllowanceText->get_transform()->get_parent()->get_gameObject();
    window->defenderAllowanceText = SideLine("DefenderAllowance", Keys::kDeclareAllowanceKey, panel, right, 64.0f);
    window->defenderAllowanceObject = window->defenderAllowanceText->get_transform()->get_parent()->get_gameObject();

    // The middle lines start level with the strength lines and go down one row at a time. With
    // sideTop at 328 and rows of 24 they stand at 328, 304, 280, 256 and 232.
    window->relationLimitText = MiddleValueLine("RelationLimit", Keys::kDeclareRelationLimitKey, panel, sideTop,
                                                Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->pairFigureText = MiddleValueLine("PairFigure", Keys::kDeclarePairFigureKey, panel, sideTop - row,
                                             Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->moneyCostText = MiddleValueLine("Money", Keys::kDeclareMoneyKey, panel, sideTop - 2.0f * row,
                                            Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->actionPointCostText = MiddleValueLine("Points", Keys::kDeclarePointsKey, panel, sideTop - 3.0f * row,
                                                  Theme::kDeclareWidth, Theme::kDeclareRowHeight);
    window->durationText = MiddleValueLine("Duration", Keys::kDeclareDurationKey, panel, sideTop - 4.0f * row,
                                           Theme::kDeclareWidth, Theme::kDeclareRowHeight);

    // Centred: half the button's width of 160 is taken from the middle of the window. The click is
    // bound by the name OnConfirm, which has to match the method name registered for
    // WarDeclarationWindow.
    VantoEngine::UI::Button* confirm =
        CaptionedButton("Confirm", Keys::kDeclareConfirmKey, panel, {width / 2.0f - 80.0f, 16.0f, 160.0f, 40.0f},
                        window, "OnConfirm", sprite);
    window->confirmButton = confirm;
    DarkCaption(confirm);
    // The tooltip sits on the button itself. Show writes to it without a check, so it must be
    // assigned before the window is first shown.
    window->confirmTooltip = confirm->get_gameObject()->AddComponent<WarDeclarationTooltip>();
    // The offset of 104 is the width of 88 plus the margin of 16. No handler is passed here
    // because the click goes to a component on the button's own object, which can only be added
    // once the button exists.
    VantoEngine::UI::Button* close = CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                                                     {width - 104.0f, 16.0f, 88.0f, 40.0f}, nullptr, nullptr, sprite);
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    // Over the window: Confirm asks it before the war is declared.
    window->preview = BuildWarDeclarationPreview(canvas, sprite);
}
} // namespace Game::Authoring
