/*
 * Passes mu and E unchanged to the transmission module's cross-section factor.
 */
#include "capture/cross_section_factor.h"

#include "cross_section/transmission.h"

namespace capture {

double cross_section_factor(double mu, double E) {
  return cross_section::cross_section_factor(mu, E);
}

}  // namespace capture
