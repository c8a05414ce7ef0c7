#pragma once

#include <string>

// Moves the files at the top of a bundle's Data folder into one "VantoFS" archive, Data/data.vanto3d,
// in LZ4 blocks, and removes the loose copies: the player then reads them through the archive. The
// folders (assemblies, raw files) stay loose, as the player reads them directly.
// False with the reason in `error`; the loose files stay when the archive could not be written.
[[nodiscard]] bool PackDataArchive(const std::string& dataFolder, std::string& error);
