#pragma once

// The stable control identifiers of one immediate-mode GUI behaviour or window: the records are kept from
// event to event, so controls that declare the same hints in the same order keep their identifiers. Each GUI
// call resets the cursor and the keyboard-focus tracking. Behaviours own theirs; the GUI module fills and
// reads them.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"

struct ControlIdRecord
{
    int32_t hint = 0;
    int32_t id = 0;
    int32_t focusable = 0;
    Rectf rect{-1.0f, -1.0f, -1.0f, -1.0f};
};

struct ControlIdList
{
    static constexpr int32_t kPhaseStart = 1;
    static constexpr int32_t kPhaseFocusedMet = 2;
    static constexpr int32_t kPhaseAfterFocused = 3;

    int32_t phase = kPhaseStart;
    int32_t firstFocusable = -1;
    int32_t lastFocusable = -1;
    int32_t previousFocusable = -1;
    int32_t nextFocusable = -1;
    bool focusedFound = false;
    dynamic_array<ControlIdRecord> records{kMemGUI};
    size_t cursor = 0; // the next record to match

    // The start of a GUI call: the focus tracking and the cursor; the records stay.
    void Reset()
    {
        phase = kPhaseStart;
        firstFocusable = lastFocusable = previousFocusable = nextFocusable = -1;
        focusedFound = false;
        cursor = 0;
    }
};
