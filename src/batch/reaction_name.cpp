#include "batch/reaction_name.h"


#include "nuclide/element_symbols.h"
#include "nuclide/reaction.h"
#include "textio/shortest_number.h"

namespace batch {

using nuclide::is_whole;

std::string partner_name(double A, double Z) {
  const std::string_view symbol = nuclide::element_symbol(Z);
  if (is_whole(A) && A >= 1.0 && is_whole(Z) && symbol != "  ") {
    return textio::shortest_number(A) + std::string(symbol.substr(0, symbol.find(' ')));
  }
  return "A" + textio::shortest_number(A) + "Z" + textio::shortest_number(Z);
}

std::string reaction_name(const capture::Reaction& reaction) {
  return partner_name(reaction.A1, reaction.Z1) + "_" + partner_name(reaction.A2, reaction.Z2);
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
