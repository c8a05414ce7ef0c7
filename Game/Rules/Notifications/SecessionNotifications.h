#pragma once

// The player's alerts about its secession chains (kind 0, category 1): one per province a chain starts
// to track (type id 18), whose click looks at the province on the map, and one per chain while it is
// active (type id 2). The war source keeps them.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class SecessionChain;
class SecessionRecord;

class SecessionProvinceAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(SecessionProvinceAction)
public:
    static SecessionProvinceAction* New(SecessionRecord* record);
    // The record's province selected and looked at; false without the province or its view.
    bool Open() override;

    SecessionRecord* record = nullptr;
};

// (also called ProgressAlertNotification: its record, the province's SecessionRecord, is the progress record
// and the record's chain its definition)
class SecessionProvinceNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(SecessionProvinceNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kTypeId = 18;

    // Titled with the chain's province notice text, the province's name in its "{0}".
    static SecessionProvinceNotification* New(SecessionRecord* record);
    SecessionRecord* GetRecord() const { return record; }
    // Done once the province's progress reached 100 or its record was decided (or is gone).
    void CheckDone();

    SecessionRecord* record = nullptr;
};

// (also called WarAlertNotification: its chain is the alert's subject, with the chain's alert text key and
// icon)
class SecessionChainNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(SecessionChainNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kTypeId = 2;

    // Titled with the chain's notice text.
    static SecessionChainNotification* New(SecessionChain* chain);
    SecessionChain* GetChain() const { return chain; }

    SecessionChain* chain = nullptr;
};
} // namespace Game
