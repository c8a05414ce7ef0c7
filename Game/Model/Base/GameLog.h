#pragma once

// The game's log lines, through the engine's log (VantoEngine::Debug) as every script writes them.

#include <string>

namespace Game::GameLog
{
void Info(const std::string& text);
void Warning(const std::string& text);
void Error(const std::string& text);
// Code that skips missing scene data says so: a null object logs the message as a warning and gives
// true; a present one gives false and logs nothing.
bool WarnIfNull(const void* object, const char* message);
} // namespace Game::GameLog
