#pragma once

// The analytics service as the game reaches it in a test: a manager in slot 21 for the scope of one
// test, the scripting API's shared handler made afresh over it, and the custom events the service
// accepted (kept in its local ring).

#include <string>
#include <variant>
#include <vector>

#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Platform/Analytics.h"

namespace gametestsupport
{
class AnalyticsCapture
{
public:
    AnalyticsCapture()
    {
        m_Manager = VANTO_NEW(VantoAnalyticsManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Manager);
        SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, m_Manager);
        // The shared handler is made on first use: this test's must reach this test's manager.
        VantoEngine::Analytics::Analytics::s_Implementation = nullptr;
    }
    ~AnalyticsCapture()
    {
        VantoEngine::Analytics::Analytics::s_Implementation = nullptr;
        SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
        DestroyAndFreeObject(m_Manager);
    }
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    // The custom events the service accepted, oldest first.
    std::vector<const VantoEngine::Analytics::UserCustomEvent*> Accepted() const
    {
        std::vector<const VantoEngine::Analytics::UserCustomEvent*> events;
        VantoEngine::Analytics::VantoAnalytics* service = m_Manager->GetAnalyticsIfCreated();
        if (service == nullptr)
            return events;
        for (const auto& event : service->GetLocalSink().GetRing().GetEvents())
            if (const auto* custom = std::get_if<VantoEngine::Analytics::UserCustomEvent>(&event))
                events.push_back(custom);
        return events;
    }
    // How many accepted custom events carry the name.
    size_t CountNamed(const std::string& name) const
    {
        size_t count = 0;
        for (const VantoEngine::Analytics::UserCustomEvent* event : Accepted())
            count += event->GetName() == name.c_str() ? 1 : 0;
        return count;
    }

private:
    VantoAnalyticsManager* m_Manager = nullptr;
};
} // namespace gametestsupport
