/*
 * Gives a reference-counted byte store the interface of an open file. Reads and writes at the
 * current position pass through ReadAt and WriteAt, which check the mode, call the store and move
 * the position past the bytes handled. Close drops the store reference, and a null store is what
 * marks the file as closed for the other methods. CreateMemoryFileEntry wraps caller bytes in such
 * a store and file and hands the file to an entry.
 */
#include "Runtime/Files/MemoryFile.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/MultiBlocksMemoryFileData.h"

MemoryFile::MemoryFile(MemLabelIdentifier label, MemoryFileData* data, FileMode mode) : m_Data(data), m_Mode(mode)
{
    // A given store gains a reference; a new one already comes with the reference this file keeps.
    // Either way Close has exactly one to release.
    if (m_Data != nullptr)
        m_Data->AddRef();
    else
        m_Data = VANTO_NEW(MultiBlocksMemoryFileData, label)(label, MultiBlocksMemoryFileData::kDefaultBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::IsOpen()
{
    return m_Data != nullptr;
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
    {
        // Clearing the pointer makes a second Close, or the destructor after Close, do nothing.
        m_Data->Release();
        m_Data = nullptr;
    }
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    if (m_Data == nullptr || m_Mode == kFileModeWrite || m_Mode == kFileModeAppend)
        return false;
    // Set before the end check, so a read at the end reports 0. A refused read above leaves the
    // count untouched.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (position >= m_Data->GetSize())
        return true;
    const uint64_t count = m_Data->Read(position, size, buffer);
    m_Position = position + count;
    if (bytesRead != nullptr)
        *bytesRead = count;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t* bytesRead)
{
    return ReadAt(m_Position, size, buffer, bytesRead);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* bytesWritten)
{
    if (m_Data == nullptr || m_Mode == kFileModeRead)
        return false;
    const uint64_t count = m_Data->Write(position, size, data);
    m_Position = position + count;
    if (bytesWritten != nullptr)
        *bytesWritten = count;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* data, uint64_t* bytesWritten)
{
    return WriteAt(m_Position, size, data, bytesWritten);
}

bool MemoryFile::Seek(int64_t offset, int32_t origin)
{
    if (m_Data == nullptr)
        return false;
    const uint64_t size = m_Data->GetSize();
    // Unsigned arithmetic lets one comparison catch both ends. With size 10, offset 3 from the end
    // gives 7, while -3 gives 13 and fails; -3 from position 2 wraps to a huge value and fails.
    // The size itself is a valid target.
    uint64_t target;
    if (origin == kFileSeekEnd)
        target = size - static_cast<uint64_t>(offset);
    else if (origin == kFileSeekCurrent)
        target = m_Position + static_cast<uint64_t>(offset);
    else
        target = static_cast<uint64_t>(offset);
    // Wrapping below 0 lands far past the end and fails here too.
    if (target > size)
        return false;
    m_Position = target;
    return true;
}

uint64_t MemoryFile::GetPosition()
{
    return m_Position;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileModeRead)
        return false;
    // The position is not adjusted. After a cut it may lie past the end, where reads succeed with
    // 0 bytes.
    m_Data->SetSize(length);
    return true;
}

bool MemoryFile::LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user)
{
    if (m_Data == nullptr || m_Mode == kFileModeWrite || m_Mode == kFileModeAppend)
        return false;
    return m_Data->LendPieces(position, size, visitor, user);
}

uint64_t MemoryFile::GetSize()
{
    return m_Data != nullptr ? m_Data->GetSize() : 0;
}

FileSystemEntry CreateMemoryFileEntry(MemLabelIdentifier label, FileMode mode, void* bytes, uint64_t length,
                                      bool takeOwnership)
{
    SingleBlockMemoryFileData* data = VANTO_NEW(SingleBlockMemoryFileData, label)(label, bytes, length, takeOwnership);
    MemoryFile* file = VANTO_NEW(MemoryFile, label)(label, data, mode);
    // The file holds its own reference by now, so giving up the creator's leaves the file as the
    // one that keeps the store alive.
    data->Release();
    return CreateAdapterEntry(label, file, true);
}
