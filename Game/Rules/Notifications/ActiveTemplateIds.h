#pragma once

// The saved form of the alerts a load brings back: the template alerts still showing (their template ids
// in posting order, written as a count and then the ids), then the id of the bloc project whose alert
// shows (an empty text for none).

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;

class ActiveTemplateIds : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ActiveTemplateIds)
public:
    static ActiveTemplateIds* New();

    void Write(BinaryWriter& writer) const;
    // A count the bytes left cannot hold (each id takes one byte at least) or a cut id fails the reader;
    // null then.
    static ActiveTemplateIds* Read(BinaryReader& reader);

    scriptrt::List<scriptrt::String*>* ids = nullptr;
    // Null or empty: no bloc project alert.
    scriptrt::String* blocProjectAlert = nullptr;
};
} // namespace Game
