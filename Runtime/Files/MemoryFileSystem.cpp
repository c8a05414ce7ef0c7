/*
 * Serves files and folders from memory out of one flat, ordered map whose keys are lower-cased
 * paths below the prefix; a node without a data store is a folder. A path becomes a spelling in
 * GetSpelling, a key in KeyOf and then a node. Open wraps the node's store in a MemoryFile and
 * leaves it in the entry, where Close finds and deletes it. Copies share one store until one of
 * them is opened for writing. m_Mutex guards the map, and FindNode, CreateNode and
 * CreateNodeForSpelling rely on their callers to hold it.
 */
#include "Runtime/Files/MemoryFileSystem.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MultiBlocksMemoryFileData.h"

namespace
{
// Lower-cases A to Z only and never changes the length. Move depends on that when it cuts a
// display name at the length of a key.
EngineString KeyOf(const EngineString& spelling)
{
    EngineString key(spelling);
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// A ".." component would climb out of the handler's root.
bool HasParentComponent(const EngineString& path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == EngineString::npos)
            end = path.size();
        // Only a whole component counts: "a/../b" is refused, "a/x..y" is not.
        if (end - start == 2 && path[start] == '.' && path[start + 1] == '.')
            return true;
        start = end + 1;
    }
    return false;
}

// Compares characters, not components: "f" also matches "f-x" and "fx", so callers check for a '/'
// after the prefix. An empty prefix matches every key.
bool KeyBeginsWith(const EngineString& text, const EngineString& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

MemoryFile* FileOf(const FileSystemEntry& entry)
{
    return static_cast<MemoryFile*>(entry.GetOpenFile());
}
} // namespace

MemoryFileSystem::MemoryFileSystem(const char* prefix) : m_Prefix(prefix)
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    // The root is a node like the others, under the empty key, so that listing it or asking for it
    // as a parent finds something.
    CreateNodeForSpelling(EngineString(), true);
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& item : m_Nodes)
        ReleaseData(item.second);
}

// Gives up the node's own reference only; an open file that still holds the store keeps the bytes
// alive. Null data would turn the node into a folder, so callers then erase the node or set new
// data, unless the whole map is going.
void MemoryFileSystem::ReleaseData(MemoryFileNode& node)
{
    if (node.data != nullptr)
        node.data->Release();
    node.data = nullptr;
}

bool MemoryFileSystem::GetSpelling(const char* path, EngineString& spelling) const
{
    // The prefix may stand anywhere in the path, and what follows it counts; a path without it is
    // taken as relative to the root. With prefix "mem", "mem/Dir/A.txt/" gives "Dir/A.txt".
    const char* found = m_Prefix.empty() ? nullptr : std::strstr(path, m_Prefix.c_str());
    const char* rest = found != nullptr ? found + m_Prefix.size() : path;
    while (*rest == '/')
        ++rest;
    spelling = rest;
    if (!spelling.empty() && spelling.back() == '/')
        spelling.pop_back();
    return !HasParentComponent(spelling);
}

// Null for a missing item and for a path with a ".." component alike. The pointer leads into the
// map, so it is good only while the lock is held and the node is not erased.
MemoryFileNode* MemoryFileSystem::FindNode(const char* path)
{
    EngineString spelling;
    if (!GetSpelling(path, spelling))
        return nullptr;
    NodeMap::iterator found = m_Nodes.find(KeyOf(spelling));
    return found != m_Nodes.end() ? &found->second : nullptr;
}

// Returns an item that already has this key whatever its kind, so `folder` matters only for a new
// node, and callers that need a file must check its data. Parent folders are neither made nor
// demanded.
MemoryFileSystem::NodeMap::iterator MemoryFileSystem::CreateNodeForSpelling(const EngineString& spelling, bool folder)
{
    EngineString key = KeyOf(spelling);
    NodeMap::iterator found = m_Nodes.find(key);
    if (found != m_Nodes.end())
        return found;
    MemoryFileNode node;
    if (!folder)
        node.data =
            VANTO_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    // An empty display name means that the key is already the spelling as given.
    if (spelling != key)
        node.displayName = spelling;
    return m_Nodes.emplace(std::move(key), std::move(node)).first;
}

MemoryFileNode* MemoryFileSystem::CreateNode(const char* path, bool folder)
{
    EngineString spelling;
    if (!GetSpelling(path, spelling))
        return nullptr;
    return &CreateNodeForSpelling(spelling, folder)->second;
}

bool MemoryFileSystem::Open(FileSystemEntry& entry, FileMode mode)
{
    if (mode < kFileModeRead || mode > kFileModeAppend)
        return false;
    MemoryFile* file = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (mode == kFileModeRead)
        {
            MemoryFileNode* node = FindNode(entry.GetPath());
            if (node != nullptr && !(node->data != nullptr && node->state == MemoryFileNode::kOpenForWriting))
            {
                node->state = MemoryFileNode::kOpenForReading;
                file = VANTO_NEW(MemoryFile, kMemFile)(kMemFile, node->data, kFileModeRead);
            }
        }
        else
        {
            MemoryFileNode* node = CreateNode(entry.GetPath(), false);
            // A missing file was just made; an existing folder comes back with null data and is
            // refused here.
            if (node != nullptr && node->data != nullptr && node->state != MemoryFileNode::kOpenForWriting)
            {
                if (node->shared)
                {
                    // A copy of this file may use the same store, so it is cloned before the first
                    // write. The node changes only once the clone exists: without one, `shared`
                    // stays true and the open is refused. The other node keeps its own flag and
                    // clones in turn.
                    MemoryFileData* copy = node->data->Clone();
                    if (copy != nullptr)
                    {
                        node->data->Release();
                        node->data = copy;
                        node->shared = false;
                    }
                }
                if (!node->shared)
                {
                    node->state = MemoryFileNode::kOpenForWriting;
                    file = VANTO_NEW(MemoryFile, kMemFile)(kMemFile, node->data, mode);
                    const bool prepared = mode == kFileModeWrite    ? file->SetLength(0)
                                          : mode == kFileModeAppend ? file->Seek(0, kFileSeekEnd)
                                                                    : true;
                    if (!prepared)
                        file->Close();
                }
            }
        }
    }
    if (file == nullptr)
        return false;
    if (!file->IsOpen())
    {
        VantoDelete(file, kMemFile);
        entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    entry.SetHandlers(this, this);
    entry.SetOpenFile(file);
    entry.SetError(kFileSystemErrorNone);
    return true;
}

bool MemoryFileSystem::Close(FileSystemEntry& entry)
{
    MemoryFile* file = FileOf(entry);
    if (file == nullptr)
        return true;
    // The file goes first, so that its reference no longer counts when GetRefCount is compared
    // with 1, the node's own reference.
    VantoDelete(file, kMemFile);
    entry.SetError(kFileSystemErrorNone);
    entry.SetOpenFile(nullptr);
    Mutex::AutoLock lock(m_Mutex);
    // Looked up anew, since the item may have been deleted or moved while the file was open.
    MemoryFileNode* node = FindNode(entry.GetPath());
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->state = MemoryFileNode::kClosed;
    return true;
}

uint64_t MemoryFileSystem::GetSize(FileSystemEntry& entry)
{
    // An open file answers for itself without m_Mutex; otherwise a missing item and a folder both
    // give 0.
    if (MemoryFile* file = FileOf(entry))
        return file->GetSize();
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(entry.GetPath());
    return node != nullptr && node->data != nullptr ? node->data->GetSize() : 0;
}

bool MemoryFileSystem::CanHandle(const char* path)
{
    return std::strstr(path, m_Prefix.c_str()) != nullptr;
}

EngineString MemoryFileSystem::ToAbsolute(const char* path)
{
    return AppendPathName(m_Prefix, path);
}

bool MemoryFileSystem::IsAbsolute(const char* path)
{
    return std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void MemoryFileSystem::AttachEntry(FileSystemEntry& entry)
{
    entry.SetHandlers(this, this);
}

void MemoryFileSystem::DetachEntry(FileSystemEntry&) {}

const char* MemoryFileSystem::GetName() const
{
    return "Memory";
}

bool MemoryFileSystem::GetParent(const char* path, EngineString& parent)
{
    parent = DeleteLastPathNameComponent(path);
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(parent.c_str()) != nullptr;
}

const char* MemoryFileSystem::GetLastPathComponent(const char* path)
{
    return FindLastPathComponent(path);
}

bool MemoryFileSystem::IsDirectory(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(entry.GetPath());
    return node != nullptr && node->data == nullptr;
}

bool MemoryFileSystem::IsReadOnly(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(entry.GetPath());
    return node != nullptr && (node->flags & kFileFlagReadOnly) != 0;
}

bool MemoryFileSystem::IsSymbolicLink(FileSystemEntry&)
{
    return false;
}

DateTime MemoryFileSystem::GetLastModified(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(entry.GetPath());
    return node != nullptr ? node->lastModified : 0;
}

bool MemoryFileSystem::IsLocked(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(entry.GetPath());
    return node != nullptr && node->data != nullptr && node->state == MemoryFileNode::kOpenForWriting;
}

bool MemoryFileSystem::SetFileFlags(FileSystemEntry& entry, uint32_t mask, uint32_t flags)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(entry.GetPath());
    if (node == nullptr)
        return false;
    // Clears the masked bits, then sets those in `flags`: old flags 6 with mask 3 and flags 1 give
    // 4 | 1 = 5.
    node->flags = flags | (node->flags & ~mask);
    return true;
}

bool MemoryFileSystem::CreateAsFile(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    EngineString spelling;
    // Keys ignore ASCII case, so "a.txt" cannot be made next to "A.TXT", and a folder of that name
    // blocks a file too.
    if (!GetSpelling(entry.GetPath(), spelling) || m_Nodes.find(KeyOf(spelling)) != m_Nodes.end())
        return false;
    CreateNodeForSpelling(spelling, false);
    return true;
}

bool MemoryFileSystem::CreateAsDirectory(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    EngineString spelling;
    if (!GetSpelling(entry.GetPath(), spelling) || m_Nodes.find(KeyOf(spelling)) != m_Nodes.end())
        return false;
    CreateNodeForSpelling(spelling, true);
    return true;
}

bool MemoryFileSystem::Delete(FileSystemEntry& entry, bool recursive)
{
    EngineString spelling;
    // An empty spelling is the root, which must stay for Enumerate and GetParent to find it.
    if (!GetSpelling(entry.GetPath(), spelling) || spelling.empty())
        return false;
    const EngineString key = KeyOf(spelling);
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator node = m_Nodes.find(key);
    if (node == m_Nodes.end())
        return false;
    if (node->second.data == nullptr)
    {
        // Children follow the folder in key order; "f-x" sorts between "f" and "f/a" and is
        // another item.
        NodeMap::iterator last = std::next(node);
        bool hasChildren = false;
        for (; last != m_Nodes.end() && KeyBeginsWith(last->first, key); ++last)
        {
            if (last->first.size() > key.size() && last->first[key.size()] == '/')
                hasChildren = true;
        }
        // Checked before the first erase, so a refused delete changes nothing.
        if (hasChildren && !recursive)
            return false;
        // `last` lies past the items to be erased and stays valid; erase returns the next item to
        // go on with.
        for (NodeMap::iterator child = std::next(node); child != last;)
        {
            if (child->first.size() > key.size() && child->first[key.size()] == '/')
            {
                ReleaseData(child->second);
                child = m_Nodes.erase(child);
            }
            else
            {
                ++child;
            }
        }
    }
    ReleaseData(node->second);
    m_Nodes.erase(node);
    return true;
}

bool MemoryFileSystem::DeleteRecursive(FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::ResolveRealPath(FileSystemEntry&, FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::Lock(FileSystemEntry&, FileLockMode)
{
    return false;
}

bool MemoryFileSystem::CopyFile(FileSystemEntry& source, FileSystemEntry& destination)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* from = FindNode(source.GetPath());
    if (from == nullptr || from->data == nullptr || from->state == MemoryFileNode::kOpenForWriting)
        return false;
    MemoryFileNode* existing = FindNode(destination.GetPath());
    // A folder turned into a file would strand its children.
    if (existing != nullptr && existing->data == nullptr)
        return false;
    MemoryFileNode* to = CreateNode(destination.GetPath(), false);
    if (to == nullptr)
        return false;
    // The reference is taken before the old one goes, so copying a file onto itself is safe.
    MemoryFileData* data = from->data;
    data->AddRef();
    ReleaseData(*to);
    to->data = data;
    // Marks both ends, so that whichever is opened for writing first makes its own copy and the
    // other keeps the old bytes.
    from->shared = true;
    to->shared = true;
    return true;
}

bool MemoryFileSystem::Move(FileSystemEntry& source, FileSystemEntry& destination)
{
    Mutex::AutoLock lock(m_Mutex);
    EngineString sourceSpelling;
    EngineString destinationSpelling;
    if (!GetSpelling(source.GetPath(), sourceSpelling) || sourceSpelling.empty() ||
        !GetSpelling(destination.GetPath(), destinationSpelling))
        return false;
    const EngineString sourceKey = KeyOf(sourceSpelling);
    const EngineString destinationKey = KeyOf(destinationSpelling);
    NodeMap::iterator sourceNode = m_Nodes.find(sourceKey);
    NodeMap::iterator destinationNode = m_Nodes.find(destinationKey);
    // One key means one node, so a rename that changes only letter case is refused as well.
    if (sourceNode == m_Nodes.end() || destinationNode == sourceNode)
        return false;
    if (destinationNode != m_Nodes.end() &&
        (destinationNode->second.data == nullptr || destinationNode->second.state == MemoryFileNode::kOpenForWriting))
        return false;
    // Into its own subtree the items would be moved onto themselves.
    if (KeyBeginsWith(destinationKey, sourceKey) && destinationKey.size() > sourceKey.size() &&
        destinationKey[sourceKey.size()] == '/')
        return false;

    // The source first, then everything below it in key order. Keys are copied: erasing a node
    // frees its key.
    EngineStringVector keys;
    keys.push_back(sourceKey);
    if (sourceNode->second.data == nullptr)
    {
        for (NodeMap::iterator item = std::next(sourceNode);
             item != m_Nodes.end() && KeyBeginsWith(item->first, sourceKey); ++item)
        {
            if (item->first.size() > sourceKey.size() && item->first[sourceKey.size()] == '/')
                keys.push_back(item->first);
        }
    }
    // All items are checked before the first is moved, so a file open for writing anywhere below
    // leaves the tree untouched.
    for (const EngineString& key : keys)
    {
        const MemoryFileNode& node = m_Nodes.find(key)->second;
        if (node.data != nullptr && node.state == MemoryFileNode::kOpenForWriting)
            return false;
    }

    for (const EngineString& key : keys)
    {
        NodeMap::iterator item = m_Nodes.find(key);
        const EngineString& spelling = item->second.displayName.empty() ? item->first : item->second.displayName;
        // Cutting at the key length leaves the part below the source: for source "Dir",
        // "Dir/A.txt" gives "/A.txt" and the source itself gives an empty string. The path is
        // built before `item` is erased, as `spelling` refers into that node.
        const EngineString moved = AppendPathName(destinationSpelling, spelling.substr(sourceKey.size()));
        NodeMap::iterator target = m_Nodes.find(KeyOf(moved));
        if (target != m_Nodes.end())
        {
            ReleaseData(target->second);
            target->second.shared = false;
        }
        else
        {
            // Made as a folder so that no store is allocated for a node about to receive one.
            target = CreateNodeForSpelling(moved, true);
        }
        // The reference passes over with the pointer: no AddRef here and no ReleaseData before the
        // erase.
        target->second.data = item->second.data;
        target->second.lastModified = item->second.lastModified;
        target->second.flags = item->second.flags;
        target->second.shared = item->second.shared;
        m_Nodes.erase(item);
    }
    return true;
}

bool MemoryFileSystem::ReservedC(FileSystemEntry&, bool)
{
    return false;
}

bool MemoryFileSystem::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter)
{
    const char* path = entry.GetPath();
    // Results are spelled as the question was: with the prefix only when the path began with it.
    const bool prefixed = IsAbsolute(path);
    EngineString spelling;
    if (!GetSpelling(path, spelling))
        return false;
    const EngineString folderKey = KeyOf(spelling);
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator folder = m_Nodes.find(folderKey);
    if (folder == m_Nodes.end())
        return false;
    // The root's children have no separator in front of them.
    const size_t childStart = folderKey.empty() ? 0 : folderKey.size() + 1;
    for (NodeMap::iterator item = std::next(folder); item != m_Nodes.end() && KeyBeginsWith(item->first, folderKey);
         ++item)
    {
        // Longer than folderKey, because it begins with it and is a different key, so reading the
        // character at folderKey.size() below stays in range.
        const EngineString& key = item->first;
        // Keys such as "f-x" sort among the children of "f" without being under it.
        if (!folderKey.empty() && key[folderKey.size()] != '/')
            continue;
        // For folder "a", childStart is 2: "a/b" has no further '/' and is listed, "a/b/c" has one
        // at 3 and is left out.
        if (!recursive && key.find('/', childStart) != EngineString::npos)
            continue;
        const EngineString& name = item->second.displayName.empty() ? key : item->second.displayName;
        const EngineString listed = prefixed ? m_Prefix + "/" + name : name;
        // An item whose path is too long is left out, and the listing goes on and still succeeds.
        if (listed.size() > kFileSystemMaxPathLength)
            continue;
        FileEntryInfo info;
        std::memset(&info, 0, sizeof(info));
        CopyFileSystemPath(info.path, listed.c_str());
        info.isDirectory = item->second.data == nullptr ? 1 : 0;
        info.lastModified = item->second.lastModified;
        if (!IsFilteredOut(info, FindLastPathComponent(info.path), filter))
            results.push_back(info);
    }
    return true;
}

bool MemoryFileSystem::Touch(FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::Exists(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(entry.GetPath()) != nullptr;
}
