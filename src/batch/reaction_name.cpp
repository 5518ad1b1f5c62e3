#include "batch/reaction_name.h"

#include <map>

#include "nuclide/element_symbols.h"
#include "nuclide/whole_number.h"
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
