#include "Runtime/Files/IFileAdapter.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/IFile.h"

namespace
{
IFile* FileOf(const FileSystemEntry& entry)
{
    return static_cast<IFile*>(entry.GetOpenFile());
}
} // namespace

IFileAdapter::IFileAdapter(MemLabelIdentifier label, IFile* file, bool ownsFile)
    : m_File(file), m_Label(label), m_OwnsFile(ownsFile)
{
}

bool IFileAdapter::Open(FileSystemEntry& entry, FileMode)
{
    entry.SetOpenFile(m_File);
    return true;
}

bool IFileAdapter::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->ReadAt(position, size, buffer, bytesRead);
}

bool IFileAdapter::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->Read(size, buffer, bytesRead);
}

bool IFileAdapter::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                           uint64_t* bytesWritten)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->WriteAt(position, size, data, bytesWritten);
}

bool IFileAdapter::Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t* bytesWritten)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->Write(size, data, bytesWritten);
}

bool IFileAdapter::Close(FileSystemEntry& entry)
{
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
    VantoDelete(this, m_Label);
    return result;
}

bool IFileAdapter::Seek(FileSystemEntry& entry, int64_t offset, int32_t origin)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t IFileAdapter::GetPosition(FileSystemEntry& entry)
{
    IFile* file = FileOf(entry);
    return file != nullptr ? file->GetPosition() : 0;
}

bool IFileAdapter::SetLength(FileSystemEntry& entry, uint64_t length)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->SetLength(length);
}

uint64_t IFileAdapter::GetSize(FileSystemEntry& entry)
{
    IFile* file = FileOf(entry);
    return file != nullptr ? file->GetSize() : 0;
}

FileSystemEntry CreateAdapterEntry(MemLabelIdentifier label, IFile* file, bool ownsFile)
{
    FileSystemEntry entry;
    entry.SetHandlers(nullptr, VANTO_NEW(IFileAdapter, label)(label, file, ownsFile));
    return entry;
}
