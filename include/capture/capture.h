#pragma once
// The capture library: heavy-ion capture cross sections from a nuclide table.
//
//   const auto table = capture::NuclideTable::from_file("WS4_Beta4.txt");
//   const capture::Result result = capture::compute({16, 8, 208, 82}, table);
//   // or capture::compute(*capture::parse_reaction("16O + 208Pb"), table)
//   for (const capture::EnergyPoint& point : result.energies) use(point.E, point.sigma);
//   for (const capture::Warning& warning : result.warnings) report(warning.message);
//   capture::write_files(result, "run");
//   const capture::Comparison c =
//       capture::compare(result, capture::read_measurement("16O_208Pb.csv"));

// The values a computation takes and gives, plain structs without behaviour that the
// physics computes with directly:
#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/nucleus.h"
#include "capture/reaction.h"
#include "capture/result.h"
#include "capture/warning.h"
// The services on top of them: computing one reaction or many, the cross-section factor,
// the nuclide table, the files, the notation, a reaction's row in a table of many,
// measured cross sections, their comparison with a computed curve and the single-barrier
// baseline, and the one failure they report:
#include "capture/baseline.h"
#include "capture/comparison.h"
#include "capture/compute.h"
#include "capture/compute_many.h"
#include "capture/cross_section_factor.h"
#include "capture/energies.h"
#include "capture/error.h"
#include "capture/files.h"
#include "capture/measurement.h"
#include "capture/notation.h"
#include "capture/nuclide_table.h"
#include "capture/summary_row.h"
// The library's version:
#include "capture/version.h"
