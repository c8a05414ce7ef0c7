/*
 * Walks a list backwards while the receivers of the message may shorten it.
 */
#include "Runtime/Objects/NotifyInReverse.h"

#include <algorithm>

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"

void NotifyInReverse(const dynamic_array<Object*>& list, const MessageIdentifier& message, const MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    // `position` counts entries still to visit: the next one is at position - 1.
    for (size_t position = list.size(); position > 0;)
    {
        Object* receiver = list[position - 1];
        if (receiver != nullptr)
            handler.SendMessageIfSupported(receiver, receiver->GetCachedTypeIndex(), message, data);
        // Six entries, index 4 just visited, three removed: min(3, 4) = 3, so index 2 is next.
        position = std::min(list.size(), position - 1);
    }
}
