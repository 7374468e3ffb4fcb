/*
 * Keeps the list's columns and a grid of cells, one vector per row with one cell per column, plus
 * a vertical scroll offset in pixels. Positions are 1-based at the interface and turned into
 * 0-based indices inside; positions out of range give null or do nothing. Every row has the same
 * height from row_height, so cell_at and paint both map a pixel y to a row by adding scroll_ and
 * dividing by that height. scroll_by clamps scroll_ between 0 and max_scroll for the size it is
 * given, and delete_all_rows resets it to 0.
 */
#include "platform/win32/kit/list_box.h"

#include "platform/win32/kit/gdiplus.h"

#include <algorithm>

namespace korvane::win32::kit {

// Position 1 inserts before the first column; 0 or less clamps to the front, and anything past
// column_count()+1 appends, e.g. with 3 columns position 9 gives at = clamp(8, 0, 3) = 3. Each
// existing row gets an empty cell at the same index so that every row stays as wide as columns_.
void ListBox::insert_column(int position, ListColumnStyle style) {
  const auto at = std::clamp(position - 1, 0, column_count());
  columns_.insert(columns_.begin() + at, std::move(style));
  for (auto& row : rows_) row.insert(row.begin() + at, ListCell{});
}

// Replaces only the style; the cells of that column are kept, and a position out of range is
// ignored.
void ListBox::set_column(int position, ListColumnStyle style) {
  if (position >= 1 && position <= column_count()) columns_[position - 1] = std::move(style);
}

// The offset goes back to 0 because with no rows max_scroll is 0.
void ListBox::delete_all_rows() {
  rows_.clear();
  scroll_ = 0;
}

// The new row holds one empty cell per current column; the returned number is its 1-based row,
// which is the new row count.
int ListBox::add_row() {
  rows_.emplace_back(columns_.size());
  return row_count();
}

// The pointer points into rows_, so it lasts only until the vector or that row grows, e.g. by
// add_row or insert_column.
ListCell* ListBox::cell(int row, int column) {
  if (row < 1 || row > row_count() || column < 1 || column > column_count()) return nullptr;
  return &rows_[row - 1][column - 1];
}

const ListColumnStyle* ListBox::column(int position) const {
  return position >= 1 && position <= column_count() ? &columns_[position - 1] : nullptr;
}

// At least 44 pixels; an icon column whose icon_height plus 10 is larger raises it, e.g. icon
// height 48 gives 58. The one height applies to every row.
int ListBox::row_height() const {
  int height = 44;
  for (const auto& c : columns_)
    if (c.column.kind == ui::ListCellKind::icon) height = std::max(height, c.column.icon_height + 10);
  return height;
}

// How far the content can scroll: all rows' pixels minus the visible height, never below 0, e.g.
// 10 rows of 44 in a 300-pixel list give 440 - 300 = 140.
int ListBox::max_scroll(SIZE size) const {
  return std::max(0, row_count() * row_height() - static_cast<int>(size.cy));
}

void ListBox::scroll_by(int pixels, SIZE size) { scroll_ = std::clamp(scroll_ + pixels, 0, max_scroll(size)); }

// A point outside the list gives {0, 0}. The row is the scrolled y divided by the row height, e.g.
// y 100 with scroll 50 and height 44 gives 150 / 44 + 1 = row 4. Columns are laid out left to
// right by width, so x past the last column, or y below the last row, also gives none.
ListBox::Cell ListBox::cell_at(POINT point, SIZE size) const {
  if (point.x < 0 || point.x >= size.cx || point.y < 0 || point.y >= size.cy) return {};
  const int row = (point.y + scroll_) / row_height() + 1;
  if (row > row_count()) return {};
  int left = 0;
  for (int c = 0; c < column_count(); ++c) {
    const int right = left + columns_[c].column.width;
    if (point.x >= left && point.x < right) return {row, c + 1};
    left = right;
  }
  return {};
}

// Clips to `box` and fills it white, then draws each row that overlaps the box: a band for the hot
// row, the cells by column kind, and a rule on the row's bottom pixel; the scroll thumb comes
// last. SaveDC and RestoreDC undo the clip, pen and text settings changed here.
void ListBox::paint(Canvas& canvas, RECT box, const ImageLookup& image, Cell hot, Cell pressed) const {
  HDC dc = canvas.dc;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &box, white);
  DeleteObject(white);

  const int height = row_height();
  HPEN rule = CreatePen(PS_SOLID, 1, RGB(232, 238, 246));
  HGDIOBJ old_pen = SelectObject(dc, rule);
  for (int r = 0; r < row_count(); ++r) {
    const int top = box.top + r * height - scroll_;
    // Rows go downward in order, so rows wholly above the box are skipped and the loop stops at
    // the first row below it.
    if (top + height <= box.top) continue;
    if (top >= box.bottom) break;
    if (hot.row == r + 1) {
      RECT band{box.left, top, box.right, top + height};
      HBRUSH hot_brush = CreateSolidBrush(RGB(245, 249, 255));
      FillRect(dc, &band, hot_brush);
      DeleteObject(hot_brush);
    }
    int left = box.left;
    for (int c = 0; c < column_count(); ++c) {
      const ListColumnStyle& style = columns_[c];
      const ListCell& cell = rows_[r][c];
      const RECT area{left, top, left + style.column.width, top + height};
      const Cell here{r + 1, c + 1};
      switch (style.column.kind) {
        case ui::ListCellKind::icon:
          // An icon cell with image list 0, or one the lookup cannot find, draws nothing. A zero
          // icon_width or icon_height takes the picture's own size, and the icon is centred in the
          // cell.
          if (const Picture* picture = cell.images ? image(cell.images, cell.image) : nullptr) {
            const int w = style.column.icon_width ? style.column.icon_width : picture->width();
            const int h = style.column.icon_height ? style.column.icon_height : picture->height();
            Gdiplus::Graphics g(dc);
            picture->draw(g, {area.left + (style.column.width - w) / 2, top + (height - h) / 2, w, h});
          }
          break;
        case ui::ListCellKind::text: {
          RECT upper{area.left + 8, top + 4, area.right - 6, top + height / 2 + 1};
          RECT lower{area.left + 8, top + height / 2 + 1, area.right - 6, area.bottom - 4};
          // Without additional text the main text gets the whole cell height and is drawn as one
          // line centred vertically.
          if (cell.additional.empty()) upper.bottom = lower.bottom;
          draw_text(dc, cell.text, upper, canvas.skin.font(style.text_font), style.column.text_colour,
                    DT_LEFT | DT_END_ELLIPSIS);
          draw_text(dc, cell.additional, lower, canvas.skin.font(style.additional_font),
                    style.column.additional_colour, DT_LEFT | DT_END_ELLIPSIS);
          break;
        }
        case ui::ListCellKind::button: {
          // The button looks pressed only while the press began on this cell and the mouse is
          // still over it.
          const bool down = pressed == here && hot == here;
          const Picture* face = canvas.skin.picture(down && !style.skin_pressed.empty() ? style.skin_pressed : style.skin);
          // Without a skin picture the button is 96 wide, or the column width less 12 when that is
          // smaller, and 32 high, and only its text is drawn.
          const int w = face ? face->width() : std::min(96, style.column.width - 12);
          const int h = face ? face->height() : 32;
          RECT button{area.left + (style.column.width - w) / 2, top + (height - h) / 2, 0, 0};
          button.right = button.left + w;
          button.bottom = button.top + h;
          if (face) {
            Gdiplus::Graphics g(dc);
            face->draw(g, {button.left, button.top, w, h}, 0, hot == here && !down ? Look::hot : Look::normal);
          }
          draw_text(dc, cell.text, button, canvas.skin.font(style.text_font), style.column.text_colour, DT_CENTER);
          break;
        }
      }
      left += style.column.width;
    }
    MoveToEx(dc, box.left, top + height - 1, nullptr);
    LineTo(dc, box.right, top + height - 1);
  }
  SelectObject(dc, old_pen);
  DeleteObject(rule);

  // A thin scroll indicator when the rows do not fit.
  const SIZE size{box.right - box.left, box.bottom - box.top};
  // `hidden` is the scrollable pixel count; 0 means every row fits and no thumb is drawn. The
  // thumb is the track scaled by visible over total height, at least 24: track 300 with hidden 140
  // gives 300 * 300 / 440 = 204, and its top moves over the spare 96 pixels as scroll_ goes from 0
  // to hidden.
  if (const int hidden = max_scroll(size)) {
    const int track = size.cy;
    const int thumb = std::max(24, track * track / (track + hidden));
    const int thumb_top = box.top + (track - thumb) * scroll_ / hidden;
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush brush(Gdiplus::Color(110, 120, 140, 170));
    g.FillRectangle(&brush, static_cast<float>(box.right - 6), static_cast<float>(thumb_top), 4.0f,
                    static_cast<float>(thumb));
  }
  RestoreDC(dc, saved);
}

}  // namespace korvane::win32::kit
