/*
 * Maps each output file of a reaction to a path and manages the channels written on them.
 * ReactionFileNames holds one path per row of output_files, by default the bare names or those
 * names under a directory. ReactionChannels opens every channel through one opening function, a
 * file opener or an in-memory string, in connection_order, and destroys them in the reverse order;
 * close and discard_earlier_content visit them in connection_order.
 */
#include "records/run_files.h"

#include <filesystem>

namespace records {

ReactionFileNames::ReactionFileNames() {
  for (std::size_t i = 0; i < output_file_count; ++i) paths[i] = output_files[i].name;
}

ReactionFileNames ReactionFileNames::in(const std::string& directory) {
  const std::filesystem::path base(directory);
  ReactionFileNames names;
  // Each default name is joined to the directory with a separator, so "out" and a name n give
  // "out/n".
  for (std::string& path : names.paths) path = (base / path).string();
  return names;
}

textio::OutputChannel open_in_place(int unit, const std::string& name, int diagnostic_fd) {
  return textio::OutputChannel::open_file(unit, name, diagnostic_fd);
}

textio::OutputChannel open_replacing(int unit, const std::string& name, int diagnostic_fd) {
  return textio::OutputChannel::replacing(unit, name, textio::OutputChannel::Replacement::Always,
                                          diagnostic_fd);
}

template <class Open>
void ReactionChannels::connect(Open open) {
  for (const FileId file : connection_order) {
    // Slots are indexed by FileId rather than by connection order, so operator[] finds each
    // channel whatever the order.
    channels_[static_cast<std::size_t>(file)].emplace(open(file));
  }
}

ReactionChannels::ReactionChannels(const ReactionFileNames& names, int diagnostic_fd,
                                   OpenOutput open) {
  connect([&](FileId file) { return open(output_file(file).unit, names[file], diagnostic_fd); });
}

ReactionChannels::ReactionChannels(const ReactionFileNames& names,
                                   std::array<std::string, output_file_count>& contents,
                                   std::size_t capacity, int diagnostic_fd) {
  connect([&](FileId file) {
    // The name passed is the full path, so diagnostics read as they would for a real file.
    return textio::OutputChannel::in_memory(output_file(file).unit, textio::full_path(names[file]),
                                            contents[static_cast<std::size_t>(file)], capacity,
                                            diagnostic_fd);
  });
}

ReactionChannels::~ReactionChannels() {
  // Last connected, first put into its file.
  for (auto file = connection_order.rbegin(); file != connection_order.rend(); ++file) {
    channels_[static_cast<std::size_t>(*file)].reset();
  }
}

void ReactionChannels::discard_earlier_content() {
  for (const FileId file : connection_order) (*this)[file].discard_earlier_content();
}

void ReactionChannels::close() {
  // The first close that fails ends the run here; the channels after it are closed by the
  // destructor.
  for (const FileId file : connection_order) (*this)[file].close();
}

}  // namespace records
