#include "records/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "records/freeform.hpp"
#include "records/message.hpp"

namespace radecp::records {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void refuse(const std::string& name, const std::string& why) { throw InputError(name + ": " + why); }

std::string open_problem(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "the file does not exist";
    case EACCES:
    case EPERM:
      return "permission denied (the file cannot be read)";
    default:
      return "the file cannot be opened: " + cause_of(error_number);
  }
}

std::string kind_of(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file of data";
}

std::string too_large(std::uintmax_t size, std::uintmax_t limit) {
  return "the file is larger than the input size limit of " + size_text(limit) + " (" + std::to_string(size) +
         " bytes or more; the option --max-input-size raises the limit)";
}

}  // namespace

std::string load_input_file(const std::filesystem::path& path, const std::string& name, std::uintmax_t size_limit) {
  // Non-blocking, so that opening a pipe without a writer returns at once; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) refuse(name, open_problem(errno));
  const Descriptor file(fd);

  struct stat status {};
  if (::fstat(file.get(), &status) != 0) refuse(name, "the file cannot be read: " + cause_of(errno));
  if (S_ISDIR(status.st_mode)) refuse(name, "is a directory, not a file");
  if (!S_ISREG(status.st_mode)) refuse(name, "is not a regular file (it is " + kind_of(status.st_mode) + ")");
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > size_limit) refuse(name, too_large(size, size_limit));

  // Read up to one byte beyond the limit, so that a file growing while it is read is caught.
  std::string content(static_cast<std::size_t>(size), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == content.size()) {
      if (content.size() > size_limit) refuse(name, too_large(content.size(), size_limit));
      content.resize(std::min<std::uintmax_t>(size_limit + 1, content.size() + 65536));
    }
    const ssize_t got = ::read(file.get(), content.data() + filled, content.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      refuse(name, "the file cannot be read: " + cause_of(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  content.resize(filled);
  return content;
}

}  // namespace radecp::records
