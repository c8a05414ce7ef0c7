#pragma once

#include <cstdint>

class MessageIdentifierList;

// Option bits of a message.
enum MessageOptions : int32_t
{
    kMessageSendToScripts = 1,      // scripted behaviours may receive it through their generic handler
    kMessageNotNumbered = 2,        // left out of the numbering; its ID stays -1 and it is never sent
    kMessageDontSendToDisabled = 4, // a scripted behaviour receives it only while enabled
};

constexpr int32_t kNoMessageParameterType = -1;
constexpr int32_t kUnnumberedMessageID = -1;

// One message an engine unit can send. Identifiers are statically allocated and link
// themselves into a list before main; MessageHandler::Initialize numbers them. The
// parameter type is named by its persistent class identifier so that an identifier does
// not need the class's unit, which may be an optional module.
class MessageIdentifier
{
public:
    // An identifier linked into the process-wide list must have static storage duration.
    MessageIdentifier(const char* name, int32_t parameterTypeID, int32_t options,
                      const char* scriptParameterClassName = nullptr, MessageIdentifierList* list = nullptr);
    MessageIdentifier(const MessageIdentifier&) = delete;
    MessageIdentifier& operator=(const MessageIdentifier&) = delete;

    const char* name;                     // also the scripted method's name
    const char* scriptParameterClassName; // null when the scripting class matches the native type
    int32_t messageID = kUnnumberedMessageID;
    int32_t parameterTypeID; // persistent class identifier, kNoMessageParameterType for no data
    int32_t options;

    const MessageIdentifier* GetNext() const { return m_Next; }

private:
    friend class MessageIdentifierList;
    MessageIdentifier* m_Next = nullptr;
};

// Identifiers in definition order. Intrusive: it allocates nothing and owns nothing.
class MessageIdentifierList
{
public:
    constexpr MessageIdentifierList() = default;
    MessageIdentifierList(const MessageIdentifierList&) = delete;
    MessageIdentifierList& operator=(const MessageIdentifierList&) = delete;

    void Append(MessageIdentifier& identifier);
    MessageIdentifier* GetFirst() const { return m_First; }

private:
    MessageIdentifier* m_First = nullptr;
    MessageIdentifier* m_Last = nullptr;
};

// The process-wide list; usable during static initialisation.
MessageIdentifierList& GetMessageIdentifierList();
