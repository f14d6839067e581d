#pragma once
// SHA-256 digests of input files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace radecp::exports {

// The SHA-256 of the bytes, as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

// The SHA-256 of the file's content; none when it cannot be read.
std::optional<std::string> sha256_file(const std::filesystem::path& path);

}  // namespace radecp::exports
