// Names of reaction directories: a nucleus name for each partner, repeats made distinct.

#include "batch/reaction_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/notation.h"

namespace {

TEST(ReactionName, JoinsThePartners) {
  EXPECT_EQ(capture::reaction_name({16, 8, 208, 82}), "16O_208Pb");
  EXPECT_EQ(capture::reaction_name({48, 20, 248, 96.5}), "48Ca_A248Z96.5");
}

TEST(DistinctNames, SuffixesRepeatsInOrder) {
  EXPECT_EQ(batch::distinct_names({"16O_208Pb", "12C_12C", "16O_208Pb", "16O_208Pb", "12C_12C"}),
            (std::vector<std::string>{"16O_208Pb", "12C_12C", "16O_208Pb_2", "16O_208Pb_3",
                                      "12C_12C_2"}));
}

}  // namespace
