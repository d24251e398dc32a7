#pragma once
// What the GTK benchmarks share: a main loop driven until a condition holds, frame timing from the
// window's frame clock, percentiles, and a long book written from the generated handbook.

#include <gtkmm/widget.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace vv::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5))];
}

inline double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

// Runs the default main context until `done` holds; false when `limit` passed first.
template <typename F>
bool runUntil(F done, Clock::duration limit = std::chrono::seconds(60)) {
  const auto until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > until) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
  }
  return true;
}

inline void runFor(Clock::duration duration) {
  const auto until = Clock::now() + duration;
  runUntil([&] { return Clock::now() > until; });
}

// Times frames of a widget's window: from the frame clock's before-paint to its after-paint.
class FrameTimer {
 public:
  explicit FrameTimer(Gtk::Widget& widget);
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  void record(bool on) { recording_ = on; }
  std::vector<double> take() { return std::exchange(frames_, {}); }
  size_t count() const { return frames_.size(); }
  // The baseline of the frame benchmarks: `widget`'s window redrawn at rest `frames` times, one
  // full redraw per frame; the times of those frames. Recording is off afterwards.
  std::vector<double> ordinaryFrames(Gtk::Widget& widget, int frames);

 private:
  GdkFrameClock* clock_ = nullptr;
  gulong before_ = 0, after_ = 0;
  Clock::time_point start_;
  bool recording_ = false;
  std::vector<double> frames_;
};

// `source` `copies` times over, written to `target` with MuPDF's page grafting.
void writeLongBook(const std::string& source, const std::string& target, int copies);

// The book a benchmark runs on: the path given as its first argument, or else the generated
// handbook `copies` times over, written to the temporary folder and removed again at the end.
class BenchBook {
 public:
  BenchBook(int argc, char** argv, const std::string& benchName, int copies);
  ~BenchBook();
  BenchBook(const BenchBook&) = delete;
  BenchBook& operator=(const BenchBook&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string written_;
};

}  // namespace vv::bench
