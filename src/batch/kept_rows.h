#pragma once
// Which reactions --resume keeps from an earlier batch into the same directory.

#include <filesystem>
#include <map>
#include <string>

#include "batch/file_selection.h"

namespace batch {

// The earlier rows that may be kept, by line number: those that ended complete or with
// a shallow pocket (an error is tried again: it may have been a full disk) and whose
// directory OUT/<reaction> holds the files `files` keeps, and no other of the five a
// reaction may write.
std::map<int, std::string> rows_to_keep(const std::map<int, std::string>& earlier,
                                        const std::filesystem::path& out,
                                        const FileSelection& files);

// Whether a kept row stands for the line whose reaction runs in directory `name`: the
// same reaction at the same place in the list.
bool row_is_for(const std::string& row, const std::string& name);

}  // namespace batch
