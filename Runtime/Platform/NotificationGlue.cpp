#include "Runtime/Platform/NotificationGlue.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using osshim::PlistValue;
using Kind = osshim::PlistValue::Kind;

constexpr const char* kInvalidKeyValueType = "Invalid key/value type.";
constexpr int64_t kMaxDateTimeTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999

// Calendar numbers and the platform identifiers they stand for; all exist on this platform.
constexpr const char* kCalendarIdentifiers[kCalendarCount] = {
    osshim::kGregorianCalendar, osshim::kBuddhistCalendar,        osshim::kChineseCalendar,
    osshim::kHebrewCalendar,    osshim::kIslamicCalendar,         osshim::kIslamicCivilCalendar,
    osshim::kJapaneseCalendar,  osshim::kRepublicOfChinaCalendar, osshim::kPersianCalendar,
    osshim::kIndianCalendar,    osshim::kISO8601Calendar,
};

// Nesting deeper than this is refused like an unsupported value: a dictionary that contains itself, or
// a deeply nested payload from outside, would otherwise overflow the stack.
constexpr int kMaxConversionDepth = 64;
thread_local int t_ConversionDepth = 0;

class ConversionDepthGuard
{
public:
    ConversionDepthGuard()
    {
        if (t_ConversionDepth >= kMaxConversionDepth)
            RaiseVantoException("%s", kInvalidKeyValueType);
        ++t_ConversionDepth;
    }
    ~ConversionDepthGuard() { --t_ConversionDepth; }
    ConversionDepthGuard(const ConversionDepthGuard&) = delete;
    ConversionDepthGuard& operator=(const ConversionDepthGuard&) = delete;
};

struct ReceivedNotifications
{
    std::vector<std::unique_ptr<osshim::LocalNotification>> local;
    std::vector<RemoteNotificationRecord> remote;
    std::vector<uint8_t> deviceToken;
    EngineString registrationError;
};

ReceivedNotifications& Received()
{
    static ReceivedNotifications s_Received;
    return s_Received;
}

EngineString ToEngineString(const std::string& text)
{
    return EngineString(text.data(), text.size());
}

// ---- Managed side: classes and calls by name -----------------------------------------------------

ScriptingClass* CoreClass(const char* nameSpace, const char* name)
{
    return FindClassInAssembly("mscorlib.dll", nameSpace, name);
}

// A method by name on the object's class (bases included), falling back to the explicit interface
// implementation's name.
ScriptingMethod FindMethod(ScriptingObject* object, const char* name, const char* fallback, int argumentCount)
{
    const ScriptingClass* klass = ScriptingObjectGetClass(object);
    ScriptingMethod method = ScriptingClassGetMethodByName(klass, name, argumentCount);
    if (method.IsNull() && fallback != nullptr)
        method = ScriptingClassGetMethodByName(klass, fallback, argumentCount);
    if (method.IsNull())
        RaiseVantoException("%s", kInvalidKeyValueType);
    return method;
}

// Invokes on the unboxed value for value types, on the object otherwise; a managed exception
// continues to the caller's invoke.
ScriptingObject* Invoke(ScriptingObject* object, ScriptingMethod method, void** arguments)
{
    void* self = object;
    if (object != nullptr && ScriptingClassIsValueType(ScriptingObjectGetClass(object)))
        self = ScriptingObjectUnbox(object);
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = scriptrt::RuntimeInvoke(method.method, self, arguments, &exception);
    if (exception != nullptr)
        RaiseManagedException(exception);
    return result;
}

ScriptingObject* InvokeNoArgumentMethod(ScriptingObject* object, const char* name, const char* fallback = nullptr)
{
    return Invoke(object, FindMethod(object, name, fallback, 0), nullptr);
}

ScriptingObject* NewDefault(const char* nameSpace, const char* name)
{
    ScriptingClass* klass = CoreClass(nameSpace, name);
    if (klass == nullptr)
        RaiseVantoException("%s", kInvalidKeyValueType);
    ScriptingObject* exception = nullptr;
    ScriptingObject* object = CreateScriptingObjectWithConstructor(klass, &exception);
    if (exception != nullptr)
        RaiseManagedException(exception);
    if (object == nullptr)
        RaiseVantoException("%s", kInvalidKeyValueType);
    return object;
}

template <class T> ScriptingObject* Box(const char* name, T value)
{
    return ScriptingValueBox(CoreClass("System", name), &value);
}

bool IsClass(const ScriptingClass* klass, const char* nameSpace, const char* name)
{
    const ScriptingClass* base = CoreClass(nameSpace, name);
    return base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

template <class T> T UnboxAs(ScriptingObject* boxed)
{
    return *static_cast<T*>(ScriptingObjectUnbox(boxed));
}

ScriptingObject* NewDateTime(double secondsSinceReferenceDate)
{
    // Dates from outside (remote notifications) may be anything; they are kept in DateTime's range.
    int64_t ticks = 0;
    const double exact = secondsSinceReferenceDate * 10000000.0 + static_cast<double>(kReferenceDateTicks);
    if (std::isnan(exact) || exact <= 0.0)
        ticks = 0;
    else if (exact >= static_cast<double>(kMaxDateTimeTicks))
        ticks = kMaxDateTimeTicks;
    else
        ticks = static_cast<int64_t>(secondsSinceReferenceDate * 10000000.0) + kReferenceDateTicks;
    ScriptingClass* klass = CoreClass("System", "DateTime");
    int64_t zero = 0;
    ScriptingObject* date = ScriptingValueBox(klass, &zero);
    ScriptingMethod constructor = ScriptingClassGetMethodByName(klass, ".ctor", 1);
    if (constructor.IsNull())
        RaiseVantoException("%s", kInvalidKeyValueType);
    void* arguments[] = {&ticks};
    Invoke(date, constructor, arguments);
    return date;
}

ScriptingObject* BytesToManaged(const std::vector<uint8_t>& bytes)
{
    ScriptingObject* list = NewDefault("System.Collections", "ArrayList");
    ScriptingMethod add = FindMethod(list, "Add", nullptr, 1);
    for (uint8_t byte : bytes)
    {
        void* arguments[] = {Box("Byte", byte)};
        Invoke(list, add, arguments);
    }
    return list;
}

ScriptingObject* NumberToManaged(const PlistValue& number)
{
    if (number.typeCode.size() != 1)
        return nullptr;
    switch (number.typeCode[0])
    {
    case 'c':
        return Box("Boolean", number.BoolValue());
    case 'd':
        return Box("Double", number.DoubleValue());
    case 'f':
        return Box("Single", static_cast<float>(number.DoubleValue()));
    case 'i':
        return Box("Int32", static_cast<int32_t>(number.IntegerValue()));
    case 'q':
        return Box("Int64", number.IntegerValue());
    default:
        return nullptr;
    }
}

// Visits the elements of an enumerable in order.
template <class Visit> void Enumerate(ScriptingObject* enumerable, const char* fallback, Visit visit)
{
    ScriptingObject* enumerator = InvokeNoArgumentMethod(enumerable, "GetEnumerator", fallback);
    if (enumerator == nullptr)
        return;
    ScriptingMethod moveNext = FindMethod(enumerator, "MoveNext", "System.Collections.IEnumerator.MoveNext", 0);
    while (UnboxAs<bool>(Invoke(enumerator, moveNext, nullptr)))
        visit(enumerator);
}

PlistValue ManagedListToPlatform(ScriptingObject* list)
{
    const int32_t count = UnboxAs<int32_t>(
        InvokeNoArgumentMethod(list, "get_Count", "System.Collections.Generic.ICollection`1.get_Count"));
    bool isBytes = false;
    if (count > 0)
    {
        int32_t zero = 0;
        void* arguments[] = {&zero};
        ScriptingObject* first =
            Invoke(list, FindMethod(list, "get_Item", "System.Collections.Generic.IList`1.get_Item", 1), arguments);
        isBytes = first != nullptr && IsClass(ScriptingObjectGetClass(first), "System", "Byte");
    }
    const char* enumeratorFallback = "System.Collections.Generic.IEnumerable`1.GetEnumerator";
    if (isBytes)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(count), 0);
        size_t index = 0;
        Enumerate(list, enumeratorFallback,
                  [&](ScriptingObject* enumerator)
                  {
                      ScriptingObject* element = InvokeNoArgumentMethod(enumerator, "get_Current");
                      if (element == nullptr || !IsClass(ScriptingObjectGetClass(element), "System", "Byte"))
                          RaiseVantoException("%s", kInvalidKeyValueType);
                      // The count bounds the data even if the enumeration runs longer.
                      if (index < bytes.size())
                          bytes[index++] = UnboxAs<uint8_t>(element);
                  });
        return PlistValue::Data(std::move(bytes));
    }
    PlistValue array = PlistValue::Array();
    Enumerate(list, enumeratorFallback,
              [&](ScriptingObject* enumerator)
              {
                  if (std::optional<PlistValue> element =
                          ManagedObjectToPlatform(InvokeNoArgumentMethod(enumerator, "get_Current")))
                      array.elements.push_back(std::move(*element));
              });
    return array;
}

// The "aps" entry: alert (a text, or a dictionary with "body" and "show-view"), badge and sound.
void ParseAps(const PlistValue& aps, RemoteNotificationRecord& record)
{
    if (aps.kind != Kind::Dictionary)
        return;
    if (const PlistValue* alert = aps.Find("alert"))
    {
        if (alert->kind == Kind::Dictionary)
        {
            if (const PlistValue* body = alert->Find("body"); body != nullptr && body->kind == Kind::String)
                record.alertBody = ToEngineString(body->text);
            if (const PlistValue* showView = alert->Find("show-view"))
                record.hasAction = showView->BoolValue() ? 1 : 0;
        }
        else if (alert->kind == Kind::String)
        {
            record.alertBody = ToEngineString(alert->text);
        }
    }
    if (const PlistValue* badge = aps.Find("badge"))
    {
        if (badge->kind == Kind::Number)
        {
            record.badgeNumber = static_cast<int32_t>(badge->IntegerValue());
        }
        else if (badge->kind == Kind::String)
        {
            // A text badge reads as its leading number, 0 when it has none.
            int32_t value = 0;
            const char* begin = badge->text.data();
            std::from_chars(begin, begin + badge->text.size(), value);
            record.badgeNumber = value;
        }
    }
    if (const PlistValue* sound = aps.Find("sound"); sound != nullptr && sound->kind == Kind::String)
        record.soundName = ToEngineString(sound->text);
}

std::optional<std::string> ToOptionalText(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    return std::string(text);
}

std::optional<std::string>* TextField(osshim::LocalNotification& notification, NotificationText which)
{
    switch (which)
    {
    case NotificationText::AlertBody:
        return &notification.alertBody;
    case NotificationText::AlertAction:
        return &notification.alertAction;
    case NotificationText::LaunchImage:
        return &notification.alertLaunchImage;
    case NotificationText::SoundName:
        return &notification.soundName;
    }
    return nullptr;
}
} // namespace

// ---- Received notifications ----------------------------------------------------------------------------

void QueueLocalNotification(const osshim::LocalNotification& notification)
{
    Received().local.push_back(std::make_unique<osshim::LocalNotification>(notification));
}

void QueueRemoteNotification(const osshim::PlistValue& dictionary)
{
    Received().remote.push_back(ParseRemoteNotification(dictionary));
}

void StoreDeviceToken(const std::vector<uint8_t>& token)
{
    Received().deviceToken = token;
}

void StoreRemoteRegistrationError(const char* localizedDescription)
{
    Received().registrationError =
        localizedDescription != nullptr && localizedDescription[0] != '\0' ? localizedDescription : "unknown error";
}

const std::vector<uint8_t>& GetDeviceToken()
{
    return Received().deviceToken;
}

const EngineString& GetRemoteRegistrationError()
{
    return Received().registrationError;
}

size_t GetRemoteNotificationCount()
{
    return Received().remote.size();
}

const RemoteNotificationRecord* GetRemoteNotificationAt(size_t index)
{
    return index < Received().remote.size() ? &Received().remote[index] : nullptr;
}

void ClearReceivedNotifications()
{
    Received() = ReceivedNotifications();
}

// ---- Local notifications -----------------------------------------------------------------------------------

void CreateLocalNotification(LocalNotificationWrapper& wrapper)
{
    wrapper.notification = osshim::NewLocalNotification();
}

void DestroyLocalNotificationWrapper(LocalNotificationWrapper& wrapper)
{
    wrapper.notification.reset();
}

int32_t GetLocalNotificationCount()
{
    return static_cast<int32_t>(Received().local.size());
}

LocalNotificationWrapper* GetLocalNotificationAt(int32_t index)
{
    auto* wrapper = VANTO_NEW(LocalNotificationWrapper, kMemDefault)();
    wrapper->notification = std::make_unique<osshim::LocalNotification>(*Received().local[static_cast<size_t>(index)]);
    return wrapper;
}

double GetNotificationFireDate(const LocalNotificationWrapper& wrapper)
{
    if (!wrapper.notification || !wrapper.notification->fireDate)
        return 0.0;
    return *wrapper.notification->fireDate;
}

void SetNotificationFireDate(LocalNotificationWrapper& wrapper, double secondsSinceReferenceDate)
{
    if (wrapper.notification)
        wrapper.notification->fireDate = secondsSinceReferenceDate;
}

std::optional<EngineString> GetNotificationTimeZone(const LocalNotificationWrapper& wrapper)
{
    if (!wrapper.notification || !wrapper.notification->timeZone)
        return std::nullopt;
    return ToEngineString(*wrapper.notification->timeZone);
}

void SetNotificationTimeZone(LocalNotificationWrapper& wrapper, const char* name)
{
    if (!wrapper.notification)
        return;
    if (name != nullptr && osshim::IsKnownTimeZone(name))
        wrapper.notification->timeZone = std::string(name);
    else
        wrapper.notification->timeZone.reset();
}

uint32_t GetNotificationRepeatInterval(const LocalNotificationWrapper& wrapper)
{
    return wrapper.notification ? wrapper.notification->repeatInterval : 0;
}

void SetNotificationRepeatInterval(LocalNotificationWrapper& wrapper, uint32_t interval)
{
    if (wrapper.notification)
        wrapper.notification->repeatInterval = interval;
}

int32_t GetNotificationRepeatCalendar(const LocalNotificationWrapper* wrapper)
{
    std::string identifier;
    if (wrapper != nullptr && wrapper->notification && wrapper->notification->repeatCalendar)
        identifier = *wrapper->notification->repeatCalendar;
    else
        identifier = osshim::CurrentCalendarIdentifier();
    for (int32_t number = 0; number < kCalendarCount; ++number)
        if (identifier == kCalendarIdentifiers[number])
            return number;
    return 0;
}

void SetNotificationRepeatCalendar(LocalNotificationWrapper& wrapper, int32_t number)
{
    if (!wrapper.notification || number < 0 || number >= kCalendarCount)
        return;
    wrapper.notification->repeatCalendar = std::string(kCalendarIdentifiers[number]);
}

std::optional<EngineString> GetNotificationText(const LocalNotificationWrapper& wrapper, NotificationText which)
{
    if (!wrapper.notification)
        return std::nullopt;
    const std::optional<std::string>* field = TextField(*wrapper.notification, which);
    if (field == nullptr || !*field)
        return std::nullopt;
    return ToEngineString(**field);
}

void SetNotificationText(LocalNotificationWrapper& wrapper, NotificationText which, const char* text)
{
    if (!wrapper.notification)
        return;
    if (std::optional<std::string>* field = TextField(*wrapper.notification, which))
        *field = ToOptionalText(text);
}

bool GetNotificationHasAction(const LocalNotificationWrapper& wrapper)
{
    return wrapper.notification && wrapper.notification->hasAction;
}

void SetNotificationHasAction(LocalNotificationWrapper& wrapper, bool hasAction)
{
    if (wrapper.notification)
        wrapper.notification->hasAction = hasAction;
}

int32_t GetNotificationBadgeNumber(const LocalNotificationWrapper& wrapper)
{
    return wrapper.notification ? wrapper.notification->applicationIconBadgeNumber : 0;
}

void SetNotificationBadgeNumber(LocalNotificationWrapper& wrapper, int32_t badge)
{
    if (wrapper.notification)
        wrapper.notification->applicationIconBadgeNumber = badge;
}

const char* GetDefaultNotificationSoundName()
{
    return osshim::kLocalNotificationDefaultSoundName;
}

ScriptingObject* GetNotificationUserInfo(const LocalNotificationWrapper& wrapper)
{
    if (!wrapper.notification || !wrapper.notification->userInfo)
        return nullptr;
    return PlatformDictionaryToManaged(*wrapper.notification->userInfo);
}

void SetNotificationUserInfo(LocalNotificationWrapper& wrapper, ScriptingObject* dictionary)
{
    if (!wrapper.notification)
        return;
    if (dictionary == nullptr)
    {
        wrapper.notification->userInfo.reset();
        return;
    }
    // Converted whole before it replaces anything, so a raise leaves the old user info.
    PlistValue converted = ManagedDictionaryToPlatform(dictionary);
    wrapper.notification->userInfo = std::move(converted);
}

// ---- Remote notifications ------------------------------------------------------------------------------------

RemoteNotificationRecord ParseRemoteNotification(const osshim::PlistValue& dictionary)
{
    RemoteNotificationRecord record;
    for (const osshim::PlistEntry& entry : dictionary.entries)
    {
        if (entry.key.kind == Kind::String && entry.key.text == "aps")
        {
            ParseAps(entry.value, record);
            continue;
        }
        if (!record.userInfo)
            record.userInfo = PlistValue::Dictionary();
        record.userInfo->Set(entry.key, entry.value);
    }
    return record;
}

ScriptingObject* GetRemoteUserInfo(const RemoteNotificationRecord& record)
{
    if (!record.userInfo)
        return nullptr;
    return PlatformDictionaryToManaged(*record.userInfo);
}

// ---- Conversions --------------------------------------------------------------------------------------------------

ScriptingObject* PlatformObjectToManaged(const osshim::PlistValue& value)
{
    const ConversionDepthGuard depth;
    switch (value.kind)
    {
    case Kind::Dictionary:
        return PlatformDictionaryToManaged(value);
    case Kind::Array:
    {
        ScriptingObject* list = NewDefault("System.Collections", "ArrayList");
        ScriptingMethod add = FindMethod(list, "Add", nullptr, 1);
        for (const PlistValue& element : value.elements)
        {
            if (ScriptingObject* converted = PlatformObjectToManaged(element))
            {
                void* arguments[] = {converted};
                Invoke(list, add, arguments);
            }
        }
        return list;
    }
    case Kind::String:
        return ScriptingStringNewLen(value.text.data(), value.text.size());
    case Kind::Data:
        return BytesToManaged(value.bytes);
    case Kind::Date:
        return NewDateTime(value.seconds);
    case Kind::Number:
        return NumberToManaged(value);
    case Kind::Other:
        break;
    }
    RaiseVantoException("%s", kInvalidKeyValueType);
}

ScriptingObject* PlatformDictionaryToManaged(const osshim::PlistValue& dictionary)
{
    ScriptingObject* table = NewDefault("System.Collections", "Hashtable");
    ScriptingMethod add = FindMethod(table, "Add", nullptr, 2);
    for (const osshim::PlistEntry& entry : dictionary.entries)
    {
        if (entry.key.kind != Kind::String)
            RaiseVantoException("%s", kInvalidKeyValueType);
        ScriptingObject* converted = PlatformObjectToManaged(entry.value);
        if (converted == nullptr)
            continue;
        void* arguments[] = {ScriptingStringNewLen(entry.key.text.data(), entry.key.text.size()), converted};
        Invoke(table, add, arguments);
    }
    return table;
}

std::optional<osshim::PlistValue> ManagedObjectToPlatform(ScriptingObject* object)
{
    if (object == nullptr)
        return std::nullopt;
    const ConversionDepthGuard depth;
    const ScriptingClass* klass = ScriptingObjectGetClass(object);
    if (IsClass(klass, "System.Collections", "IDictionary"))
        return ManagedDictionaryToPlatform(object);
    if (IsClass(klass, "System.Collections", "IList"))
        return ManagedListToPlatform(object);
    if (IsClass(klass, "System", "String"))
    {
        const EngineString text = ScriptingStringToUTF8(static_cast<ScriptingString*>(object));
        return PlistValue::String(std::string_view(text.data(), text.size()));
    }
    if (IsClass(klass, "System", "DateTime"))
    {
        ScriptingObject* universal = InvokeNoArgumentMethod(object, "ToUniversalTime");
        const int64_t ticks = UnboxAs<int64_t>(InvokeNoArgumentMethod(universal, "get_Ticks"));
        return PlistValue::Date(static_cast<double>(ticks - kReferenceDateTicks) / 10000000.0);
    }
    if (IsClass(klass, "System", "Int32"))
        return PlistValue::Int32(UnboxAs<int32_t>(object));
    if (IsClass(klass, "System", "Int64"))
        return PlistValue::Int64(UnboxAs<int64_t>(object));
    if (IsClass(klass, "System", "Single"))
        return PlistValue::Float(UnboxAs<float>(object));
    if (IsClass(klass, "System", "Double"))
        return PlistValue::Double(UnboxAs<double>(object));
    if (IsClass(klass, "System", "Boolean"))
        return PlistValue::Bool(UnboxAs<bool>(object));
    RaiseVantoException("%s", kInvalidKeyValueType);
}

osshim::PlistValue ManagedDictionaryToPlatform(ScriptingObject* dictionary)
{
    PlistValue result = PlistValue::Dictionary();
    Enumerate(dictionary, "System.Collections.IEnumerable.GetEnumerator",
              [&](ScriptingObject* enumerator)
              {
                  ScriptingObject* key =
                      InvokeNoArgumentMethod(enumerator, "get_Key", "System.Collections.IDictionaryEnumerator.get_Key");
                  if (key == nullptr || !IsClass(ScriptingObjectGetClass(key), "System", "String"))
                      RaiseVantoException("%s", kInvalidKeyValueType);
                  ScriptingObject* value = InvokeNoArgumentMethod(enumerator, "get_Value",
                                                                  "System.Collections.IDictionaryEnumerator.get_Value");
                  std::optional<PlistValue> convertedKey = ManagedObjectToPlatform(key);
                  std::optional<PlistValue> convertedValue = ManagedObjectToPlatform(value);
                  if (convertedKey && convertedValue)
                      result.Set(*convertedKey, std::move(*convertedValue));
              });
    return result;
}
