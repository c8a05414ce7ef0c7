#pragma once

// Readers of the sections of a configuration document, by section name. A document is handed to every
// reader of each section it holds, in the order they registered.

#include <map>
#include <string>
#include <vector>

class JSONRead;

namespace VantoEngine::Analytics
{
using ConfigSectionReader = void (*)(void* userData, JSONRead& document);

class ConfigSectionListeners
{
public:
    void Add(const std::string& section, ConfigSectionReader reader, void* userData);
    void Remove(const std::string& section, ConfigSectionReader reader, void* userData);
    size_t GetCount(const std::string& section) const;
    // False when the text does not parse as an object; nothing is read then.
    bool Dispatch(const char* text);

private:
    struct Listener
    {
        ConfigSectionReader reader;
        void* userData;
    };
    std::map<std::string, std::vector<Listener>> m_Sections;
};
} // namespace VantoEngine::Analytics
