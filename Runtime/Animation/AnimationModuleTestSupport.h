#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

// An animation module that writes down the bindings the other modules hand it. It is the published module
// while it lives; the one published before comes back when it goes.
class RecordingAnimationModule final : public IAnimation
{
public:
    struct Registration
    {
        int32_t classID;
        int32_t bindingKind;
        IAnimationBinding* binding;
    };

    RecordingAnimationModule() : m_Previous(GetIAnimation()) { SetIAnimation(this); }
    ~RecordingAnimationModule() override { SetIAnimation(m_Previous); }
    RecordingAnimationModule(const RecordingAnimationModule&) = delete;
    RecordingAnimationModule& operator=(const RecordingAnimationModule&) = delete;

    bool GetBoneIndices(Vanto::Component&, const uint32_t*, uint32_t, uint16_t*) override { return false; }
    void RegisterBinding(int32_t classID, int32_t bindingKind, IAnimationBinding* binding) override
    {
        registrations.push_back({classID, bindingKind, binding});
    }
    JobFence GetEvaluationFence(Vanto::Component&) override { return {}; }

    // The last binding registered for the class under the kind; null when there is none.
    IAnimationBinding* Find(int32_t classID, int32_t bindingKind) const
    {
        for (size_t i = registrations.size(); i-- > 0;)
            if (registrations[i].classID == classID && registrations[i].bindingKind == bindingKind)
                return registrations[i].binding;
        return nullptr;
    }

    std::vector<Registration> registrations;

private:
    IAnimation* m_Previous;
};
