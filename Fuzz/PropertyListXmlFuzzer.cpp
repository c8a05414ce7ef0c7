// The XML property-list reader over outside bytes (an embedded provisioning profile's text). A value
// it answers is then used as the install-mode check uses a profile, and copied and compared whole, so
// that the value model's own walks run over whatever shape the reader produced.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Fuzz/FuzzEngine.h"
#include "Shims/OS/PropertyListXml.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<osshim::PlistValue> value =
        osshim::ParseXmlPropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    if (const osshim::PlistValue* devices = value->Find("ProvisionedDevices"))
        (void)devices->elements.size();
    if (const osshim::PlistValue* entitlements = value->Find("Entitlements"))
    {
        if (const osshim::PlistValue* allowed = entitlements->Find("get-task-allow"))
            (void)(allowed->BoolValue() + allowed->IntegerValue() + allowed->DoubleValue());
    }
    const osshim::PlistValue copy = *value;
    (void)(copy == *value);
    return 0;
}
