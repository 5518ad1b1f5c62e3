/*
 * Makes reaction directory names distinct by counting how often each name has come so far and
 * handing that count to capture::repeated_name.
 */
#include "batch/reaction_name.h"

#include "capture/notation.h"

namespace batch {

std::vector<std::string> distinct_names(const std::vector<std::string>& names) {
  DistinctNames seen;
  std::vector<std::string> distinct;
  distinct.reserve(names.size());
  for (const std::string& name : names) distinct.push_back(seen.next(name));
  return distinct;
}

std::string DistinctNames::next(const std::string& name) {
  // An unwatched name is neither counted nor changed; any other name gets its running count, 1 the
  // first time and 2 the second.
  if (watched_ && !watched_->contains(name)) return name;
  return capture::repeated_name(name, ++seen_[name]);
}

}  // namespace batch
