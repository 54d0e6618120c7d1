#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lettora::cli {

// Runs one command line; gives the exit status (0 fine, 1 a validation failure, 2 bad usage
// or unreadable input). Output goes to `out`, complaints to `err`.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lettora::cli
