#include "batch/file_selection.h"

#include <array>
#include <utility>

namespace batch {
namespace {

struct Choice {
  std::string_view word;
  bool FileSelection::*kept;
};
constexpr std::array<Choice, 5> choices = {{
    {"potential", &FileSelection::potential},
    {"bdis", &FileSelection::distribution},
    {"t", &FileSelection::transmission},
    {"sigma", &FileSelection::sigma},
    {"console", &FileSelection::console},
}};

}  // namespace

std::optional<FileSelection> parse_file_selection(std::string_view list) {
  if (list == "all") return FileSelection{};
  FileSelection selection = no_files;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view word = list.substr(0, comma);
    bool known = false;
    for (const Choice& choice : choices) {
      if (word != choice.word) continue;
      if (std::exchange(selection.*choice.kept, true)) return std::nullopt;  // named twice
      known = true;
    }
    if (!known) return std::nullopt;
    if (comma == std::string_view::npos) return selection;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace batch
