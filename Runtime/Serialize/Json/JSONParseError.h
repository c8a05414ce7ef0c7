#pragma once

// The English text of a parser error code (0 to 17); "Unknown error." for any other code.
const char* GetJSONParseErrorMessage(int code);
