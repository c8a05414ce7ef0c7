#include "Runtime/GfxDevice/GfxDeviceSlots.h"

#include <iterator>

namespace
{
constexpr int kFirstListedSlot = 2;

constexpr const char* kGfxDeviceSlotNames[] = {
#define VANTO_GFX_SLOT_NAME(slot, Name, Ret, Params, Args, Qual, Kind) #Name,
    VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_SLOT_NAME) VANTO_GFX_THREADABLE_DEVICE_SLOTS(VANTO_GFX_SLOT_NAME)
#undef VANTO_GFX_SLOT_NAME
};
static_assert(std::size(kGfxDeviceSlotNames) == kGfxThreadableDeviceSlotCount - kFirstListedSlot);

// The list must number its slots consecutively, or the names above (and the declarations) shift.
constexpr int kGfxDeviceSlotNumbers[] = {
#define VANTO_GFX_SLOT_NUMBER(slot, Name, Ret, Params, Args, Qual, Kind) slot,
    VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_SLOT_NUMBER) VANTO_GFX_THREADABLE_DEVICE_SLOTS(VANTO_GFX_SLOT_NUMBER)
#undef VANTO_GFX_SLOT_NUMBER
};
constexpr bool GfxDeviceSlotsAreConsecutive()
{
    for (size_t i = 0; i < std::size(kGfxDeviceSlotNumbers); ++i)
    {
        if (kGfxDeviceSlotNumbers[i] != static_cast<int>(i) + kFirstListedSlot)
            return false;
    }
    return true;
}
static_assert(GfxDeviceSlotsAreConsecutive());
} // namespace

const char* GetGfxDeviceSlotName(int slot)
{
    if (slot < kFirstListedSlot || slot >= kGfxThreadableDeviceSlotCount)
        return "";
    return kGfxDeviceSlotNames[slot - kFirstListedSlot];
}
