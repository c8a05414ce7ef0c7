#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The application's user-defaults store: values under keys, held in memory and kept in one
// file, "prefs" in the preferences folder (Folders.h) unless another file is chosen. Numbers keep
// the C type they were stored with, as a one-character type code, so that readers can be strict
// about integer against floating-point entries. Keys and strings are any bytes.
//
// The file is read on first use. Writes change the memory; Synchronize writes the file whole
// (temporary file, flush, rename), so a failed or interrupted write leaves the previous file as it
// was. Damaged files and failed writes are reported (Report.h). Safe to call from any thread.
namespace osshim
{
// Integer type codes: "c" char (also booleans), "C" unsigned char, "s"/"S" short, "i"/"I" int,
// "l"/"L" long, "q"/"Q" long long; floating point: "f" float, "d" double.
inline constexpr const char* kIntegerTypeCodes = "cCsSiIlLqQ";

struct DefaultsValue
{
    enum class Kind : uint8_t
    {
        kNumber,
        kString,
    };
    Kind kind = Kind::kString;
    char typeCode = 0;   // numbers only
    int64_t integer = 0; // integer type codes (unsigned ones keep their bits)
    double real = 0;     // "f" and "d"
    std::string text;    // strings only

    bool IsNumber() const { return kind == Kind::kNumber; }
    bool IsString() const { return kind == Kind::kString; }
    bool IsIntegerNumber() const;
    bool IsFloatingNumber() const { return IsNumber() && (typeCode == 'f' || typeCode == 'd'); }
};

class UserDefaults
{
public:
    // The largest file the store writes or reads. A write that would make the file larger is
    // refused (reported, false), so that the store never writes a file it would not read back.
    static constexpr size_t kMaxFileSize = 64u << 20;

    static std::optional<DefaultsValue> ValueForKey(std::string_view key);

    // Each answers false, reports, and changes nothing when the file would grow too large.
    [[nodiscard]] static bool SetInteger(std::string_view key, int64_t value); // "q"
    [[nodiscard]] static bool SetBool(std::string_view key, bool value);       // "c", 0 or 1
    [[nodiscard]] static bool SetFloat(std::string_view key, float value);     // "f"
    [[nodiscard]] static bool SetDouble(std::string_view key, double value);   // "d"
    [[nodiscard]] static bool SetString(std::string_view key, std::string_view value);
    // Any value, for example a number of another type code; false for an unknown type code.
    [[nodiscard]] static bool SetValue(std::string_view key, const DefaultsValue& value);

    // Removing a missing key does nothing.
    static void RemoveObjectForKey(std::string_view key);

    // Writes the values to the file when they changed since the last write. Reports and returns
    // false when the file cannot be written; the values stay in memory for a later attempt.
    [[nodiscard]] static bool Synchronize();

    // The file. Choosing one drops the values held in memory, written or not; the next access
    // reads the chosen file. Empty text restores the default.
    static void SetFilePath(std::string_view path);
    static std::string GetFilePath();
};
} // namespace osshim
