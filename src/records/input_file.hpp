#pragma once
// Loading an input file into memory. Only a readable regular file within the size limit is
// read; a directory, a device, a pipe or a file that keeps growing is refused before (or
// instead of) being read, so that no input can make the program block or fill the memory.

#include <cstdint>
#include <filesystem>
#include <string>

namespace radecp::records {

inline constexpr std::uintmax_t default_input_size_limit = std::uintmax_t{64} << 20;  // 64 MB

// The content of the file at path. Throws InputError "<name>: <why>" when the file does not
// exist, cannot be read, is not a regular file or is larger than size_limit bytes.
std::string load_input_file(const std::filesystem::path& path, const std::string& name,
                            std::uintmax_t size_limit = default_input_size_limit);

}  // namespace radecp::records
