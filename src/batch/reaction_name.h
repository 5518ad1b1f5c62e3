#pragma once
// Names of the reaction directories of a batch, such as "16O_208Pb".

#include <string>
#include <vector>

#include "capture/reaction.h"

namespace batch {

// "<first partner>_<second partner>", each partner named by capture::nucleus_name.
std::string reaction_name(const capture::Reaction& reaction);

// The names made distinct in order: the second "16O_208Pb" becomes "16O_208Pb_2", the
// third "16O_208Pb_3". A suffixed name cannot equal a plain one, which holds one '_'.
std::vector<std::string> distinct_names(const std::vector<std::string>& names);

}  // namespace batch
