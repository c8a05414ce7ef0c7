#pragma once

// VantoEngine.Analytics: custom events (a name, optionally with typed named parameters) and purchase
// transactions sent to the engine's analytics service. Recording, queueing and upload are native.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Decimal.h"

namespace VantoEngine::Analytics
{
// The result of a send. 0 and 1 are fixed here; the native side supplies the other values.
enum class AnalyticsResult : int32_t
{
    Ok = 0,
    NotInitialized = 1, // no analytics service
};
} // namespace VantoEngine::Analytics

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Analytics::AnalyticsResult)

namespace VantoEngine::Analytics
{
// Typed, named parameters collected into one native event.
class CustomEventData final : public scriptrt::ManagedObject, public scriptrt::IDisposable
{
    SCRIPTRT_MANAGED_CLASS(CustomEventData)
public:
    static CustomEventData* New(scriptrt::String* name);
    void Construct(scriptrt::String* name);
    void Finalize() override;
    void Dispose();

    bool Add(scriptrt::String* key, scriptrt::String* value);
    bool Add(scriptrt::String* key, bool value);
    bool Add(scriptrt::String* key, char16_t value);
    bool Add(scriptrt::String* key, uint8_t value);
    bool Add(scriptrt::String* key, int8_t value);
    bool Add(scriptrt::String* key, int16_t value);
    bool Add(scriptrt::String* key, uint16_t value);
    bool Add(scriptrt::String* key, int32_t value);
    bool Add(scriptrt::String* key, uint32_t value);
    bool Add(scriptrt::String* key, int64_t value);
    bool Add(scriptrt::String* key, uint64_t value);
    // Through a decimal, so the single's short text is what arrives (0.1f as 0.1).
    bool Add(scriptrt::String* key, float value);
    bool Add(scriptrt::String* key, double value);
    bool Add(scriptrt::String* key, scriptrt::Decimal value);
    // Every entry by its value's exact type; ArgumentException for a reference type it cannot send
    // (earlier entries stay added). Returns true.
    bool Add(scriptrt::ManagedObject* dictionary);

    void* m_Ptr = nullptr; // the native event; null once destroyed
};

// The link to the native analytics service.
class VantoAnalyticsHandler final : public scriptrt::ManagedObject, public scriptrt::IDisposable
{
    SCRIPTRT_MANAGED_CLASS(VantoAnalyticsHandler)
public:
    static VantoAnalyticsHandler* New();
    void Construct();
    void Finalize() override;
    void Dispose();

    // Null receipt and signature go out as empty texts.
    AnalyticsResult Transaction(scriptrt::String* productId, double amount, scriptrt::String* currency,
                                scriptrt::String* receiptPurchaseData, scriptrt::String* signature,
                                bool usingIAPService);
    AnalyticsResult CustomEvent(scriptrt::String* customEventName);
    AnalyticsResult CustomEvent(CustomEventData* eventData);

    void* m_Ptr = nullptr; // the native service; null when there is none
};

class Analytics final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Analytics)
public:
    // ArgumentException for a null or empty name.
    static AnalyticsResult CustomEvent(scriptrt::String* customEventName);
    // A null dictionary sends the name only.
    static AnalyticsResult CustomEvent(scriptrt::String* customEventName, scriptrt::ManagedObject* eventData);
    static AnalyticsResult Transaction(scriptrt::String* productId, scriptrt::Decimal amount,
                                       scriptrt::String* currency, scriptrt::String* receiptPurchaseData,
                                       scriptrt::String* signature, bool usingIAPService);

    static VantoAnalyticsHandler* s_Implementation; // the shared handler, made on first use

private:
    static VantoAnalyticsHandler* GetHandler();
};
} // namespace VantoEngine::Analytics
