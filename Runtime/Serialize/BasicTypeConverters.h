#pragma once

// The built-in conversions between basic types, through which a field whose basic type changed keeps its
// stored value: integers of every width and signedness into each other, "float" and "double" into each
// other, "int" into "float", and stored class identifiers into "Type*" (a TypeRecord pointer).
// The persistence manager registers them for its lifetime.
void RegisterBasicTypeConversions();
void ClearBasicTypeConversions();
