/*
 * Checks read_ame_mass_file, which turns fixed-column mass-evaluation text into EvaluatedMass
 * records, and the InputError it throws on bad input. Each input is the shortened header followed
 * by records, either copied from the real file or laid out by Fields::line() so that one field can
 * be spoiled at a known column. Parsed masses are compared in units of 0.1 keV, rounded:
 * 8071.31806 keV gives 80713 and 7288.971064 gives 72890. Errors are compared by file, line and
 * column. Two tests pin the whole message: the position, the line indented two spaces, and a caret
 * under the column. The last test reads the bundled evaluation.
 */
#include "nuclide_table/ame_mass_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "nuclide_table/bundled_data.h"
#include "nuclide_table/input_error.h"

namespace {

using nuclide_table::EvaluatedMass;
using nuclide_table::InputError;
using nuclide_table::read_ame_mass_file;

// The header as the 2020 file has it, shortened: the layout line, the column ruler,
// the headings and their unit line. Records start on line 5.
const std::string header =
    "   format    :  a1,i3,i5,i5,i5,1x,a3,a4,1x,f14.6,f12.6,f13.5,1x,f10.5,1x,a2,f13.5,f11.5,"
    "1x,i3,1x,f13.6,f12.6\n"
    "....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8\n"
    "1N-Z    N    Z   A  EL    O     MASS EXCESS           BINDING ENERGY/A\n"
    "                                   (keV)                  (keV)\n";
constexpr std::size_t first_record_line = 5;

// The fields of a record as text, placed in the file's columns by `line()`.
struct Fields {
  std::string control = " ";
  std::string n_minus_z = "0";
  std::string n = "8";
  std::string z = "8";
  std::string a = "16";
  std::string element = "O";
  std::string mass = "-4737.00217";

  // Fields land at fixed 1-based columns: control 1, N-Z 2-4, N 5-9, Z 10-14, A 15-19, element
  // 21-23, a blank four-column field 24-27, and the mass right-aligned in 29-42. A mass's last
  // character therefore always sits at column 42. The uncertainty and binding energy follow as
  // fixed text, for a line of 67 characters.
  std::string line() const {
    char text[256];
    std::snprintf(text, sizeof text, "%s%3s%5s%5s%5s %-3s%-4s %14s     0.00030    7976.2072",
                  control.c_str(), n_minus_z.c_str(), n.c_str(), z.c_str(), a.c_str(),
                  element.c_str(), "", mass.c_str());
    return text;
  }
};

TEST(AmeMassFile, ReadsMeasuredEstimatedAndNonCalculableMasses) {
  // Real records of the 2020 file, and one with a '*' mass excess.
  const std::string text =
      header +
      "0  1    1    0    1  n         8071.31806     0.00044       0.0        0.0     B-    "
      "782.3470     0.0004    1 008664.91590     0.00047\n"
      "  -1    0    1    1 H          7288.971064    0.000013      0.0        0.0     B-      *\n"
      "\n"
      "  -3    0    3    3 Li  -pp   28667#       2000#        -2267#       667#      B-      *\n"
      "1  0    8    8   16 O         -4737.00217     0.00030    7976.2072     0.0002  B- "
      "-15412.1840     5.3642   15 994914.61926     0.00032\n" +
      Fields{.n_minus_z = "0", .n = "9", .z = "9", .a = "18", .element = "F", .mass = "*"}.line() +
      "\n";
  const std::vector<EvaluatedMass> masses = read_ame_mass_file(text, "mass.mas20");
  // The empty line yields no record, so the five lines of data give five masses.
  ASSERT_EQ(masses.size(), 5u);

  struct Expected {
    int a;
    int z;
    std::optional<long long> mass_excess;
    bool estimated;
  };
  // An estimate written 28667# is read as 286670 with the flag set, while a '*' mass has no value
  // and is not flagged.
  const Expected expected[] = {{1, 0, 80713, false},
                               {1, 1, 72890, false},
                               {3, 3, 286670, true},
                               {16, 8, -47370, false},
                               {18, 9, std::nullopt, false}};
  for (std::size_t i = 0; i < masses.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(masses[i].a, expected[i].a);
    EXPECT_EQ(masses[i].z, expected[i].z);
    EXPECT_EQ(masses[i].mass_excess, expected[i].mass_excess);
    EXPECT_EQ(masses[i].estimated, expected[i].estimated);
  }
}

struct BadRecord {
  const char* what;
  Fields fields;
  std::size_t column;
};

TEST(AmeMassFile, NamesLineAndColumnOfABadRecord) {
  // Columns follow from the layout of line(). For example, "4737.0O" is seven characters
  // right-aligned to end at 42, so it starts at 36 and the letter is at 42. In "-4737.002.17" the
  // second point is at 31 + 9 = 40.
  const BadRecord cases[] = {
      {"carriage control", {.control = "x"}, 1},
      {"N-Z not a number", {.n_minus_z = "a"}, 4},
      {"negative N", {.n_minus_z = "-9", .n = "-1", .a = "7"}, 5},
      {"A unlike N + Z", {.a = "17"}, 15},
      {"N-Z unlike N - Z", {.n_minus_z = "2"}, 2},
      {"two decimal points", {.mass = "-4737.002.17"}, 40},
      {"estimate mark beside a point", {.mass = "4737#.5"}, 40},
      {"letter in the mass", {.mass = "4737.0O"}, 42},
      {"no mass", {.mass = ""}, 29},
  };
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = header + Fields{}.line() + "\n" + c.fields.line() + "\n";
    try {
      read_ame_mass_file(text, "mass.mas20");
      // ADD_FAILURE rather than FAIL lets the loop go on to the remaining cases.
      ADD_FAILURE() << "accepted: " << c.fields.line();
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "mass.mas20");
      EXPECT_EQ(e.line(), first_record_line + 1);
      EXPECT_EQ(e.column(), c.column) << e.what();
    }
  }
}

// The position and a word of the message, for errors beyond a single field.
struct BadFile {
  const char* what;
  std::string text;
  std::size_t line;
  std::size_t column;
  const char* message_part;
};

TEST(AmeMassFile, NamesLineAndColumnOfABadFile) {
  const std::string record = Fields{}.line();
  // A record cut after 22 characters fails just past its end, at 23. The repeated nuclide is
  // flagged at its A field, 15. The other layout is flagged at 17, where the text after the
  // 16-character "   format    :  " begins.
  const BadFile cases[] = {
      {"line ends before the mass", header + record.substr(0, 22) + "\n", 5, 23, "ends before"},
      {"nuclide twice", header + record + "\n" + record + "\n", 6, 15, "already on line 5"},
      {"no header", record + "\n", 1, 1, "column ruler"},
      {"no unit line", header.substr(0, header.find("1N-Z")) + record + "\n", 2, 1, "unit line"},
      {"another layout",
       "   format    :  a1,i3,i5,i5,i5,1x,a3,a4,1x,f13.5,f11.5\n" +
           header.substr(header.find('\n') + 1),
       1, 17, "layout"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_ame_mass_file(c.text, "mass.mas20");
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_EQ(e.column(), c.column) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

TEST(AmeMassFile, MessageShowsTheLineWithACaretUnderTheColumn) {
  const std::string bad = Fields{.mass = "47x7.0"}.line();
  try {
    read_ame_mass_file(header + bad + "\n", "mass.mas20");
    FAIL() << "accepted";
  } catch (const InputError& e) {
    // The caret line has the same two-space indent plus 38 blanks, which puts the caret under
    // column 39, where 'x' falls in "47x7.0" right-aligned to end at 42.
    const std::string expected = "mass.mas20:5:39: mass excess: 'x' in a number\n  " + bad +
                                 "\n  " + std::string(38, ' ') + "^";
    EXPECT_EQ(e.what(), expected);
  }
}

// A line of a megabyte, or one that holds an escape sequence, is shown escaped and only
// around the column, the caret still under it.
TEST(AmeMassFile, MessageShowsALongOrRawLineBoundedAndEscaped) {
  // The literal is split so that the hex escape stops at \x1b instead of taking the following 7
  // into it.
  const std::string bad = Fields{.mass = "47\x1b" "7.0"}.line();
  try {
    read_ame_mass_file(header + bad + std::string(1 << 20, ' ') + "\n", "mass.mas20");
    FAIL() << "accepted";
  } catch (const InputError& e) {
    // The line's first 100 bytes: the record, then blanks, then "..." for the rest.
    const std::string expected = "mass.mas20:5:39: mass excess: '\\x1b' in a number\n  " +
                                 bad.substr(0, 38) + "\\x1b" + bad.substr(39) +
                                 std::string(100 - bad.size(), ' ') + "...\n  " +
                                 std::string(38, ' ') + "^";
    // The 67-character record plus 33 of the appended blanks make the first 100 bytes. The caret
    // keeps its 38 blanks, so it lands under the backslash of the shown escape.
    EXPECT_EQ(e.what(), expected);
  }
}

// The built-in 2020 evaluation: 3558 nuclides, 1008 of them with estimated masses.
TEST(AmeMassFile, ReadsTheBuiltInEvaluation) {
  const std::vector<EvaluatedMass> masses = read_ame_mass_file(
      nuclide_table::bundled_mass_file(), std::string(nuclide_table::bundled_mass_file_name));
  ASSERT_EQ(masses.size(), 3558u);
  EXPECT_EQ(std::count_if(masses.begin(), masses.end(),
                          [](const EvaluatedMass& m) { return m.estimated; }),
            1008);
  EXPECT_TRUE(std::all_of(masses.begin(), masses.end(),
                          [](const EvaluatedMass& m) { return m.mass_excess.has_value(); }));
  EXPECT_EQ(masses.front().a, 1);
  EXPECT_EQ(masses.front().z, 0);
  EXPECT_EQ(masses.back().a, 295);
  EXPECT_EQ(masses.back().z, 118);
}

}  // namespace
