/*
 * Keeps callbacks grouped by section name and, given JSON text, parses it once and calls the
 * callbacks of the sections its root object holds. Add and Remove edit the map that Dispatch
 * copies before walking, so a change made by a reader takes effect from the next Dispatch.
 */
#include "Runtime/Analytics/ConfigSectionListeners.h"

#include <algorithm>

#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONRead.h"

namespace VantoEngine::Analytics
{
void ConfigSectionListeners::Add(const std::string& section, ConfigSectionReader reader, void* userData)
{
    // Duplicates are not rejected: the same pair added twice is called twice per document.
    m_Sections[section].push_back({reader, userData});
}

void ConfigSectionListeners::Remove(const std::string& section, ConfigSectionReader reader, void* userData)
{
    const auto found = m_Sections.find(section);
    if (found == m_Sections.end())
        return;
    std::vector<Listener>& listeners = found->second;
    // Both the function and its userData must match, and one call drops every duplicate of the
    // pair.
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const Listener& l) { return l.reader == reader && l.userData == userData; }),
                    listeners.end());
    // Erasing the emptied entry keeps sections without listeners out of the map that Dispatch
    // walks.
    if (listeners.empty())
        m_Sections.erase(found);
}

size_t ConfigSectionListeners::GetCount(const std::string& section) const
{
    const auto found = m_Sections.find(section);
    return found == m_Sections.end() ? 0 : found->second.size();
}

bool ConfigSectionListeners::Dispatch(const char* text)
{
    JSONRead document(text, 0, kMemCloudService);
    if (document.GetParseErrorCode() != 0 || !document.IsRootObject())
        return false;
    // A reader may unregister others; walk a copy.
    const auto sections = m_Sections;
    // Sections come in the map's sorted name order, whatever their order in the document.
    for (const auto& [section, listeners] : sections)
    {
        if (document.HasNode(section.c_str()) == nullptr)
            continue;
        for (const Listener& listener : listeners)
            listener.reader(listener.userData, document);
    }
    return true;
}
} // namespace VantoEngine::Analytics
