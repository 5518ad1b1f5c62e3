// The one CSV reading and writing: records split at CR LF outside quotes, fields with the
// column they start at, and fields quoted only where a reader would split them.

#include "textio/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textio::csv_field;
using textio::csv_fields;
using textio::csv_records;

std::vector<std::string> texts(const std::vector<textio::CsvField>& fields) {
  std::vector<std::string> out;
  for (const auto& field : fields) out.push_back(field.text);
  return out;
}

TEST(CsvRecords, SplitAtLineEndsOutsideQuotes) {
  const std::string text = "line,reaction\r\n7,\"a,\r\nb\"\"c\"\r\n8,x\r\n";
  const auto records = csv_records(text);
  ASSERT_TRUE(records);
  EXPECT_EQ(*records, (std::vector<std::string_view>{"line,reaction", "7,\"a,\r\nb\"\"c\"", "8,x"}));
  EXPECT_EQ(csv_records("line\r\n8,x"), std::nullopt);  // cut short
  EXPECT_EQ(csv_records("8,\"x\r\n"), std::nullopt);    // in a quote
  EXPECT_EQ(csv_records(""), std::vector<std::string_view>{});
}

TEST(CsvFields, UnquoteAndKeepTheirColumns) {
  const auto fields = csv_fields("7,\"a,\r\nb\"\"c\", x ,,\"\"");
  EXPECT_EQ(texts(fields), (std::vector<std::string>{"7", "a,\r\nb\"c", " x ", "", ""}));
  std::vector<std::size_t> columns;
  for (const auto& field : fields) columns.push_back(field.column);
  // A quoted field starts behind its quote.
  EXPECT_EQ(columns, (std::vector<std::size_t>{1, 4, 14, 18, 20}));
  EXPECT_EQ(texts(csv_fields("")), std::vector<std::string>{""});
}

TEST(CsvTable, NumbersItsRowsByLineOrSaysWhereItIsNone) {
  const textio::CsvTable table = textio::csv_table("x,\"y,z\"\n1,2\n3,\"4\"\n");
  EXPECT_TRUE(table.fault.empty()) << table.fault;
  EXPECT_EQ(table.header, (std::vector<std::string>{"x", "y,z"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].line, 3u);
  EXPECT_EQ(table.rows[1].fields, (std::vector<std::string>{"3", "4"}));
  struct Case {
    const char* text;
    std::size_t line;
    const char* fault;
  };
  // An empty line is a row of one field like any other.
  for (const Case& c :
       {Case{"", 1, "no header"},
        Case{"x,y\n1,2\n3", 3, "the last line has no line end: the file is cut short"},
        Case{"x,y\n1,2\n\n", 3, "a row of 1 fields under a header of 2"}}) {
    const textio::CsvTable none = textio::csv_table(c.text);
    EXPECT_EQ(none.fault_line, c.line) << c.text;
    EXPECT_EQ(none.fault, c.fault) << c.text;
  }
}

TEST(CsvField, QuotesOnlyWhatAReaderWouldSplitAndReadsBackAsWritten) {
  struct Case {
    const char* text;
    const char* field;
  };
  for (const Case& c : {Case{"16O_208Pb", "16O_208Pb"}, Case{"16 8 x 82", "16 8 x 82"},
                        Case{"16, 8, x", "\"16, 8, x\""}, Case{"a\"b", "\"a\"\"b\""},
                        Case{" lead", "\" lead\""}, Case{"", ""}, Case{"a\r\nb", "\"a\r\nb\""}}) {
    EXPECT_EQ(csv_field(c.text), c.field);
    const std::string record = "1," + csv_field(c.text) + ",2";
    EXPECT_EQ(texts(csv_fields(record)), (std::vector<std::string>{"1", c.text, "2"})) << record;
  }
}

}  // namespace
