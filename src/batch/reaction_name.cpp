#include "batch/reaction_name.h"

#include <map>

#include "capture/notation.h"

namespace batch {

std::string reaction_name(const capture::Reaction& reaction) {
  return capture::nucleus_name(reaction.A1, reaction.Z1) + "_" +
         capture::nucleus_name(reaction.A2, reaction.Z2);
}

std::vector<std::string> distinct_names(const std::vector<std::string>& names) {
  std::map<std::string, int> seen;
  std::vector<std::string> distinct;
  distinct.reserve(names.size());
  for (const std::string& name : names) {
    const int count = ++seen[name];
    distinct.push_back(count == 1 ? name : name + "_" + std::to_string(count));
  }
  return distinct;
}

}  // namespace batch
