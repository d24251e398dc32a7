#pragma once
// MuPDF used directly on the calling thread, as the benchmark's baseline: one context with the
// engine's kind of locks, display lists recorded once per page, each region drawn from its page's
// list into a fresh pixmap.

#include <string>
#include <vector>

namespace vv::bench {

struct Region {
  int page;
  int x, y, width, height;
  double fullWidth, fullHeight;
};

class MupdfBaseline {
 public:
  explicit MupdfBaseline(const std::string& path);
  ~MupdfBaseline();
  MupdfBaseline(const MupdfBaseline&) = delete;
  MupdfBaseline& operator=(const MupdfBaseline&) = delete;

  // Records the pages' display lists (not timed).
  void prepare(const std::vector<Region>& regions);
  // Draws one region; returns the first pixel so the work cannot be skipped.
  unsigned render(const Region& region);

 private:
  struct State;
  State* state_;
};

}  // namespace vv::bench
