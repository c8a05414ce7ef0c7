#pragma once

// The game's log lines, through the engine's log (VantoEngine::Debug) as every script writes them.

#include <string>

namespace Game::GameLog
{
void Info(const std::string& text);
void Warning(const std::string& text);
void Error(const std::string& text);
} // namespace Game::GameLog
