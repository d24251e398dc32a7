/*
 * Draws one staff of notes into a cairo context. drawStaff lays down the five lines and the
 * closing edges, then takes the notes from left to right and adds ledger lines, head, stem and
 * accidental to each. Heights are counted up from the bottom line, half a kSpacing per staff
 * position. The context is left with a black source and a changed line width.
 */
#include "tools/sample_books/staff_diagram.h"

#include <cmath>

namespace vv::samples {
namespace {

constexpr double kSpacing = 7;  // between staff lines

void drawAccidental(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, int accidental) {
  cr->set_line_width(0.9);
  if (accidental > 0) {
    // Sharp: two verticals crossed by two rising bars.
    for (double dx : {-1.5, 1.5}) {
      cr->move_to(x + dx, y - kSpacing * 1.2);
      cr->line_to(x + dx, y + kSpacing * 1.2);
    }
    cr->stroke();
    cr->set_line_width(1.6);
    for (double dy : {-2.2, 2.2}) {
      cr->move_to(x - 3.5, y + dy + 1);
      cr->line_to(x + 3.5, y + dy - 1);
    }
    cr->stroke();
  } else if (accidental < 0) {
    // Flat: a stem with a bowl at its foot.
    cr->move_to(x - 2, y - kSpacing * 1.8);
    cr->line_to(x - 2, y + kSpacing * 0.5);
    cr->curve_to(x + 4, y - 1, x + 3, y - kSpacing * 0.9, x - 2, y - 1);
    cr->stroke();
  }
}

}  // namespace

void drawStaff(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width,
               const std::vector<StaffNote>& notes) {
  // With y = 0 the top line lies at 17.5 and the bottom line at 45.5; the band above takes high
  // notes and their stems.
  const double top = y + 2.5 * kSpacing;
  const double bottomLine = top + 4 * kSpacing;
  cr->set_source_rgb(0, 0, 0);
  cr->set_line_width(0.7);
  for (int i = 0; i < 5; ++i) {
    cr->move_to(x, top + i * kSpacing);
    cr->line_to(x + width, top + i * kSpacing);
  }
  cr->stroke();
  cr->set_line_width(1.2);
  for (double edge : {x, x + width}) {
    cr->move_to(edge, top);
    cr->line_to(edge, bottomLine);
  }
  cr->stroke();

  if (notes.empty()) return;
  const double start = x + 40;
  // Each note sits in the middle of an equal slot. A width of 260 with 4 notes gives slots of 50
  // and a first head at x + 65.
  const double step = (width - 60) / static_cast<double>(notes.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    const StaffNote& note = notes[i];
    double cx = start + step * (static_cast<double>(i) + 0.5);
    double cy = bottomLine - note.step * kSpacing / 2;

    // Ledger lines below and above the staff.
    cr->set_line_width(0.7);
    // Lines fall on even positions only, so step -3 gets one ledger line, at -2, while step -4
    // gets two.
    for (int ledger = -2; ledger >= note.step; ledger -= 2) {
      double ly = bottomLine - ledger * kSpacing / 2;
      cr->move_to(cx - 7, ly);
      cr->line_to(cx + 7, ly);
    }
    for (int ledger = 10; ledger <= note.step; ledger += 2) {
      double ly = bottomLine - ledger * kSpacing / 2;
      cr->move_to(cx - 7, ly);
      cr->line_to(cx + 7, ly);
    }
    cr->stroke();

    // The unit circle becomes a tilted ellipse through the matrix. A cairo path survives
    // restore(), so the fill still sees the ellipse while later strokes use the plain matrix
    // again.
    cr->save();
    cr->translate(cx, cy);
    cr->rotate(-0.35);
    cr->scale(kSpacing * 0.68, kSpacing * 0.48);
    cr->arc(0, 0, 1, 0, 2 * M_PI);
    cr->restore();
    cr->fill();

    cr->set_line_width(0.9);
    bool stemUp = note.step < 4;
    double stemX = stemUp ? cx + kSpacing * 0.62 : cx - kSpacing * 0.62;
    cr->move_to(stemX, cy);
    cr->line_to(stemX, stemUp ? cy - 3.3 * kSpacing : cy + 3.3 * kSpacing);
    cr->stroke();

    drawAccidental(cr, cx - 13, cy, note.accidental);
  }
}

}  // namespace vv::samples
