#pragma once
// The kit's list (SuperlistboxEx): columns of icon, text-with-additional-text
// or button cells, rows added at the end, and wheel scrolling. Columns keep
// their titles, which are design names: the list draws no header row.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui_runtime.h"
#include "platform/win32/kit/paint.h"

namespace korvane::win32::kit {

struct ListCell {
  std::string text;
  std::string additional;
  ui::ImageListHandle images = 0;  // icon cells: the image list and the image's number in it
  int image = 0;
};

// A column with the fonts and the skin it borrows already looked up.
struct ListColumnStyle {
  ui::ListColumn column;
  ui::FontSpec text_font{};
  ui::FontSpec additional_font{};
  std::string skin;          // button cells
  std::string skin_pressed;
};

class ListBox {
 public:
  struct Cell {
    int row = 0, column = 0;  // 1-based; 0 for none
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  int column_count() const { return static_cast<int>(columns_.size()); }
  int row_count() const { return static_cast<int>(rows_.size()); }
  // Positions count from 1; a position past the end appends.
  void insert_column(int position, ListColumnStyle style);
  void set_column(int position, ListColumnStyle style);
  void delete_all_rows();
  int add_row();
  // Null when the row or the column does not exist.
  ListCell* cell(int row, int column);
  const ListColumnStyle* column(int position) const;

  int row_height() const;
  // The cell at `point` (relative to the list's top-left) of a list of `size`.
  Cell cell_at(POINT point, SIZE size) const;
  // Scrolls by `pixels` (positive: down), kept within the rows.
  void scroll_by(int pixels, SIZE size);

  using ImageLookup = std::function<const Picture*(ui::ImageListHandle images, int image)>;
  void paint(Canvas& canvas, RECT box, const ImageLookup& image, Cell hot, Cell pressed) const;

 private:
  int max_scroll(SIZE size) const;

  std::vector<ListColumnStyle> columns_;
  std::vector<std::vector<ListCell>> rows_;
  int scroll_ = 0;
};

}  // namespace korvane::win32::kit
