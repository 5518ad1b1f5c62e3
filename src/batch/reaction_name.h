#pragma once
// Names of the reaction directories of a batch, such as "16O_208Pb".

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "capture/reaction.h"

namespace batch {

// The names (capture::reaction_name) made distinct in order, by capture::repeated_name.
std::vector<std::string> distinct_names(const std::vector<std::string>& names);

// The same, one name at a time.
class DistinctNames {
 public:
  // Counts every name.
  DistinctNames() = default;
  // Counts only the names in `watched`, so that memory follows them rather than the
  // list; any other name comes back as it is.
  explicit DistinctNames(std::unordered_set<std::string> watched) : watched_(std::move(watched)) {}

  // `name`, with the suffix its place among the names so far gives it.
  std::string next(const std::string& name);

 private:
  std::optional<std::unordered_set<std::string>> watched_;
  std::unordered_map<std::string, int> seen_;
};

}  // namespace batch
