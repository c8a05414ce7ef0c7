/*
 * Lets a list of file handlers answer as one, with the order of adding as the priority: the newest
 * member is asked first. Most path operations stop at the first member that says yes. Questions
 * about an existing entry, such as its size or whether it is a folder, go to the newest member in
 * which it exists, and enumeration gathers from all members. Operations on an open file's data
 * have fixed answers here, because a successful open moves the entry on to a member.
 */
#include "Runtime/Files/HandlerChain.h"

#include <cstring>

#include "Runtime/Files/FileSystemEntry.h"

namespace
{
// Asks the members from the last added to the first; true at the first that answers true.
template <typename Call> bool FirstYes(const dynamic_array<FileSystemHandler*>& members, Call call)
{
    // The index is tested before it is lowered, so the unsigned count never wraps inside the loop:
    // two members are visited as 1, then 0, and an empty list ends at once with false.
    for (size_t i = members.size(); i-- > 0;)
    {
        if (call(*members[i]))
            return true;
    }
    return false;
}
} // namespace

HandlerChain::HandlerChain() : m_Handlers(kMemFile) {}

// Keeps only the pointer, so the handler must not be null and must outlive the chain. It takes
// precedence over the members added before it.
void HandlerChain::AddHandler(FileSystemHandler* handler)
{
    m_Handlers.push_back(handler);
}

// Used where a "no" or a zero is a real answer: the owner's word is final and older members are
// not consulted. Nothing is remembered, so every question repeats the search.
FileSystemHandler* HandlerChain::FindOwner(FileSystemEntry& entry)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        if (m_Handlers[i]->Exists(entry))
            return m_Handlers[i];
    }
    return nullptr;
}

// The first member that accepts gets the file, whether or not an older member already has that
// path.
bool HandlerChain::Open(FileSystemEntry& entry, FileMode mode)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.Open(entry, mode); });
}

// The count is not written here or in the three calls below, so callers must check the answer
// before using it.
bool HandlerChain::ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t*)
{
    return false;
}

bool HandlerChain::Read(FileSystemEntry&, uint64_t, void*, uint64_t*)
{
    return false;
}

bool HandlerChain::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t*)
{
    return false;
}

bool HandlerChain::Write(FileSystemEntry&, uint64_t, const void*, uint64_t*)
{
    return false;
}

// The chain holds nothing open, so there is nothing that could fail to close.
bool HandlerChain::Close(FileSystemEntry&)
{
    return true;
}

bool HandlerChain::Seek(FileSystemEntry&, int64_t, int32_t)
{
    return false;
}

uint64_t HandlerChain::GetPosition(FileSystemEntry&)
{
    return 0;
}

bool HandlerChain::SetLength(FileSystemEntry&, uint64_t)
{
    return false;
}

// Gives 0 both for an empty file and for a path that no member has.
uint64_t HandlerChain::GetSize(FileSystemEntry& entry)
{
    FileSystemHandler* owner = FindOwner(entry);
    return owner != nullptr ? owner->GetSize(entry) : 0;
}

bool HandlerChain::CanHandle(const char* path)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.CanHandle(path); });
}

// A member shows that a path is not its own by returning it unchanged; the first changed text
// wins. When all return it unchanged, as they may for an absolute path, the caller gets a copy of
// the input.
EngineString HandlerChain::ToAbsolute(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        EngineString absolute = m_Handlers[i]->ToAbsolute(path);
        if (absolute != path)
            return absolute;
    }
    return EngineString(path);
}

bool HandlerChain::IsAbsolute(const char* path)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.IsAbsolute(path); });
}

// Both handlers are the chain itself, which leaves the choice of a member to later calls such as
// Open.
void HandlerChain::AttachEntry(FileSystemEntry& entry)
{
    entry.SetHandlers(this, this);
}

// Attaching only sets the two pointers, so there is nothing to release.
void HandlerChain::DetachEntry(FileSystemEntry&) {}

const char* HandlerChain::GetName() const
{
    return "Chain";
}

// Every member asked gets the same `parent`, so its text counts only when the answer is true.
bool HandlerChain::GetParent(const char* path, EngineString& parent)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.GetParent(path, parent); });
}

// Null from a member means that the next one is asked.
const char* HandlerChain::GetLastPathComponent(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        if (const char* component = m_Handlers[i]->GetLastPathComponent(path))
            return component;
    }
    return nullptr;
}

// If the newest member has the path as a file and an older one as a folder, the answer is false;
// asking for the first yes would wrongly give true.
bool HandlerChain::IsDirectory(FileSystemEntry& entry)
{
    FileSystemHandler* owner = FindOwner(entry);
    return owner != nullptr && owner->IsDirectory(entry);
}

bool HandlerChain::IsReadOnly(FileSystemEntry& entry)
{
    FileSystemHandler* owner = FindOwner(entry);
    return owner != nullptr && owner->IsReadOnly(entry);
}

bool HandlerChain::IsSymbolicLink(FileSystemEntry& entry)
{
    FileSystemHandler* owner = FindOwner(entry);
    return owner != nullptr && owner->IsSymbolicLink(entry);
}

// Gives 0 when no member has the path.
DateTime HandlerChain::GetLastModified(FileSystemEntry& entry)
{
    FileSystemHandler* owner = FindOwner(entry);
    return owner != nullptr ? owner->GetLastModified(entry) : 0;
}

// Unlike the questions above, this is not limited to the owner: a lock reported by any member
// counts.
bool HandlerChain::IsLocked(FileSystemEntry& entry)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.IsLocked(entry); });
}

bool HandlerChain::ReservedA(FileSystemEntry& entry, uint32_t value)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.ReservedA(entry, value); });
}

// Stops at the first member that accepts, so the same path in an older member keeps its flags.
bool HandlerChain::SetFileFlags(FileSystemEntry& entry, uint32_t mask, uint32_t flags)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.SetFileFlags(entry, mask, flags); });
}

bool HandlerChain::CreateAsFile(FileSystemEntry& entry)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.CreateAsFile(entry); });
}

bool HandlerChain::CreateAsDirectory(FileSystemEntry& entry)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.CreateAsDirectory(entry); });
}

// Deletes from one member only. If an older member has the path as well, Exists still answers true
// afterwards.
bool HandlerChain::Delete(FileSystemEntry& entry, bool recursive)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.Delete(entry, recursive); });
}

// Reaches the members through their Delete, not their DeleteRecursive.
bool HandlerChain::DeleteRecursive(FileSystemEntry& entry)
{
    return Delete(entry, true);
}

bool HandlerChain::ResolveRealPath(FileSystemEntry& entry, FileSystemEntry& result)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.ResolveRealPath(entry, result); });
}

bool HandlerChain::Lock(FileSystemEntry& entry, FileLockMode mode)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.Lock(entry, mode); });
}

// Both entries go to the same member, so a copy succeeds only if a single member accepts the pair.
// Move works the same way.
bool HandlerChain::CopyFile(FileSystemEntry& source, FileSystemEntry& destination)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.CopyFile(source, destination); });
}

bool HandlerChain::Move(FileSystemEntry& source, FileSystemEntry& destination)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.Move(source, destination); });
}

// An all-zero result counts as no answer and passes the question on.
FileReservedInfo HandlerChain::ReservedB(FileSystemEntry& entry)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        const FileReservedInfo info = m_Handlers[i]->ReservedB(entry);
        if (!info.IsZero())
            return info;
    }
    return FileReservedInfo();
}

bool HandlerChain::ReservedC(FileSystemEntry& entry, bool flag)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.ReservedC(entry, flag); });
}

// Does not stop at the first yes: every member adds to the same results, newest first, and one
// success is enough for true. Duplicates are not removed here, so a path held by two members can
// be listed twice.
bool HandlerChain::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter)
{
    bool any = false;
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        if (m_Handlers[i]->Enumerate(entry, results, recursive, filter))
            any = true;
    }
    return any;
}

bool HandlerChain::Touch(FileSystemEntry&)
{
    return false;
}

// True exactly when FindOwner would find a member, as both ask the same question in the same
// order.
bool HandlerChain::Exists(FileSystemEntry& entry)
{
    return FirstYes(m_Handlers, [&](FileSystemHandler& member) { return member.Exists(entry); });
}
