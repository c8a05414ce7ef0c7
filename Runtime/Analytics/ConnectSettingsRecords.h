/*
 * Holds the settings of three services as records over a common base that carries the owner
 * pointer and the reset hooks. Each record lists its fields in a Transfer template, and the
 * transfer object passed in decides what is done with them. The order of the Transfer and Align
 * calls sets the layout of the data, so data already stored depends on it staying the same.
 */
#pragma once

// The per-service records of the connect settings. Each belongs to one VantoConnectSettings, which
// registers it and resets it with itself.

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

class VantoConnectSettings;

class BaseConnectSettings
{
public:
    // Virtual, so a record can be deleted through a base pointer.
    virtual ~BaseConnectSettings() = default;
    // Stores the pointer only; the record does not own or delete its owner.
    virtual void SetOwner(VantoConnectSettings* owner) { m_Owner = owner; }
    virtual void Reset() {}
    virtual void OnOwnerDestroyed() {}

    VantoConnectSettings* GetOwner() const { return m_Owner; }

private:
    VantoConnectSettings* m_Owner = nullptr;
};

class CrashReportingSettings final : public BaseConnectSettings
{
public:
    // The event URL is kept.
    void Reset() override { m_Enabled = false; }

    static const char* GetTypeString() { return "CrashReportingSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(m_EventUrl, "m_EventUrl");
        // A string can end at any length, so the position is aligned before the next field.
        transfer.Align();
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Align();
    }

    EngineString m_EventUrl;
    bool m_Enabled = false;
};

class VantoAnalyticsSettings final : public BaseConnectSettings
{
public:
    // The two test URLs are kept.
    void Reset() override
    {
        // These values repeat the member initialisers below, so change both together.
        m_Enabled = false;
        m_InitializeOnStartup = true;
        m_TestMode = false;
    }

    static const char* GetTypeString() { return "VantoAnalyticsSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The three flags are packed one after another and share the single Align that follows
        // them.
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
        transfer.TransferString(m_TestEventUrl, "m_TestEventUrl");
        transfer.Align();
        transfer.TransferString(m_TestConfigUrl, "m_TestConfigUrl");
        transfer.Align();
        transfer.Align();
    }

    bool m_Enabled = false;
    bool m_InitializeOnStartup = true;
    bool m_TestMode = false;
    EngineString m_TestEventUrl;
    EngineString m_TestConfigUrl;
};

class VantoAdsSettings final : public BaseConnectSettings
{
public:
    // All 32 bits are set, so a test of any one bit succeeds.
    static constexpr uint32_t kAllPlatforms = 0xFFFFFFFFu;

    void Reset() override
    {
        m_Enabled = false;
        m_EnabledPlatforms = kAllPlatforms;
        m_InitializeOnStartup = true;
        m_TestMode = false;
        // The game ids are emptied too, so this Reset returns every field to its initial value,
        // unlike the other two records, which keep their URLs.
        m_IosGameId.clear();
        m_AndroidGameId.clear();
    }

    static const char* GetTypeString() { return "VantoAdsSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
        // Comes after the three flags although it is declared second: the transfer order counts,
        // not the member order. The Align before it puts the 32-bit value on a boundary.
        transfer.Transfer(m_EnabledPlatforms, "m_EnabledPlatforms");
        transfer.TransferString(m_IosGameId, "m_IosGameId");
        transfer.Align();
        transfer.TransferString(m_AndroidGameId, "m_AndroidGameId");
        transfer.Align();
    }

    bool m_Enabled = false;
    uint32_t m_EnabledPlatforms = kAllPlatforms;
    bool m_InitializeOnStartup = true;
    bool m_TestMode = false;
    EngineString m_IosGameId;
    EngineString m_AndroidGameId;
};
