# Reads the JUnit report of a ctest run (ctest --output-junit) and prints why each skipped
# test was skipped: its "SKIPPED: reason" lines, or the message after a GoogleTest skip
# ("file:line: Skipped", then the reason).
/<testcase / {
  skipped = index($0, "status=\"notrun\"") > 0
  test = $0
  sub(/.*<testcase name="/, "", test)
  sub(/".*/, "", test)
}
function unescape(text) {
  gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
  gsub(/&apos;/, "'", text); gsub(/&amp;/, "\\&", text)
  return text
}
function report(reason) { print "Skipped " test ": " unescape(reason) }
!skipped { next }
gtest_reason { report($0); gtest_reason = 0 }
/: Skipped$/ { gtest_reason = 1 }
{ sub(/^[\t ]*<system-out>/, "") }
/^SKIPPED: / { sub(/^SKIPPED: /, ""); report($0) }
