#pragma once
// Where in a file a message points. Every message that names a file and a place in it
// says so the one way, "line 4, column 7 of /work/typo.csv", whether it follows a
// diagnostic of a failed read, refuses a measured file or a calibration, or leaves out a
// subentry of an EXFOR entry.

#include <cstdint>
#include <string>
#include <string_view>

namespace textio {

struct FilePlace {
  std::string_view file;
  std::uint64_t line = 0;    // from 1; 0 for the file as a whole
  std::uint64_t column = 0;  // from 1, counted in bytes; 0 for the line as a whole
};

// "line 4, column 7 of FILE", "line 4 of FILE", or "file FILE" for the file as a whole.
inline std::string place_text(const FilePlace& place) {
  if (place.line == 0) return "file " + std::string(place.file);
  std::string text = "line " + std::to_string(place.line);
  if (place.column != 0) text += ", column " + std::to_string(place.column);
  return text + " of " + std::string(place.file);
}

// What is wrong at a place: "line 4, column 7 of FILE: why".
inline std::string located(const FilePlace& place, std::string_view why) {
  return place_text(place) + ": " + std::string(why);
}

}  // namespace textio
