#pragma once
// Which files the reaction directories of a batch keep.

#include <optional>
#include <string_view>

namespace batch {

struct FileSelection {
  bool potential = true;     // Potential.DAT
  bool distribution = true;  // Bdis.dat
  bool transmission = true;  // T.dat
  bool sigma = true;         // sigma_cap.DAT
  bool console = true;       // console.out
  bool operator==(const FileSelection&) const = default;
};

// --summary-only: no reaction directory at all.
inline constexpr FileSelection no_files{false, false, false, false, false};

// A comma-separated list of potential, bdis, t, sigma and console, each at most once
// ("sigma,bdis"), or "all"; nothing for any other text.
std::optional<FileSelection> parse_file_selection(std::string_view list);

}  // namespace batch
