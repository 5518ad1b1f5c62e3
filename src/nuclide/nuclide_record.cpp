#include "nuclide/nuclide_record.h"

#include <array>

#include "textio/free_form_reader.h"

namespace nuclide {

void read_nuclide_record(textio::InputChannel& table, NuclideRecord& holder) {
  std::array<double, 5> items{holder.A, holder.Z, holder.MassExcess, holder.BetaA, holder.BetaB};
  try {
    textio::read_free_form(table, items);
  } catch (...) {
    // Items the failing read already filled keep their new values.
    holder = {items[0], items[1], items[2], items[3], items[4]};
    throw;
  }
  holder = {items[0], items[1], items[2], items[3], items[4]};
}

}  // namespace nuclide
