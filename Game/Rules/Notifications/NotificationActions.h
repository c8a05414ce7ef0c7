#pragma once

// The actions a notification runs when the player opens it that ask something of the player: open the
// item order panel for an order, confirm a module entry, or accept a war's claim on a province. The
// panels and the popup are reached through ItemRegistry::Screens and PopupScreens::Hooks; each answer
// comes back through Answer.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class ItemOrder;
class NationModule;
class ProvinceClaim;

class ItemOrderAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(ItemOrderAction)
public:
    static ItemOrderAction* New(ItemOrder* order);

    // The order panel: on the ordering nation's state of the entry when the entry is an item, else on
    // the order's nations, entry and province. False (nothing opened) without an order, its entry, the
    // panel, or, for an item, the ordering nation's item module (a module of another class is logged).
    bool Open() override;
    // Confirmed in the panel: Perform.
    void Answer(bool yes) override;
    // The ordering nation's item module starts the entry toward the target; true when it started.
    bool Perform();

    scriptrt::String* textKey = nullptr;
    ItemOrder* order = nullptr;
};

// A module entry the player is asked to confirm: its flag, and the kind-24 module that owns it and
// asks the question (the question's text key travels with the entry).
class ConfirmEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ConfirmEntry)
public:
    static constexpr int32_t kOwnerKind = 24;

    NationModule* owner = nullptr;
    scriptrt::String* questionKey = nullptr;
    bool confirmed = false;
};

class EntryConfirmAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(EntryConfirmAction)
public:
    static EntryConfirmAction* New(ConfirmEntry* subject);

    // With the subject, its kind-24 owner and the popup: the question with yes only; then the base.
    bool Open() override;
    void Answer(bool yes) override;
    void Confirm();

    ConfirmEntry* subject = nullptr;
};

class ProvinceClaimAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(ProvinceClaimAction)
public:
    static constexpr int32_t kPopupValue = 30;

    static ProvinceClaimAction* New(ProvinceClaim* claim);

    // With a claim: the question (title key, GetMessage, value 30, choice) with yes and no.
    bool Open() override;
    void Answer(bool yes) override;
    // The side's first key when the claimed province's definition has its marker flag, else its second,
    // looked up.
    scriptrt::String* GetMessage() const;
    // The claim accepted; the side's claim step acts on it for the player's nation.
    void Accept();

    ProvinceClaim* claim = nullptr;
};
} // namespace Game
