/*
 * Holds named hint lists, resolves their text keys at start and hands one message at a time to the
 * popup screen. Awake has to run before hints are drawn, since it registers the pool and seeds the
 * generator, and Start fills the messages that Show later takes from. The position in an ordered
 * list is kept in its entry, so it carries on from one showing to the next.
 */
#include "Game/Rules/Notifications/MessagePool.h"

#include <chrono>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// `text` with every `marker` turned into a line break, copied piece by piece (a replace in place makes
// GCC 12 at -O2 report an overlap that cannot happen).
std::string MessagePoolWithLineBreaks(const std::string& text, const std::string& marker)
{
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // With the marker "##", the text "a##b" is found at 1: "a" and a line break are copied, from
    // becomes 3, and the tail "b" follows after the loop. The marker must hold at least one
    // character, or from would never advance.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from))
    {
        out.append(text, from, at - from);
        out += Keys::kHintLineBreak;
        from = at + marker.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string MessagePoolTrim(const std::string& text)
{
    constexpr const char* kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    // Blank text has to leave here, because npos as a start position would make substr throw.
    if (first == std::string::npos)
        return std::string();
    // For "  ab " the first index is 2 and the last is 3, so two characters are kept.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}
} // namespace

int32_t HintGenerator::Range(int32_t min, int32_t max)
{
    // An empty range returns without advancing the state, so it does not shift later draws.
    if (max <= min)
        return min;
    // The three shifts keep a nonzero state nonzero. A zero state would stay zero forever, which
    // is why Seed replaces a zero seed.
    m_State ^= m_State << 13;
    m_State ^= m_State >> 7;
    m_State ^= m_State << 17;
    // Widened to 64 bits before subtracting, since the distance between two int32 values can
    // exceed int32. For 0 and 3 the span is 3 and the results are 0, 1 or 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(m_State % span));
}

MessagePoolEntry* MessagePoolEntry::New()
{
    auto* entry = static_cast<MessagePoolEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->MessageKeys = scriptrt::List<scriptrt::String*>::New();
    entry->Messages = scriptrt::List<scriptrt::String*>::New();
    return entry;
}

scriptrt::String* MessagePoolEntry::NextMessage(HintGenerator& generator)
{
    const int32_t count = Messages != nullptr ? Messages->Count() : 0;
    if (count == 0)
        return scriptrt::StringNew(Keys::kHintWithoutMessages);
    // A random draw leaves NextIndex untouched and may give the same message twice in a row.
    if (IsRandom)
        return (*Messages)[generator.Range(0, count)];
    if (NextIndex < 0 || NextIndex >= count)
        NextIndex = 0;
    scriptrt::String* message = (*Messages)[NextIndex];
    // With three messages, index 2 returns the last one and sets the next index to 0.
    NextIndex = NextIndex + 1 >= count ? 0 : NextIndex + 1;
    return message;
}

void MessagePool::Awake()
{
    SetInstance(this);
    // Entries that are already set are kept; the empty list is for a pool that has none.
    if (Entries == nullptr)
        Entries = scriptrt::List<MessagePoolEntry*>::New();
    // The seed is the steady clock's tick count, so the random hints do not follow one fixed
    // sequence.
    m_Generator.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void MessagePool::Start()
{
    TitleText = TextTable::LookUp(TitleKey);
    const std::string marker = Keys::kHintLineBreakMarker;
    for (int32_t i = 0; Entries != nullptr && i < Entries->Count(); ++i)
    {
        MessagePoolEntry* entry = (*Entries)[i];
        if (entry == nullptr || entry->MessageKeys == nullptr)
            continue;
        if (entry->Messages == nullptr)
            entry->Messages = scriptrt::List<scriptrt::String*>::New();
        for (int32_t k = 0; k < entry->MessageKeys->Count(); ++k)
        {
            const std::string text = scriptrt::StringToUTF8(TextTable::LookUp((*entry->MessageKeys)[k]));
            // Messages are appended in key order after whatever the list already holds, so running
            // Start twice would double them.
            entry->Messages->Add(scriptrt::StringNew(MessagePoolWithLineBreaks(text, marker).c_str()));
        }
    }
}

void MessagePool::OnDestroy()
{
    // A pool that has since been replaced as the instance must not clear its successor.
    if (s_Instance == this)
        SetInstance(nullptr);
}

void MessagePool::Show(scriptrt::String* name)
{
    const GameSession* session = GameSession::GetCurrent();
    // Leaving before any entry is asked means a refused call does not use up a message.
    if (session == nullptr || session->GetGameState() != GameSession::kStatePlaying)
        return;
    scriptrt::String* message = nullptr;
    for (int32_t i = 0; Entries != nullptr && i < Entries->Count(); ++i)
    {
        MessagePoolEntry* entry = (*Entries)[i];
        // The loop goes on after a match, so two entries sharing a name both move forward and the
        // later one's message is shown.
        if (entry != nullptr && scriptrt::StringEquals(entry->Name, name))
            message = entry->NextMessage(m_Generator);
    }
    // The popup is reached through a hook that may be unset; the entry has moved on by then all
    // the same.
    if (PopupScreens::Hooks.showMessage != nullptr)
        PopupScreens::Hooks.showMessage(TitleText, message);
}

void MessagePool::CollectTaggedEntries(scriptrt::List<scriptrt::String*>* target, scriptrt::String* identifier) const
{
    if (target == nullptr || identifier == nullptr)
        return;
    const std::string wanted = scriptrt::StringToUTF8(identifier);
    for (int32_t i = 0; Entries != nullptr && i < Entries->Count(); ++i)
    {
        const MessagePoolEntry* entry = (*Entries)[i];
        if (entry == nullptr || entry->MessageKeys == nullptr)
            continue;
        for (int32_t k = 0; k < entry->MessageKeys->Count(); ++k)
        {
            const scriptrt::String* key = (*entry->MessageKeys)[k];
            // Trimming applies to the stored key alone, so an identifier with outer spaces matches
            // nothing. An entry with two matching keys adds its name twice.
            if (key != nullptr && MessagePoolTrim(scriptrt::StringToUTF8(key)) == wanted)
                target->Add(entry->Name);
        }
    }
}

SCRIPTRT_CLASS(MessagePoolEntry, "Game.dll", "Game", "MessagePoolEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("Name", &MessagePoolEntry::Name);
    c.AddField("IsRandom", &MessagePoolEntry::IsRandom);
    c.AddField("MessageKeys", &MessagePoolEntry::MessageKeys);
    c.AddField("Messages", &MessagePoolEntry::Messages);
    c.AddField("NextIndex", &MessagePoolEntry::NextIndex);
}

SCRIPTRT_CLASS(MessagePool, "Game.dll", "Game", "MessagePool", VantoEngine::NovaBehaviour)
{
    c.AddField("TitleKey", &MessagePool::TitleKey);
    c.AddField("Entries", &MessagePool::Entries);
    c.AddField("TitleText", &MessagePool::TitleText);
    // These three are registered by name, which is how the engine finds its messages on a
    // behaviour.
    c.AddMethod<&MessagePool::Awake>("Awake");
    c.AddMethod<&MessagePool::Start>("Start");
    c.AddMethod<&MessagePool::OnDestroy>("OnDestroy");
}
} // namespace Game
