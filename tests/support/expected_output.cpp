/*
 * Compares a test's whole output with a stored expected file, read plainly or through gzip by its
 * extension, or writes that file in place of comparing when CAPTURE_REGENERATE_EXPECTED is set. On
 * a mismatch both texts are split at line feeds and walked together to the first differing line,
 * which is reported with both versions quoted. A trailing carriage return is shown as '|'.
 */
#include "support/expected_output.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "support/test_files.h"

namespace test_support {
namespace {

bool compressed(const std::filesystem::path& path) { return path.extension() == ".gz"; }

// The lines of a text, each without its line feed (a record keeps its carriage return).
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // When no line feed remains, end is npos and substr takes the rest, so a last line without a
    // line feed still counts: "a\nb" gives "a", "b", but "a\n" gives only "a".
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
  }
  return lines;
}

std::string shown(const std::vector<std::string_view>& lines, std::size_t i) {
  // An index past the end shows as (none), as when one text has all the lines of the other and
  // more.
  if (i >= lines.size()) return "(none)";
  std::string line(lines[i]);
  if (line.ends_with('\r')) line.back() = '|';  // the record's end, visible
  return "\"" + line + "\"";
}

void store(const std::string& content, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (!compressed(path)) {
    write_file(path, content);
    return;
  }
  // -n leaves name and time out, so that the same content gives the same bytes.
  const std::string command = "gzip -n -9 -c > '" + path.string() + "'";
  // The content goes into gzip's standard input, and the shell redirect puts the compressed stream
  // at the path.
  FILE* pipe = ::popen(command.c_str(), "w");
  if (pipe == nullptr) throw std::runtime_error("cannot run gzip");
  const bool written = std::fwrite(content.data(), 1, content.size(), pipe) == content.size();
  // pclose runs before the write result is tested, so the pipe is closed before anything is
  // thrown.
  if (::pclose(pipe) != 0 || !written) throw std::runtime_error("gzip failed on " + path.string());
}

}  // namespace

testing::AssertionResult matches_expected_file(const std::string& actual,
                                               const std::filesystem::path& expected) {
  // Regeneration always reports success, so a run with the variable set rewrites every expected
  // file the tests reach.
  if (std::getenv("CAPTURE_REGENERATE_EXPECTED") != nullptr) {
    store(actual, expected);
    return testing::AssertionSuccess();
  }
  if (!std::filesystem::exists(expected)) {
    return testing::AssertionFailure() << expected << " is missing";
  }
  const std::string stored = compressed(expected) ? read_gzip_file(expected) : read_file(expected);
  if (actual == stored) return testing::AssertionSuccess();
  const std::vector<std::string_view> got = lines(actual), want = lines(stored);
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // All lines matched and the counts agree, yet the strings differed: lines() drops a final line
  // feed, so "a" and "a\n" both give ["a"].
  if (i == got.size() && i == want.size()) {
    return testing::AssertionFailure() << expected.filename()
                                       << ": the same lines, but one text ends without a line feed";
  }
  return testing::AssertionFailure()
         << expected.filename() << ": line " << i + 1 << " differs (" << got.size() << " lines, "
         << want.size() << " expected; '|' marks a carriage return)\n  expected: " << shown(want, i)
         << "\n  actual:   " << shown(got, i);
}

}  // namespace test_support
