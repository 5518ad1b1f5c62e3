/*
 * Shows a batch's progress on a terminal from a background thread that redraws it every interval
 * until the destructor stops it. The counters, the stopping flag and every write to the descriptor
 * share one mutex, so write_line can erase the line, print and redraw it without the timer thread
 * drawing in between. When not shown, no thread starts and write_line writes straight through.
 */
#include "batch/progress_line.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "textio/io_failure.h"

namespace batch {
namespace {

constexpr std::string_view erase_line = "\r\033[K";

// One write of a few dozen bytes to a terminal; a failed or short one only spoils a
// line that is redrawn a moment later, and there is no one to tell.
void write_text(int fd, std::string_view text) {
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

std::string duration_text(double seconds) {
  const long whole = std::lround(seconds);
  char text[48];
  // Rounds to whole seconds first: 3725.4 s gives "1 h 02 min", 125 s gives "2 min 05 s".
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%ld h %02ld min", whole / 3600, whole / 60 % 60);
  } else if (whole >= 60) {
    std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld s", whole);
  }
  return text;
}

}  // namespace

std::string progress_text(std::size_t done, std::size_t total, std::size_t computed,
                          double seconds) {
  std::string text =
      "capture: " + std::to_string(done) + " of " + std::to_string(total) + " reactions";
  // Kept reactions count in done but not in the rate: 1200 done of 40000 with 1000 computed in 100
  // s gives 10.0/s and 38800 / 10 = 3880 s, "1 h 04 min left".
  if (computed > 0 && seconds > 0.0) {
    const double rate = static_cast<double>(computed) / seconds;
    char rate_text[32];
    std::snprintf(rate_text, sizeof rate_text, "%.1f/s", rate);
    text += ", ";
    text += rate_text;
    text += ", " + duration_text(static_cast<double>(total - done) / rate) + " left";
  }
  return text;
}

ProgressLine::ProgressLine(std::size_t total, int fd, bool shown,
                           std::chrono::milliseconds interval)
    : total_(total), fd_(fd), shown_(shown) {
  if (!shown_) return;
  redraw_ = std::thread([this, interval] {
    std::unique_lock lock(mutex_);
    // The first draw comes at once; wait_for returns early when the destructor sets stopping_ and
    // notifies.
    while (!stopping_) {
      draw_locked();
      stop_.wait_for(lock, interval, [this] { return stopping_; });
    }
  });
}

ProgressLine::~ProgressLine() {
  if (!shown_) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Setting stopping_ and erasing under the lock means the thread cannot draw again after the
    // erase.
    erase_locked();
  }
  stop_.notify_one();
  redraw_.join();
}

void ProgressLine::count_done() {
  const std::lock_guard lock(mutex_);
  ++computed_;
}

void ProgressLine::count_kept() {
  const std::lock_guard lock(mutex_);
  ++kept_;
}

void ProgressLine::write_line(std::string_view line) {
  if (!shown_) {
    textio::write_diagnostic(fd_, line);
    return;
  }
  const std::lock_guard lock(mutex_);
  erase_locked();
  textio::write_diagnostic(fd_, line);
  // No redraw once stopping, so the line stays erased.
  if (!stopping_) draw_locked();
}

bool ProgressLine::wanted(int fd, bool quiet) {
  return !quiet && ::isatty(fd) == 1;
}

void ProgressLine::draw_locked() {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  write_text(fd_, std::string(erase_line) +
                      progress_text(kept_ + computed_, total_, computed_, elapsed.count()));
}

void ProgressLine::erase_locked() {
  write_text(fd_, erase_line);
}

}  // namespace batch
