// The six window templates against themselves and against the carried art:
// identities, places, and every picture present at the size of its control.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "fakes/scripted_ui.h"
#include "forms/data_backup_window.h"
#include "forms/data_restore_window.h"
#include "forms/main_window.h"
#include "forms/reboot_countdown_window.h"
#include "forms/system_backup_confirm_window.h"
#include "forms/system_restore_window.h"

namespace korvane::forms {
namespace {

using ui::ControlKind;

// Each entry returns one window's template; both layout tests walk all six, so a template left out
// here goes unchecked.
const ui::WindowTemplate& (*const kTemplates[])() = {
    &main_window::window_template,
    &reboot_countdown_window::window_template,
    &data_backup_window::window_template,
    &data_restore_window::window_template,
    &system_backup_confirm_window::window_template,
    &system_restore_window::window_template,
};

// A missing file reads as an empty string, which picture_size turns into nullopt, so the picture
// test reports it as missing.
std::string read_art(const std::string& name) {
  std::ifstream in(std::string(KORVANE_ART_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Most significant byte first: 0x01 0x2C gives 256 + 44 = 300. The caller keeps at + bytes inside
// the string.
int big_endian(const std::string& b, std::size_t at, int bytes) {
  int value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

// Last byte first, so 0x2C 0x01 gives 300.
int little_endian(const std::string& b, std::size_t at, int bytes) {
  int value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

// Width and height of a PNG, JPEG or GIF file.
std::optional<std::pair<int, int>> picture_size(const std::string& b) {
  // The size guard covers the reads at 16 to 23, where a PNG keeps width and height as four
  // big-endian bytes each.
  if (b.size() > 24 && b.compare(1, 3, "PNG") == 0) return std::pair{big_endian(b, 16, 4), big_endian(b, 20, 4)};
  // A GIF keeps width and height as two little-endian bytes at offsets 6 and 8.
  if (b.size() > 10 && b.compare(0, 3, "GIF") == 0) return std::pair{little_endian(b, 6, 2), little_endian(b, 8, 2)};
  if (b.size() > 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    // at + 9 < size keeps every read up to at + 8 in range; a file that ends before a frame marker
    // falls through to nullopt.
    for (std::size_t at = 2; at + 9 < b.size();) {
      const int marker = static_cast<unsigned char>(b[at + 1]);
      // Markers C0 to C3 hold height at at + 5 and width at at + 7, so the pair is built in
      // reverse to put width first.
      if (marker >= 0xC0 && marker <= 0xC3) return std::pair{big_endian(b, at + 7, 2), big_endian(b, at + 5, 2)};
      // Skips the two marker bytes plus the segment length, which counts its own two bytes.
      at += 2 + big_endian(b, at + 2, 2);
    }
  }
  return std::nullopt;
}

TEST(Templates, ControlsHaveDistinctIdentitiesAndLieInTheirParents) {
  for (auto tpl_of : kTemplates) {
    const ui::WindowTemplate& tpl = tpl_of();
    SCOPED_TRACE(tpl.title);
    std::set<std::uint32_t> ids;
    std::set<std::string> names;
    const ui::ControlTemplate* holder = nullptr;
    // The last SelectthefolderEx control is the page holder; controls on a non-zero page are
    // measured against it instead of the window.
    for (const auto& c : tpl.controls)
      if (c.kind == ControlKind::SelectthefolderEx) holder = &c;
    for (const auto& c : tpl.controls) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.control.window, tpl.id);
      EXPECT_NE(c.control.id, 0u);
      EXPECT_TRUE(ids.insert(c.control.id).second) << "id used twice";
      EXPECT_TRUE(names.insert(c.name).second) << "name used twice";
      // These have no place on screen, so only their identities are checked.
      if (c.kind == ControlKind::MenuItem || c.kind == ControlKind::Timer || c.kind == ControlKind::FileDialog) continue;
      EXPECT_GT(c.width, 0);
      EXPECT_GT(c.height, 0);
      // ASSERT ends the whole test here, as the lines below would dereference a null holder.
      ASSERT_TRUE(c.page == 0 || holder) << "a page without a page holder";
      const int parent_width = c.page ? holder->width : tpl.width;
      const int parent_height = c.page ? holder->height : tpl.height;
      // Only the far edges get slack; the top-left corner must lie inside the parent.
      EXPECT_TRUE(c.left >= 0 && c.left < parent_width && c.top >= 0 && c.top < parent_height);
      // A few pixels over the edge happen in the layout; a typo gives hundreds.
      EXPECT_LE(c.left + c.width, parent_width + 16);
      EXPECT_LE(c.top + c.height, parent_height + 16);
      EXPECT_LE(c.page, 7);
    }
  }
}

TEST(Templates, EveryPictureIsCarriedAtTheSizeOfItsControl) {
  int pictures = 0;
  for (auto tpl_of : kTemplates) {
    const ui::WindowTemplate& tpl = tpl_of();
    for (const auto& c : tpl.controls) {
      for (const char* name : {c.picture, c.pressed_picture}) {
        if (!name) continue;
        SCOPED_TRACE(name);
        const auto size = picture_size(read_art(name));
        ASSERT_TRUE(size) << "missing or not a picture";
        // The window's face is the whole window's background.
        const std::pair expected = c.kind == ControlKind::WindowEx ? std::pair{tpl.width, tpl.height}
                                                                    : std::pair{c.width, c.height};
        // A WindowEx's picture is compared with the template's size: on a 640×480 window it must
        // be 640×480 whatever the control's own size.
        EXPECT_EQ(*size, expected);
        ++pictures;
      }
    }
  }
  // Keeps the test from passing while it checks no pictures at all.
  EXPECT_GT(pictures, 40);
  // These icons belong to no template, so they are read by name.
  for (const char* icon : {main_window::check_status_icon::pending, main_window::check_status_icon::running,
                           main_window::check_status_icon::failed, main_window::check_status_icon::passed}) {
    EXPECT_EQ(picture_size(read_art(icon)), std::pair(24, 24)) << icon;
  }
  EXPECT_EQ(picture_size(read_art("list_icon.png")), std::pair(56, 53));
}

// (width, bits per pixel) of each image of an .ico file.
std::multiset<std::pair<int, int>> ico_images(const std::string& b) {
  std::multiset<std::pair<int, int>> images;
  // Anything shorter than the six-byte header gives no images; the image count sits at offset 4
  // and 16-byte entries follow.
  if (b.size() < 6) return images;
  for (int i = 0; i < little_endian(b, 4, 2); ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    const int width = static_cast<unsigned char>(b[entry]);
    // A width byte of 0 means 256 pixels; bits per pixel come from the two bytes at entry + 6.
    images.insert({width ? width : 256, little_endian(b, entry + 6, 2)});
  }
  return images;
}

TEST(Templates, IconsCarryTheirImages) {
  EXPECT_STREQ(main_window::window_template().icon, "korvane.ico");
  // A multiset compare ignores order but counts repeats.
  EXPECT_EQ(ico_images(read_art("korvane.ico")),
            (std::multiset<std::pair<int, int>>{{16, 32}, {32, 32}, {48, 32}, {64, 32}, {128, 32}, {256, 32}}));
  EXPECT_EQ(ico_images(read_art("tray.ico")),
            (std::multiset<std::pair<int, int>>{{256, 4}, {32, 4}, {24, 4}, {16, 4}, {256, 8}, {32, 8}, {24, 8},
                                                {16, 8}, {32, 32}, {24, 32}, {16, 32}}));
}

TEST(Templates, AnimatedCheckIconHasEighteenFramesOfNoDelayLoopingForever) {
  const std::string gif = read_art(main_window::check_status_icon::running);
  int frames = 0, zero_delays = 0;
  // Each occurrence of the three-byte sequence counts as one frame; the search resumes one byte
  // past the last hit.
  for (std::size_t at = gif.find("\x21\xF9\x04"); at != std::string::npos; at = gif.find("\x21\xF9\x04", at + 1)) {
    ++frames;
    // The two little-endian bytes four past the hit are read as that frame's delay.
    zero_delays += little_endian(gif, at + 4, 2) == 0;
  }
  EXPECT_EQ(frames, 18);
  EXPECT_EQ(zero_delays, 18);
  // The explicit length lets the embedded zero bytes take part in the search; otherwise the needle
  // would end at the first zero.
  EXPECT_NE(gif.find("NETSCAPE2.0\x03\x01\x00\x00", 0, 16), std::string::npos) << "loops forever";
}

TEST(Templates, ADialogOpenedAgainStartsFromItsTemplate) {
  namespace db = data_backup_window;
  using ui::Property;
  fakes::ScriptedUi scripted;
  const auto sink = [](ui::Control, ui::Event, ui::EventArgs) { return 1; };
  // Runs during the first opening: it changes three controls and then closes the dialog.
  scripted.at(10, [&] {
    scripted.write_property(db::选择框1, Property::ticked, 1);
    scripted.write_property(db::进度条1, Property::progress_position, 100);
    scripted.write_property(db::透明标签2, Property::caption, std::string("备份完成"));
    scripted.request_close(db::kWindow);
  });
  scripted.load_window(db::window_template(), sink);
  scripted.at(20, [&] {
    // Each value must come from the template again, not from the writes made before the close.
    EXPECT_EQ(scripted.number(db::选择框1, Property::ticked), 0);
    EXPECT_EQ(scripted.number(db::进度条1, Property::progress_position), 0);
    EXPECT_EQ(scripted.text(db::透明标签2, Property::caption), "准备备份");
    EXPECT_EQ(scripted.text(db::图片框1, Property::picture), "row_documents.png");
    // Ends the second opening.
    scripted.request_close(db::kWindow);
  });
  scripted.load_window(db::window_template(), sink);
  EXPECT_FALSE(scripted.is_open(db::kWindow));
}

}  // namespace
}  // namespace korvane::forms
