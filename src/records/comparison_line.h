#pragma once
// The line `capture --compare` prints: a comparison's statistics as key=value fields.

#include <string>

#include "capture/comparison.h"
#include "capture/measurement.h"

namespace records {

// One line without its line end, fields separated by one blank: the reaction, then each
// of capture::comparison_statistics as name=value in its order and format, such as
//   reaction=16O_208Pb Bm=74.182 points=8 used=8 left_out=0
//   below_count=3 below_mean=0.1234 below_rms=0.2345
//   above_count=5 above_mean=-0.0123 above_rms=0.0456 shift=-0.42 chi2=12.34 chi2_count=8
// The reaction is the measurement's name with blanks as '_'. A value that does not exist
// (no points below Bm, no shift) is "nan".
std::string comparison_line(const capture::Measurement& measurement,
                            const capture::Comparison& comparison);

}  // namespace records
