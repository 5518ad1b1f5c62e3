#pragma once
// The options that change what a batch's rows hold, which its stamp records, so that
// --resume and --merge never join rows computed with other ones.

#include <vector>

#include "batch/batch_run.h"
#include "batch/shard_stamp.h"

namespace batch {

// The options of `options` that change the rows, in one order, each with its value
// spelled one way: an energy list as its frame and every energy in the fewest digits
// that read back ("E*=30,31,32" for "E* = 30:32:1"), a band level as a number ("0.68").
// A batch given none has none, and its stamp is that of a batch before options were
// stamped. An option added to a batch that changes its rows is one more entry here.
std::vector<StampedOption> row_options(const BatchOptions& options);

}  // namespace batch
