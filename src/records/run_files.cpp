#include "records/run_files.h"

#include <filesystem>

namespace records {

ReactionFileNames ReactionFileNames::in(const std::string& directory) {
  const std::filesystem::path base(directory);
  const ReactionFileNames names;
  return {(base / names.sigma).string(), (base / names.potential).string(),
          (base / names.transmission).string(), (base / names.distribution).string()};
}

textio::OutputChannel open_in_place(int unit, const std::string& name, int diagnostic_fd) {
  return textio::OutputChannel::open_file(unit, name, diagnostic_fd);
}

textio::OutputChannel open_replacing(int unit, const std::string& name, int diagnostic_fd) {
  return textio::OutputChannel::replacing(unit, name, textio::OutputChannel::Replacement::Always,
                                          diagnostic_fd);
}

ReactionChannels::ReactionChannels(const ReactionFileNames& names, int diagnostic_fd,
                                   OpenOutput open)
    : sigma(open(sigma_unit, names.sigma, diagnostic_fd)),
      potential(open(potential_unit, names.potential, diagnostic_fd)),
      transmission(open(transmission_unit, names.transmission, diagnostic_fd)),
      distribution(open(distribution_unit, names.distribution, diagnostic_fd)) {}

void ReactionChannels::discard_earlier_content() {
  for (textio::OutputChannel* channel : in_order()) channel->discard_earlier_content();
}

void ReactionChannels::close() {
  for (textio::OutputChannel* channel : in_order()) channel->close();
}

std::array<textio::OutputChannel*, 4> ReactionChannels::in_order() {
  return {&sigma, &potential, &transmission, &distribution};
}

}  // namespace records
