// printf-style formatting into a std::string, for the system's message
// texts ("ad = %lx d = %lx " and the like).
#pragma once

#include <string>

namespace rw {

std::string strf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace rw
