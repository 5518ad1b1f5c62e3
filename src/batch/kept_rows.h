#pragma once
// Which reactions --resume keeps from an earlier batch into the same directory.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/reaction_list.h"

namespace batch {

// The rows to keep, by index into `lines`, among the lines `chosen`: a line's earlier
// row is kept when it is for the same line and the same reaction (or the same text),
// ended complete or with a shallow pocket (an error is tried again: it may have been a
// full disk), and its directory OUT/<name> still holds every file in `files`.
std::map<std::size_t, std::string> rows_to_keep(const std::vector<ReactionLine>& lines,
                                                const std::vector<std::string>& names,
                                                const std::vector<std::size_t>& chosen,
                                                const std::map<int, std::string>& earlier,
                                                const std::filesystem::path& out,
                                                const std::vector<std::string>& files);

}  // namespace batch
