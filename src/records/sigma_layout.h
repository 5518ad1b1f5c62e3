#pragma once
// The columns of the sigma file (sigma_cap.DAT): its header and its rows, which the band
// file (band_file.h) carries on with the band's edges.

#include "textio/record_layout.h"

namespace records {

// The names of the columns, as the header holds them.
inline constexpr textio::RecordLayout sigma_column_names{
    textio::layout::X(1), textio::layout::Text("   Ecm(MeV),   sigma_cap(mb)")};
// The header: the names, and one blank behind them.
inline constexpr textio::RecordLayout sigma_header =
    sigma_column_names + textio::RecordLayout{textio::layout::Text(" ")};
// A row: the energy (MeV) and the capture cross section (mb).
inline constexpr textio::RecordLayout sigma_row{textio::layout::X(1), textio::layout::F(10, 2),
                                                textio::layout::E(15, 4)};

}  // namespace records
