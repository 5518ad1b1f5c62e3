/*
 * Turns the word list of --files into a FileSelection and a selection back into file names, both
 * in the row order of capture::detail::output_files with the console file last.
 */
#include "batch/file_selection.h"

#include <algorithm>
#include <utility>

namespace batch {

std::vector<std::string_view> file_words() {
  std::vector<std::string_view> words;
  for (const capture::OutputFile& file : capture::detail::output_files) words.push_back(file.word);
  words.push_back(console_word);
  return words;
}

std::optional<FileSelection> parse_file_selection(std::string_view list) {
  if (list == "all") return FileSelection{};
  // Starts from nothing kept, so only the words named are set; any word that is neither "console"
  // nor an output file's word yields nothing.
  FileSelection selection = no_files;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view word = list.substr(0, comma);
    // Points at the flag this word sets: the console flag, else the output flag at the index of
    // the matching row.
    bool* kept = &selection.console;
    if (word != console_word) {
      const auto row =
          std::ranges::find(capture::detail::output_files, word, &capture::OutputFile::word);
      if (row == capture::detail::output_files.end()) return std::nullopt;
      kept =
          &selection.output[static_cast<std::size_t>(row - capture::detail::output_files.begin())];
    }
    // exchange sets the flag and returns its old value, so "sigma,sigma" yields nothing.
    if (std::exchange(*kept, true)) return std::nullopt;  // named twice
    if (comma == std::string_view::npos) return selection;
    list.remove_prefix(comma + 1);
  }
}

std::vector<std::string> kept_file_names(const FileSelection& files) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < capture::detail::output_file_count; ++i) {
    if (files.output[i]) kept.emplace_back(capture::detail::output_files[i].name);
  }
  if (files.console) kept.emplace_back(console_file_name);
  return kept;
}

}  // namespace batch
