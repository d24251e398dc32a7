/*
 * Strokes the full stadium as a track and then the progress sections on top of it. The outline is
 * computed for the given size on each paint, and stadiumProgressStrokes decides which stretches to
 * lay over it.
 */
#include "app/widgets/download_status/stadium_progress_painter.h"

#include "app/widgets/download_status/theme_color.h"
#include "app/widgets/download_status/stadium_outline.h"

namespace vv {
namespace {

void addSegments(const Cairo::RefPtr<Cairo::Context>& cr,
                 const std::vector<StadiumSegment>& segments) {
  if (segments.empty()) return;
  cr->move_to(segments.front().start.x, segments.front().start.y);
  for (const auto& s : segments) {
    if (s.kind == StadiumSegment::Kind::line) {
      cr->line_to(s.end.x, s.end.y);
    } else {
      // Cairo draws a line from the current point to the arc's start; as each segment starts where
      // the last ended, no extra line shows.
      cr->arc(s.center.x, s.center.y, s.radius, s.startAngle, s.endAngle);
    }
  }
}

}  // namespace

void StadiumProgressPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, Size size) const {
  const StadiumOutline outline = stadiumOutlineFor(size);
  cr->save();
  cr->set_line_width(kStrokeWidth);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);

  addSegments(cr, outline.segments);
  // Makes the seam at the top centre a join instead of two separate line ends.
  cr->close_path();
  setSourceColor(cr, trackColor);
  cr->stroke();

  setSourceColor(cr, color);
  for (const auto& stroke : stadiumProgressStrokes(progress, phase, outline.length)) {
    cr->begin_new_path();
    addSegments(cr, outline.section(stroke.from, stroke.to));
    cr->stroke();
  }
  cr->restore();
}

}  // namespace vv
