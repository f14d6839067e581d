#pragma once
// The TOML of a deck.toml read into a table, the one place a syntax fault of the file becomes
// an input error, and the form of every fault of an entry in it.

#include <toml++/toml.h>

#include <string>
#include <string_view>

namespace radecp::reactionset {

// Parses content; throws records::InputError "<file>, line <n>: <what>" with what the parser
// says, its bytes escaped (a fault in a name or value can quote bytes that are no text).
toml::table parse_toml(std::string_view content, const std::string& file);

// Throws records::InputError "<file>, line <n>: <what>", n the line of node.
[[noreturn]] void fail_at(const std::string& file, const toml::node& node, const std::string& what);

}  // namespace radecp::reactionset
