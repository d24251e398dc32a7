#pragma once
// A five-line staff with note heads, stems, ledger lines and accidentals, drawn with cairo.

#include <cairomm/cairomm.h>

#include <vector>

namespace vv::samples {

struct StaffNote {
  int step;            // staff position: 0 is the bottom line (E4 in treble), 1 the space above
  int accidental = 0;  // -1 flat, 0 none, 1 sharp
};

inline constexpr double kStaffHeight = 70;

void drawStaff(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width,
               const std::vector<StaffNote>& notes);

}  // namespace vv::samples
