#pragma once
// Files for the fuzz targets: one scratch directory per process, removed at exit, and
// whole-file reads and writes that abort on failure (a broken harness is no finding).

#include <string>
#include <string_view>

namespace fuzzing {

// The process's scratch directory, created on first use.
const std::string& scratch_directory();

// Replaces the content of `path` with `content`.
void write_whole_file(const std::string& path, std::string_view content);
std::string read_whole_file(const std::string& path);

// An anonymous in-memory file, for a console channel or a diagnostic stream.
int memory_file(const char* name);
// Everything written to a memory file so far; leaves it empty and at its start.
std::string take_memory_file(int fd);

// Stops the harness with a message when a checked property does not hold.
void require(bool holds, std::string_view what);

}  // namespace fuzzing
