#pragma once

// What the war code asks of the screens: the popup window, the war panels (declaration, link, war,
// peace talks), the front screen, the war window, the music and the nations' presentation. The
// screens set the hooks they have; a hook left unset is skipped and the war goes on as it would with
// no screen (a player who is declared on has the front opened at once).

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class Nation;
class NationDefinition;
class RebellionStartContext;
class War;
class WarAction;
class WarFront;
class WarOperation;
class WarSideRecord;

struct WarScreens
{
    // ---- Rebellions ----
    // The player's rebellion asks for confirmation: the confirm button calls
    // RebellionStartContext::Confirm, which makes the rebel front.
    void (*showRebellionConfirmation)(RebellionStartContext* context, scriptrt::String* title, scriptrt::String* text,
                                      int32_t style) = nullptr;

    // ---- Popup window ----
    // A message shown at once: title, text, style and flag.
    void (*showMessage)(scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag) = nullptr;
    // The player is declared on: its button calls WarManager::OpenPlayerLink (war).
    void (*showDeclaredOnPlayer)(War* war, scriptrt::String* title, scriptrt::String* text, int32_t style) = nullptr;
    // A message whose callback is bound to the front (the screens show that front).
    void (*showFrontMessage)(WarFront* front, scriptrt::String* title, scriptrt::String* text, int32_t style,
                             int32_t flag) = nullptr;
    // An operation's outcome on the window stack: its first callback is WarOperation::ReleaseWarWindow;
    // with `offerShow` a second button calls WarOperation::ShowInWarWindow.
    void (*showOperationOutcome)(WarOperation* operation, scriptrt::String* title, scriptrt::String* text,
                                 scriptrt::String* resourceKey, int32_t style, bool offerShow) = nullptr;

    // ---- Panels ----
    // The declaration panel with a war that is never registered, only to show its costs.
    void (*showDeclareWarPanel)(Nation* attacker, Nation* target, War* preview) = nullptr;
    bool (*isLinkPanelShown)() = nullptr;
    bool (*messagePanelHasMessage)() = nullptr;
    void (*showLinkPanel)(WarFront* front) = nullptr;
    void (*hideWarPanel)() = nullptr;
    // The peace-talk view of a side's record.
    void (*showPeaceTalks)(WarSideRecord* record) = nullptr;
    // A queued peace offer: the player's own record (`own`) or the other side's proposal to the player.
    // Unset: the offers wait for the headless answer.
    void (*showPeaceOffer)(WarSideRecord* record, bool own) = nullptr;
    // A window other than the war window is in front: the next offer waits.
    bool (*isOfferBlocked)() = nullptr;
    // The answer to the player's proposal.
    void (*showPeaceAnswer)(WarSideRecord* record, bool accepted) = nullptr;
    // The nations a peace released for the player, handed to their window before the answer is read.
    void (*handReleasedNations)(scriptrt::List<NationDefinition*>* released) = nullptr;

    // ---- Front screen ----
    bool (*isFrontScreenShown)() = nullptr;
    void (*openFrontScreen)(WarFront* front) = nullptr;
    void (*closeFrontScreen)() = nullptr;

    // ---- War window ----
    // The link the war window shows; null when the window is not shown.
    WarFront* (*warWindowLink)() = nullptr;
    void (*setWarWindowBusy)(bool busy) = nullptr;
    void (*showInWarWindow)(WarFront* front) = nullptr;

    // ---- Music ----
    void (*playWarPlaylist)() = nullptr;
    void (*startGameMusic)() = nullptr;
    // Starts the war music unless it already plays.
    void (*startWarMusic)() = nullptr;

    // ---- Presentation ----
    // The manager's presentation of a front the player fights on, started once per front.
    void (*presentFront)(WarFront* front) = nullptr;
    // The nation's presentation component re-evaluates the nation's wars.
    void (*reevaluateNationWars)(Nation* nation, int32_t argument) = nullptr;

    // ---- War alerts ----
    // The war panel on a fighting front (a war alert's click).
    void (*showWarPanel)(WarFront* front) = nullptr;
    // A panel is up that a war alert's peace talks must not cover.
    bool (*isBlockingPanelShown)() = nullptr;
    // The shown front screen shows the front again (a side's action was switched on).
    void (*refreshFrontScreen)(WarFront* front) = nullptr;

    // ---- War actions ----
    // The result panel of a war action the player's nation took part in.
    void (*showWarActionResult)(Nation* actor, Nation* target, int32_t amount, WarAction* action, bool success,
                                scriptrt::List<scriptrt::String*>* effectTexts, float value) = nullptr;
};
} // namespace Game
