/*
 * Forwards typed preference reads and writes to the user-defaults store. Each key passes through
 * ToStoreKey first, in the setters and DeleteKey directly and in the reads through Lookup, so a
 * write and a later read of one engine key meet at the same entry. The typed reads fetch the entry
 * once and check its kind before they use its value.
 */
#include "Runtime/Platform/PlayerPrefs.h"

#include <optional>

#include "Shims/OS/UserDefaults.h"

namespace
{
std::optional<osshim::DefaultsValue> Lookup(std::string_view key)
{
    // Kept in a local because the view passed below points into it.
    const EngineString storeKey = PlayerPrefs::ToStoreKey(key);
    return osshim::UserDefaults::ValueForKey(std::string_view(storeKey.data(), storeKey.size()));
}

std::string_view View(const EngineString& text)
{
    // The view owns nothing. The setters pass a temporary key, which lives until the end of the
    // full expression and so through the store's call; a view kept longer would dangle.
    return std::string_view(text.data(), text.size());
}
} // namespace

bool PlayerPrefs::SetInt(std::string_view key, int32_t value)
{
    return osshim::UserDefaults::SetInteger(View(ToStoreKey(key)), value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value)
{
    return osshim::UserDefaults::SetFloat(View(ToStoreKey(key)), value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    return osshim::UserDefaults::SetString(View(ToStoreKey(key)), value);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue)
{
    // A wider integer is cut, not clamped: 0x100000005 reads as 5 and 0xFFFFFFFF as -1.
    const std::optional<osshim::DefaultsValue> value = Lookup(key);
    if (!value || !value->IsIntegerNumber())
        return defaultValue;
    // As the platform's number conversion: wider integers keep their low 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value->integer)));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    const std::optional<osshim::DefaultsValue> value = Lookup(key);
    if (!value || !value->IsFloatingNumber())
        return defaultValue;
    // An entry stored as double is rounded to float here.
    return static_cast<float>(value->real);
}

EngineString PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const std::optional<osshim::DefaultsValue> value = Lookup(key);
    if (!value || !value->IsString())
        return EngineString(defaultValue);
    // The length is passed along, so null bytes inside the text survive.
    return EngineString(value->text.data(), value->text.size());
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    return Lookup(key).has_value();
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    osshim::UserDefaults::RemoveObjectForKey(View(ToStoreKey(key)));
}

bool PlayerPrefs::Sync()
{
    return osshim::UserDefaults::Synchronize();
}

EngineString PlayerPrefs::ToStoreKey(std::string_view key)
{
    EngineString storeKey(key);
    for (char& c : storeKey)
    {
        // One byte replaces one byte, so the length stays: "a@b" becomes "a_b".
        if (c == '@')
            c = '_';
    }
    return storeKey;
}

void PlayerPrefs::SetFilePath(std::string_view path)
{
    osshim::UserDefaults::SetFilePath(path);
}

EngineString PlayerPrefs::GetFilePath()
{
    const std::string path = osshim::UserDefaults::GetFilePath();
    return EngineString(path.data(), path.size());
}
