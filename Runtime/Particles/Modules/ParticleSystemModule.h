#pragma once

// The base of every particle module: the enabled flag, transferred first in each module's node, and
// the module frame shared by the modules whose kernels come later (their defaults, transfer and
// consistency check), so that a stored system reads every module node.

class ParticleSystemModule
{
public:
    ParticleSystemModule() = default;
    virtual ~ParticleSystemModule() = default;
    ParticleSystemModule(const ParticleSystemModule&) = delete;
    ParticleSystemModule& operator=(const ParticleSystemModule&) = delete;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    bool enabled = false;

protected:
    template <class TransferFunction> void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

// A module whose own settings and kernels come with its own work: a flag that starts clear, read
// and written in its node so that stored systems load.
template <const char* const* Name> class ParticleFlagModule : public ParticleSystemModule
{
public:
    ParticleFlagModule() { Reset(); }
    static const char* GetTypeString() { return *Name; }
    void Reset() { enabled = false; }
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }
};
