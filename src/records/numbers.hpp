#pragma once
// Conversion of the text of one free-form value to an integer or a real.

#include <string_view>

namespace radecp::records {

enum class Conversion { ok, malformed, out_of_range };

// An optional sign and decimal digits, within the range of a 32-bit integer.
Conversion to_integer(std::string_view text, int& value);

// An optional sign, digits with an optional decimal point (at least one digit),
// and an optional exponent introduced by E, e, D or d. Values too small for a
// double become 0 or a subnormal; values too large are out of range.
Conversion to_real(std::string_view text, double& value);

}  // namespace radecp::records
