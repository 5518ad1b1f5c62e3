#pragma once
// The output files of a reaction, each described once: the channels of a run,
// write_files, the files a batch keeps, the usage text and the run's warnings all loop
// over this table.

#include <algorithm>
#include <array>
#include <cstddef>

#include "capture/files.h"
#include "textio/registry.h"

namespace capture::detail {

// A file's row in `output_files`.
enum class FileId : std::size_t { potential, distribution, transmission, sigma };

// In the order the documents list them. ReactionRecords (reaction_records.h) writes the
// records of each, with their layouts beside it.
inline constexpr std::array<OutputFile, 4> output_files = {{
    {"Potential.DAT", textio::unit::potential, "potential"},
    {"Bdis.dat", textio::unit::distribution, "bdis"},
    {"T.dat", textio::unit::transmission, "t"},
    {"sigma_cap.DAT", textio::unit::sigma, "sigma"},
}};
inline constexpr std::size_t output_file_count = output_files.size();

constexpr const OutputFile& output_file(FileId file) {
  return output_files[static_cast<std::size_t>(file)];
}

// The files in the order a run connects their channels: by unit number.
inline constexpr std::array<FileId, output_file_count> connection_order = [] {
  std::array<FileId, output_file_count> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<FileId>(i);
  std::sort(order.begin(), order.end(),
            [](FileId a, FileId b) { return output_file(a).unit < output_file(b).unit; });
  return order;
}();

}  // namespace capture::detail
