#include "records/run_files.h"

#include <filesystem>

namespace records {

ReactionFileNames ReactionFileNames::in(const std::string& directory) {
  const std::filesystem::path base(directory);
  const ReactionFileNames names;
  return {(base / names.sigma).string(), (base / names.potential).string(),
          (base / names.transmission).string(), (base / names.distribution).string()};
}

ReactionChannels::ReactionChannels(const ReactionFileNames& names, int diagnostic_fd)
    : sigma(textio::OutputChannel::open_file(sigma_unit, names.sigma, diagnostic_fd)),
      potential(textio::OutputChannel::open_file(potential_unit, names.potential, diagnostic_fd)),
      transmission(
          textio::OutputChannel::open_file(transmission_unit, names.transmission, diagnostic_fd)),
      distribution(
          textio::OutputChannel::open_file(distribution_unit, names.distribution, diagnostic_fd)) {
  for (textio::OutputChannel* channel : in_order()) {
    if (channel->lock_exclusively()) return;
  }
}

void ReactionChannels::discard_earlier_content() {
  for (textio::OutputChannel* channel : in_order()) channel->discard_earlier_content();
}

void ReactionChannels::close() {
  // Every record is in its file before the first close can end the lock.
  for (textio::OutputChannel* channel : in_order()) channel->flush();
  for (textio::OutputChannel* channel : in_order()) channel->close();
}

std::array<textio::OutputChannel*, 4> ReactionChannels::in_order() {
  return {&sigma, &potential, &transmission, &distribution};
}

}  // namespace records
