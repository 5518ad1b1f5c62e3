#include "batch/reaction_name.h"


#include "capture/notation.h"

namespace batch {

std::string reaction_name(const capture::Reaction& reaction) {
  return capture::nucleus_name(reaction.A1, reaction.Z1) + "_" +
         capture::nucleus_name(reaction.A2, reaction.Z2);
}

std::vector<std::string> distinct_names(const std::vector<std::string>& names) {
  DistinctNames seen;
  std::vector<std::string> distinct;
  distinct.reserve(names.size());
  for (const std::string& name : names) distinct.push_back(seen.next(name));
  return distinct;
}

std::string DistinctNames::next(const std::string& name) {
  if (watched_ && !watched_->contains(name)) return name;
  const int count = ++seen_[name];
  return count == 1 ? name : name + "_" + std::to_string(count);
}

}  // namespace batch
