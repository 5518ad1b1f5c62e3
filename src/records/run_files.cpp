#include "records/run_files.h"

#include <filesystem>
#include <ranges>

namespace records {

ReactionFileNames::ReactionFileNames() {
  for (std::size_t i = 0; i < output_file_count; ++i) paths[i] = output_files[i].name;
}

ReactionFileNames ReactionFileNames::in(const std::string& directory) {
  const std::filesystem::path base(directory);
  ReactionFileNames names;
  for (std::string& path : names.paths) path = (base / path).string();
  return names;
}

ReactionChannels::ReactionChannels(const ReactionFileNames& names, int diagnostic_fd) {
  for (const FileId file : connection_order) {
    channels_[static_cast<std::size_t>(file)].emplace(
        textio::OutputChannel::open_file(output_file(file).unit, names[file], diagnostic_fd));
  }
  for (const FileId file : connection_order) {
    if ((*this)[file].lock_exclusively()) return;
  }
}

ReactionChannels::~ReactionChannels() {
  // Last connected, first put into its file.
  for (const FileId file : connection_order | std::views::reverse) {
    channels_[static_cast<std::size_t>(file)].reset();
  }
}

void ReactionChannels::discard_earlier_content() {
  for (const FileId file : connection_order) (*this)[file].discard_earlier_content();
}

void ReactionChannels::close() {
  // Every record is in its file before the first close can end the lock.
  for (const FileId file : connection_order) (*this)[file].flush();
  for (const FileId file : connection_order) (*this)[file].close();
}

}  // namespace records
