#pragma once
// Whole outputs held against expected files stored in the repository, record by record,
// so that a failure shows the first record that differs. With CAPTURE_REGENERATE_EXPECTED
// set in the environment the outputs replace the stored files instead
// (tests/regenerate_expected.sh).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_support {

// `actual` against the file `expected`, kept gzip-compressed when its name ends in ".gz".
testing::AssertionResult matches_expected_file(const std::string& actual,
                                               const std::filesystem::path& expected);

}  // namespace test_support
