#include "Runtime/Core/Math/CurveVersion.h"

#include <atomic>

namespace
{
// Curves are read on loading threads too. 0 is never handed out.
std::atomic<uint64_t> s_LastCurveVersion{0};
} // namespace

void CurveVersion::Renew()
{
    m_Value = s_LastCurveVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}
