#include "Runtime/Files/FileSystemEntry.h"

#include "Runtime/Files/FileSystem.h"

FileSystemEntry::FileSystemEntry(const char* path) : m_Path(path), m_Handler(&GetFileSystem().GetHandler(path)) {}

FileSystemEntry::~FileSystemEntry()
{
    m_Handler->Release(*this);
}
