/*
 * Checks parse_table_options on the command-line forms it accepts and on the forms it must refuse
 * with UsageError. The first test covers no arguments, an option value given as a separate
 * argument or after "=", flags, a positional output path, and both help spellings. The second test
 * runs a list of argument vectors, and each one must throw.
 */
#include "nuclide_table/table_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nuclide_table::parse_table_options;
using nuclide_table::TableOptions;
using nuclide_table::UsageError;
using Args = std::vector<std::string>;

TEST(TableOptions, ReadsEveryForm) {
  // With no arguments every flag is false and every optional path is empty.
  const TableOptions none = parse_table_options({});
  EXPECT_FALSE(none.help || none.liquid_drop || none.measured_only);
  EXPECT_FALSE(none.masses || none.deformations || none.output);

  const TableOptions all = parse_table_options(
      {"--masses", "m.mas20", "--deformations=d.csv", "--measured-only", "out.txt"});
  EXPECT_EQ(all.masses, "m.mas20");
  EXPECT_EQ(all.deformations, "d.csv");
  EXPECT_TRUE(all.measured_only);
  EXPECT_EQ(all.output, "out.txt");
  EXPECT_FALSE(all.liquid_drop);

  // The positional output may come before a flag, and it is still taken as the output.
  const TableOptions liquid_drop = parse_table_options({"t.txt", "--liquid-drop"});
  EXPECT_TRUE(liquid_drop.liquid_drop);
  EXPECT_EQ(liquid_drop.output, "t.txt");

  EXPECT_TRUE(parse_table_options({"--help"}).help);
  EXPECT_TRUE(parse_table_options({"-h"}).help);
}

TEST(TableOptions, RefusesWhatIsNotAForm) {
  // The refused vectors are: two positionals, a missing or empty value, a repeated option or flag,
  // a value given to a flag, --liquid-drop together with a mass, measured-only or deformation
  // option, an unknown long or short option, and an empty argument.
  const Args cases[] = {
      {"a", "b"},
      {"--masses"},
      {"--masses="},
      {"--masses", "a", "--masses", "b"},
      {"--measured-only", "--measured-only"},
      {"--measured-only=yes"},
      {"--liquid-drop", "--masses", "m"},
      {"--liquid-drop", "--measured-only"},
      {"--deformations=d.csv", "--liquid-drop"},
      {"--table", "t"},
      {"-x"},
      {""},
  };
  for (const Args& args : cases) {
    std::string shown;
    // Each argument is wrapped in brackets so that the trace shows empty and blank arguments; {""}
    // reads "[]" and {"a", "b"} reads "[a][b]".
    for (const std::string& a : args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    EXPECT_THROW(parse_table_options(args), UsageError);
  }
}

}  // namespace
