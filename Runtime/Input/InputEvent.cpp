/*
 * Gives each event its own copy of the command-name text, so records can be queued, copied and
 * destroyed independently of one another.
 */
#include "Runtime/Input/InputEvent.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
char* DuplicateText(const char* text)
{
    // Null stays null, so a record without a name copies to one without a name.
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    // The extra byte is for the terminator: "Copy" takes 5 bytes. The label has to match the one
    // used to free the text.
    char* copy = static_cast<char*>(VANTO_MALLOC(kMemString, length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

InputEvent::InputEvent(int32_t display) : displayIndex(display) {}

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button),
      modifiers(other.modifiers), pressure(other.pressure), clickCount(other.clickCount), character(other.character),
      keyCode(other.keyCode), displayIndex(other.displayIndex), commandName(DuplicateText(other.commandName)),
      flag(other.flag)
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    // Copied before the old text goes, in case the other's text is the same block.
    char* name = DuplicateText(other.commandName);
    VANTO_FREE(kMemString, commandName);
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    displayIndex = other.displayIndex;
    commandName = name;
    flag = other.flag;
    return *this;
}

InputEvent::~InputEvent()
{
    VANTO_FREE(kMemString, commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    // Copied before the old text is freed, because the argument may point into this event's
    // current name. Null gives a null copy, which clears the name.
    char* copy = DuplicateText(name);
    VANTO_FREE(kMemString, commandName);
    commandName = copy;
}
