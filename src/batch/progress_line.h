#pragma once
// One line on a terminal telling how far a batch is, redrawn in place.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace batch {

class ProgressLine {
 public:
  // "capture: 1200 of 40000 reactions, 98.4/s, 6 min 34 s left" on `fd`, redrawn every
  // `interval` while the batch runs, when `shown`; otherwise it writes nothing at all.
  // `total` counts every reaction of the batch.
  ProgressLine(std::size_t total, int fd, bool shown,
               std::chrono::milliseconds interval = std::chrono::milliseconds(250));
  // Erases the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // One more reaction computed; safe on any thread.
  void count_done();
  // One more reaction done before the batch began (kept by --resume), which does not
  // count into the rate; safe on any thread.
  void count_kept();
  // Writes a diagnostic line and its line end to `fd` in place of the progress line,
  // which comes back below it.
  void write_line(std::string_view line);

  // Whether a progress line belongs on `fd`: a terminal, and not asked to be quiet.
  static bool wanted(int fd, bool quiet);

 private:
  void draw_locked();  // with mutex_ held
  void erase_locked();

  const std::size_t total_;
  const int fd_;
  const bool shown_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::size_t computed_ = 0;
  std::size_t kept_ = 0;
  std::thread redraw_;
};

// The text of the line: "capture: D of T reactions, R/s, E left", the rate and the
// time left once a reaction is computed.
std::string progress_text(std::size_t done, std::size_t total, std::size_t computed,
                          double seconds);

}  // namespace batch
