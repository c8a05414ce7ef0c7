#pragma once

class MessageIdentifier;
struct MessageData;

// Sends the message to every loaded game object that is active in the hierarchy. Objects destroyed
// or deactivated by an earlier receiver are skipped.
void SendMessageToEverything(const MessageIdentifier& message, const MessageData& data);
