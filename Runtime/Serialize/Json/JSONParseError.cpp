/*
 * Translates parser error codes into fixed English texts by table lookup, with a bounds check in
 * front.
 */
#include "Runtime/Serialize/Json/JSONParseError.h"

#include <iterator>

namespace
{
// Indexed by the parser's error code.
const char* const kParseErrorMessages[] = {
    "No error.",
    "The document is empty.",
    "The document root must not follow by other values.",
    "Invalid value.",
    "Missing a name for object member.",
    "Missing a colon after a name of object member.",
    "Missing a comma or '}' after an object member.",
    "Missing a comma or ']' after an array element.",
    "Incorrect hex digit after \\u escape in string.",
    "The surrogate pair in string is invalid.",
    "Invalid escape character in string.",
    "Missing a closing quotation mark in string.",
    "Invalid encoding in string.",
    "Number too big to be stored in double.",
    "Miss fraction part in number.",
    "Miss exponent in number.",
    "Terminate parsing due to Handler error.",
    "Unspecific syntax error.",
};
} // namespace

const char* GetJSONParseErrorMessage(int code)
{
    // The table has 18 entries, so -1 and 18 both get the fallback. Position is the only link
    // between code and text: an entry inserted in the middle would shift all later messages.
    // Callers get static text and must not free it.
    if (code < 0 || code >= static_cast<int>(std::size(kParseErrorMessages)))
        return "Unknown error.";
    return kParseErrorMessages[code];
}
