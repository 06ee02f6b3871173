#pragma once
// The message that tells why a date or time field refused what was typed.
#include <string>

#include "platform/dateinput.h"

// "<field>: <why>" (without the field's label when it has none), with the
// typed text and, for a year outside, the years the field takes; "" for
// kNone.
std::string DateRefusalMessage(const std::string& field, const std::string& typed, platform::DateRefusal refusal,
                               const platform::YearRange& years);
