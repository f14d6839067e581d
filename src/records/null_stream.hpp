#pragma once
// A stream that discards what is written to it: the records a run or a check does not keep.

#include <ostream>
#include <streambuf>

namespace radecp::records {

class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&discard_) {}

 private:
  struct Discard : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  Discard discard_;
};

}  // namespace radecp::records
