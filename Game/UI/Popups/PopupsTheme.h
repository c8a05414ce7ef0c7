#pragma once

// The layout of the popup and event windows: the popup's option rows, the hover tooltip window, the event
// report window and the scenario event popup. The palette, sizes and fonts, and the numbers more than one
// family uses (the popup window's own size, which the title's pixel tests read too), are Theme.h's. The
// family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The popup window's option rows.
constexpr float kPopupOptionRowHeight = 16.0f;

// The hover tooltip window: its label's rectangle (the text is centred in it) and the background's border.
constexpr float kHoverLabelWidth = 320.0f;
constexpr float kHoverLabelHeight = 120.0f;
constexpr float kHoverBorder = 4.0f;

// The event report window: title, text, four effect rows and the confirm button.
constexpr float kReportEffectHeight = 24.0f;

// The report window, centred: the title line beside the close button over the body.
constexpr float kReportWindowWidth = 480.0f;
constexpr float kReportWindowHeight = 280.0f;
constexpr float kReportWindowMargin = 16.0f;
constexpr float kReportTitleHeight = 32.0f;
// What the corner close button takes of the title line.
constexpr float kReportCloseRoom = 48.0f;
constexpr VantoEngine::Rect ReportWindowRect()
{
    return {(kReferenceWidth - kReportWindowWidth) / 2.0f, (kReferenceHeight - kReportWindowHeight) / 2.0f,
            kReportWindowWidth, kReportWindowHeight};
}

// The scenario event popup, centred, and its option cells. The popup's height follows its options up
// to the screen's height less a margin above and below; beyond that the options scroll, and the popup
// widens by the room of their scroll bar.
constexpr float kEventPopupWidth = 500.0f;
constexpr float kEventPopupWideWidth = 520.0f;
constexpr float kEventPopupHeight = 400.0f; // as built, before the first event sizes it
constexpr float kEventPopupMargin = 16.0f;
constexpr float kEventPopupScreenMargin = 24.0f;
// The title line and the picture with the text above the options, and the margins around the options.
constexpr float kEventPopupChromeHeight = 156.0f + 2.0f * kEventPopupMargin;
constexpr float kEventOptionWidth = kEventPopupWidth - 2.0f * kEventPopupMargin;
constexpr float kEventScrollbarWidth = 14.0f;
constexpr float kEventOptionHeight = 36.0f;
constexpr float kEventOutcomeRowHeight = 18.0f; // two outcome rows to an option
constexpr float kEventFadeSeconds = 0.2f;
// The target nation's header at the end of the title line: its flag and its name.
constexpr float kEventTargetFlagWidth = 48.0f;
constexpr float kEventTargetFlagHeight = 24.0f;
constexpr float kEventTargetNameWidth = 140.0f;
// The block between the text and the options: the subject rows (a flag or icon beside a name), the three
// level lines and the detail rows (a relation's value, or a record's effect icons, at the row's end).
constexpr float kEventSubjectRowHeight = 24.0f;
constexpr float kEventLevelLineHeight = 18.0f;
constexpr float kEventDetailRowHeight = 24.0f;
constexpr float kEventRowIconWidth = 36.0f;
constexpr float kEventRowIconHeight = 18.0f;
constexpr float kEventRelationValueWidth = 64.0f;
constexpr float kEventEffectIconSize = 18.0f;
constexpr VantoEngine::Rect EventPopupRect()
{
    return {(kReferenceWidth - kEventPopupWidth) / 2.0f, (kReferenceHeight - kEventPopupHeight) / 2.0f,
            kEventPopupWidth, kEventPopupHeight};
}
// The game dialogs: the panel's margin, its body height, its answer buttons and the fade of its panel.
constexpr float kDialogMargin = 16.0f;
constexpr float kDialogBodyHeight = 48.0f;
constexpr float kDialogButtonWidth = 120.0f;
constexpr float kDialogButtonHeight = 36.0f;
constexpr float kDialogFadeSeconds = 0.25f;
constexpr VantoEngine::Color kDialogColour = kPopupColour;

// The event test window: a key field and two buttons on a row.
constexpr float kEventTestWidth = 480.0f;
constexpr float kEventTestHeight = 120.0f;
constexpr VantoEngine::Rect EventTestRect()
{
    return {(kReferenceWidth - kEventTestWidth) / 2.0f, kReferenceHeight - kEventTestHeight - 64.0f, kEventTestWidth,
            kEventTestHeight};
}
} // namespace Game::Authoring::Theme
