#pragma once

#include "Runtime/Core/Containers/EngineString.h"

// Folders the engine reports to scripts and keeps its data in. Every function answers empty
// text when the platform gives no such folder.

// The folder holding the running executable.
EngineString GetApplicationContentsPath();
// The data folder the player was started on (SetDataFolderPath), else "Data" beside the executable.
EngineString GetDataFolderPath();
EngineString GetStreamingAssetsPath();
// Set by the player's start-up to the data folder it reads (the command line's bundle); empty text
// restores "Data" beside the executable.
void SetDataFolderPath(const EngineString& folder);

// The application's own folders under the user's data and cache homes (or under the folder
// root given on the command line, Shims/OS/Folders.h); not created here.
EngineString GetDocumentsFolderPath();
EngineString GetCachesFolderPath();

// As the documents and caches folders, created with every missing parent when absent.
EngineString GetPersistentDataPath();
EngineString GetTemporaryCachePath();

// The download cache's folder name.
const char* GetCacheFolderName();

// The application's subfolder name under the data and cache homes; by default the
// executable's file name. One path component, shorter than kMaxApplicationFolderName;
// empty text restores the default.
inline constexpr size_t kMaxApplicationFolderName = 256;
void SetApplicationFolderName(const char* name);
EngineString GetApplicationFolderName();
