#include "reactionset/toml_file.hpp"

#include "records/freeform.hpp"
#include "records/message.hpp"

namespace radecp::reactionset {

toml::table parse_toml(std::string_view content, const std::string& file) {
  try {
    return toml::parse(content, file);
  } catch (const toml::parse_error& e) {
    throw records::InputError(file + ", line " + std::to_string(e.source().begin.line) + ": " +
                              records::escaped(e.description()));
  }
}

void fail_at(const std::string& file, const toml::node& node, const std::string& what) {
  throw records::InputError(file + ", line " + std::to_string(node.source().begin.line) + ": " + what);
}

}  // namespace radecp::reactionset
