#pragma once
// Which files the reaction directories of a batch keep.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_files.h"

namespace batch {

// What a run writes to the console, prompt included, in the reaction's directory.
inline constexpr std::string_view console_file_name = "console.out";
// The word --files selects "console.out" by, after those of the output files.
inline constexpr std::string_view console_word = "console";

struct FileSelection {
  // By row of capture::detail::output_files.
  std::array<bool, capture::detail::output_file_count> output = [] {
    std::array<bool, capture::detail::output_file_count> all{};
    all.fill(true);
    return all;
  }();
  bool console = true;  // console.out

  bool keeps(capture::detail::FileId file) const { return output[static_cast<std::size_t>(file)]; }
  bool operator==(const FileSelection&) const = default;
};

// --summary-only: no reaction directory at all.
inline constexpr FileSelection no_files{{}, false};

// The words of --files: those of the output files, then "console".
std::vector<std::string_view> file_words();

// A comma-separated list of file_words(), each at most once ("sigma,bdis"), or "all";
// nothing for any other text.
std::optional<FileSelection> parse_file_selection(std::string_view list);

// The names of the files a reaction directory keeps: the output files in the order of
// their rows, then "console.out".
std::vector<std::string> kept_file_names(const FileSelection& files);

}  // namespace batch
