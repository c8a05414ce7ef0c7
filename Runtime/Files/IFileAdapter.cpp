/*
 * Lets a ready-made IFile stand behind a file system entry: CreateAdapterEntry allocates the
 * adapter and installs it as the entry's file handler, Open puts the file into the entry, and
 * Close takes both out again and frees the adapter.
 */
#include "Runtime/Files/IFileAdapter.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/IFile.h"

IFileAdapter::IFileAdapter(MemLabelIdentifier label, IFile* file, bool ownsFile)
    : m_File(file), m_Label(label), m_OwnsFile(ownsFile)
{
}

bool IFileAdapter::Open(FileSystemEntry& entry, FileMode)
{
    entry.SetOpenFile(m_File);
    return true;
}

bool IFileAdapter::Close(FileSystemEntry& entry)
{
    // A file that is not owned stays open for its owner, and the close then counts as successful.
    bool result = true;
    if (m_OwnsFile && m_File != nullptr)
    {
        result = m_File->Close();
        // The block starts at the most derived object.
        void* block = dynamic_cast<void*>(m_File);
        m_File->~IFile();
        FreeWithLabel(block, m_Label);
    }
    entry.SetOpenFile(nullptr);
    entry.SetHandlers(entry.GetHandler(), nullptr);
    // Must come last: m_Label is still read for this call, and after it only the local result may
    // be used.
    VantoDelete(this, m_Label);
    return result;
}

uint64_t IFileAdapter::GetSize(FileSystemEntry& entry)
{
    IFile* file = OpenIFileOf(entry);
    return file != nullptr ? file->GetSize() : 0;
}

FileSystemEntry CreateAdapterEntry(MemLabelIdentifier label, IFile* file, bool ownsFile)
{
    FileSystemEntry entry;
    entry.SetHandlers(nullptr, VANTO_NEW(IFileAdapter, label)(label, file, ownsFile));
    return entry;
}
