#pragma once
// Names from Japanese Windows systems: whether a name's bytes are UTF-8, and its reading as
// CP932 (Shift-JIS with the Windows extensions: the NEC special characters such as ①, the NEC
// selection of IBM extensions and the IBM extensions) in UTF-8.

#include "platform/PathText.h"

#include <optional>
#include <string>
#include <string_view>

namespace nameconv {

// Strict UTF-8 (platform/PathText.h).
using platform::isUtf8;

// The UTF-8 of a CP932 name; nothing when a byte sequence is not CP932 or stands for a
// character of the user-defined area (private characters that mean nothing elsewhere).
std::optional<std::string> cp932ToUtf8(std::string_view bytes);

} // namespace nameconv
