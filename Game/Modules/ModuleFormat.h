#pragma once

// The texts modules show for numbers: the number format built from a count of decimals, effect
// texts of action amounts and the display text of a value module.

#include <cstdint>
#include <string>

namespace scriptrt
{
class String;
}

namespace Game
{
// "F<decimals>" (decimals below 0 count as 0, above 15 as 15).
scriptrt::String* NumberFormat(int32_t decimals);
// The amount formatted with NumberFormat(decimals).
scriptrt::String* FormatNumber(double amount, int32_t decimals);

// The effect text of an amount: negated when `negate`; a positive amount gets the positive sign
// unless the operation sets; percent mode shows amount x 100, one-part mode the number alone.
scriptrt::String* FormatEffectText(int32_t displayMode, int32_t decimals, int32_t operation, bool negate, float amount);

// A value module's display text: percent mode places value x 100 into the percent text, suffixed mode
// places the value into the suffixed text, other modes give the number alone.
scriptrt::String* FormatValueText(int32_t displayMode, int32_t decimals, double value);
// A module line's text: as FormatValueText, with the positive sign before a value of 0 or more in the
// plain and percent modes (a negative number brings its own minus).
scriptrt::String* FormatLineValueText(int32_t displayMode, int32_t decimals, double value);
// An action effect line's text: as FormatLineValueText, and the suffixed mode takes the positive sign too.
scriptrt::String* FormatActionLineValueText(int32_t displayMode, int32_t decimals, double value);

// A line's one-row form in the effects panel and its summaries: "title: value".
std::string FormatValueRow(const std::string& title, const std::string& value);
} // namespace Game
