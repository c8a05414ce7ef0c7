#pragma once

#include <cstdint>

#include "Runtime/Serialize/TransferKindTraits.h"

// A 32-bit set of flags (layer masks). Version 1 data kept only the lower 16 bits meaningful: a value
// with bit 5 set there stood for every upper layer as well.
struct BitField
{
    uint32_t m_Bits = 0;

    static const char* GetTypeString() { return "BitField"; }

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", 0x400001);
        if constexpr (kIsReadingTransfer<TransferFunction>)
        {
            if (IsVersionOneData(transfer) && (m_Bits & 0x20) != 0)
                m_Bits |= 0xFFFF0000u;
        }
    }

private:
    // Stream data always has the running layout.
    template <typename TransferFunction> static bool IsVersionOneData(TransferFunction& transfer)
    {
        if constexpr (requires { transfer.GetDataVersion(); })
            return transfer.GetDataVersion() == 1;
        else if constexpr (requires { transfer.IsVersion(1); })
            return transfer.IsVersion(1);
        else
            return false;
    }
};
