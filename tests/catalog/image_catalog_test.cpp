// The catalogue load on the simulated machine: which copy is fetched, kept
// and shown, and what the list holds afterwards.
#include <gtest/gtest.h>

#include "app/start.h"
#include "catalog/image_catalog.h"
#include "catalog/section_name.h"
#include "fakes/fake_machine.h"
#include "forms/main_window.h"
#include "korvane_build_settings.h"

namespace korvane::catalog {
namespace {

namespace mw = forms::main_window;
using ui::Property;

// The caption the failure label must show whenever neither the fetched copy nor the kept copy
// yields a list. A later success does not clear it, as FailedRefreshKeepsTheRowsInstallable shows.
constexpr const char* kFailureText = "获取系统列表失败！刷新或者重启软件重试！";
// Each online fetch writes the server's bytes here unchanged, even when they are empty or hold no
// list, before anything decides whether to use them.
constexpr const char* kFresh = "E:\\tesmo\\configbak.ini";
// The rows are built from this copy. It is overwritten with the fetched bytes only when those hold
// a list and the file can be written, and it is not created when no list exists anywhere.
constexpr const char* kKept = "E:\\tesmo\\config.ini";

class ImageCatalogTest : public testing::Test {
 protected:
  // Each test starts from the same machine: 40 GiB free on drive E, where both catalogue paths
  // lie, the app's globals set up, and then the main window loaded with its bindings routed to
  // this app.
  ImageCatalogTest() {
    m.drives.set_free_gib('E', 40);
    app::init_globals(app);
    m.ui.load_window(mw::window_template(), app::event_sink_for(app, mw::bindings()));
  }

  // Turns UTF-8 test text into the GBK bytes the catalogue is stored and served in. A failed
  // conversion fails the test without stopping it, and whatever the codec produced is still
  // returned.
  std::string gbk(std::string_view utf8) {
    std::string out;
    EXPECT_TRUE(m.codec.utf8_to_gbk(utf8, out)) << utf8;
    return out;
  }
  // The catalogue the server answers with, written as UTF-8 here.
  void serve(std::string_view utf8_catalogue) { serve_bytes(gbk(utf8_catalogue)); }
  // Replaces the answer for /config.txt. Tests that need bytes no UTF-8 text converts to, such as
  // noise or broken GBK, call this directly.
  void serve_bytes(std::string bytes) {
    m.http.responses["/config.txt"] = {.body = std::move(bytes)};
  }
  // Writes config.ini as if an earlier run had kept it.
  void keep(std::string_view utf8_catalogue) { m.files.add_file(kKept, gbk(utf8_catalogue)); }

  fakes::ScriptedUi::List& list() { return m.ui.list(mw::超级列表框EX1); }
  // Column 1 holds the image name, so this gives the catalogue's name values in row order.
  std::vector<std::string> row_names() {
    std::vector<std::string> names;
    for (const auto& row : list().rows) names.push_back(row.at(1).text);
    return names;
  }
  std::string failure_label() { return m.ui.text(mw::标签EX15, Property::caption); }

  // Declared before app so that it is built first; app then refers to the machine's own App.
  fakes::FakeMachine m;
  app::App& app = m.app;
};

// Two sections with CR LF line ends. win7 sets every key the rows show, while win10 sets only name
// and http, so its other cells must come out empty.
const char* kTwoImages =
    "[list]\r\nlist=win7|win10\r\n"
    "[win7]\r\nReference=纯净版\r\nname=Windows 7 旗舰版\r\nDate=2024-05-01\r\nVolume=4.2GB\r\nhttp=http://x/win7.gho\r\n"
    "[win10]\r\nname=Windows 10 专业版\r\nhttp=http://x/win10.gho\r\n";

// A full online load: one probe to probe_host with a 2000 ms timeout and one GET. Both files end
// up holding the same GBK bytes, and the list gets four columns and one row per listed section.
TEST_F(ImageCatalogTest, OnlineFetchFillsTheListRowByRow) {
  serve(kTwoImages);
  load_image_catalog(app);

  ASSERT_EQ(m.ping.asked.size(), 1u);
  EXPECT_EQ(m.ping.asked[0].host, build_settings::probe_host);
  EXPECT_EQ(m.ping.asked[0].timeout_ms, 2000);
  ASSERT_EQ(m.http.exchanges.size(), 1u);
  EXPECT_EQ(m.http.exchanges[0].verb, "GET");
  EXPECT_EQ(m.files.bytes_of(kFresh), gbk(kTwoImages)) << "the server's bytes, unchanged";
  EXPECT_EQ(m.files.bytes_of(kKept), gbk(kTwoImages));

  EXPECT_EQ(app.state.catalog_sections, (std::vector<std::string>{"win7", "win10"}));
  ASSERT_EQ(list().columns.size(), 4u);
  const int widths[] = {79, 450, 200, 120};
  const char* titles[] = {"列2", "列3", "列5", "列6"};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(list().columns[c].width, widths[c]);
    EXPECT_EQ(list().columns[c].title, titles[c]);
  }
  EXPECT_EQ(list().columns[0].kind, ui::ListCellKind::icon);
  EXPECT_EQ(list().columns[0].icon_width, 56);
  EXPECT_EQ(list().columns[0].icon_height, 53);
  EXPECT_EQ(list().columns[3].kind, ui::ListCellKind::button);
  EXPECT_EQ(list().columns[3].text_colour, 0x00FFFFFFu) << "the button column is set white after each row";
  EXPECT_EQ(list().columns[3].button_skin_of, mw::按钮EX2);
  // Two rows give two column updates and two redraws, one of each per row added.
  EXPECT_EQ(list().column_updates, 2);
  EXPECT_EQ(list().redraws, 2);

  ASSERT_EQ(list().rows.size(), 2u);
  const auto& first = list().rows[0];
  // Each row's icon cell points at the catalogue's shared icon list, image 1.
  EXPECT_EQ(first[0].icon_list, *app.state.catalog_icon_list);
  EXPECT_EQ(first[0].icon, 1);
  EXPECT_EQ(first[1].text, "Windows 7 旗舰版");
  EXPECT_EQ(first[1].additional_text, "纯净版");
  EXPECT_EQ(first[2].text, "2024-05-01");
  EXPECT_EQ(first[2].additional_text, "4.2GB");
  EXPECT_EQ(first[3].text, "安装此系统");
  const auto& second = list().rows[1];
  EXPECT_EQ(second[1].text, "Windows 10 专业版");
  EXPECT_EQ(second[1].additional_text, "") << "a missing key leaves its cell empty";
  EXPECT_EQ(second[2].text, "");
  EXPECT_EQ(second[3].text, "安装此系统");
  EXPECT_EQ(failure_label(), "");
}

// Online means the echo reported any time at all. A reply of 0 ms must not be mistaken for the -1
// that marks no reply.
TEST_F(ImageCatalogTest, AnyEchoReplyIsOnline) {
  const struct {
    const char* what;
    int reply_ms;  // what the echo reports: -1 when no reply comes
    bool online;
  } cases[] = {
      {"reply under 1 ms", 0, true},
      {"reply at 30 ms", 30, true},
      {"timeout", -1, false},
      {"failure: the name does not resolve", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m.ping.reply_ms = c.reply_ms;
    EXPECT_EQ(is_online(app), c.online);
  }
}

// Trailing slashes on the base address collapse to one before config.txt, and a path in the base
// is kept. A base ending in two slashes still asks for /config.txt, while a base ending in
// /korvane/ gives /korvane/config.txt; the port is not part of the host.
TEST_F(ImageCatalogTest, ConfigTxtIsFetchedWithOneSlashAfterTheBaseAddress) {
  const struct {
    const char* base;
    const char* path;
  } cases[] = {
      {"http://images.example.com:8808", "/config.txt"},
      {"http://images.example.com:8808/", "/config.txt"},
      {"http://images.example.com:8808//", "/config.txt"},
      {"http://images.example.com/korvane/", "/korvane/config.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    app.state.server_base_url = c.base;
    // Cleared for each case so the count covers this load only.
    m.http.exchanges.clear();
    load_image_catalog(app);
    ASSERT_EQ(m.http.exchanges.size(), 1u);
    EXPECT_EQ(m.http.exchanges[0].host, "images.example.com");
    EXPECT_EQ(m.http.exchanges[0].path, c.path);
  }
}

// Each case resets both files and then loads once. Across the online cases, configbak.ini is
// rewritten every time, left empty when nothing answers, and config.ini takes it only if it holds
// a non-empty list. Offline there is no fetch, yet a configbak.ini with a list left by an earlier
// run is still taken.
TEST_F(ImageCatalogTest, WhichCopyIsShown) {
  const char* kOld = "[list]\nlist=old\n[old]\nname=Old image\n";
  const char* kNew = "[list]\nlist=new\n[new]\nname=New image\n";
  const struct {
    const char* what;
    int reply_ms;              // the probe's answer
    const char* served;        // nullptr: nothing answers
    const char* earlier_fresh; // configbak.ini from an earlier run, nullptr: none
    const char* shown;
    const char* fresh_after;   // nullptr: configbak.ini absent afterwards
  } cases[] = {
      {"online, new list", 20, kNew, nullptr, "New image", kNew},
      {"online, empty answer", 20, "", kNew, "Old image", ""},
      {"online, nothing answers", 20, nullptr, kNew, "Old image", ""},
      {"online, HTML error page", 20, "<html><body>502 Bad Gateway</body></html>", nullptr, "Old image",
       "<html><body>502 Bad Gateway</body></html>"},
      {"online, catalogue without list", 20, "[list]\nlist=\n[new]\nname=x\n", nullptr, "Old image",
       "[list]\nlist=\n[new]\nname=x\n"},
      {"online: a reply under 1 ms", 0, kNew, nullptr, "New image", kNew},
      {"offline: no reply", -1, kNew, nullptr, "Old image", nullptr},
      {"offline, earlier fetch with a list", -1, kNew, kNew, "New image", kNew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Erased from both maps the file system keeps, so a configbak.ini from the previous case
    // cannot carry into this one; keep then restores config.ini to the old list.
    m.files.contents.erase(fakes::FakeFileSystem::normalise(kFresh));
    m.files.existing.erase(fakes::FakeFileSystem::normalise(kFresh));
    keep(kOld);
    if (c.earlier_fresh) m.files.add_file(kFresh, gbk(c.earlier_fresh));
    m.http.responses.clear();
    m.http.exchanges.clear();
    if (c.served) serve(c.served);
    m.ping.reply_ms = c.reply_ms;

    load_image_catalog(app);

    // A fetch happens exactly when the probe replied.
    EXPECT_EQ(m.http.exchanges.size(), c.reply_ms >= 0 ? 1u : 0u);
    EXPECT_EQ(row_names(), std::vector<std::string>{c.shown});
    EXPECT_EQ(m.files.read_file(kFresh), c.fresh_after ? std::optional(gbk(c.fresh_after)) : std::nullopt);
    // When the new image is shown, config.ini must now hold the new bytes; otherwise it keeps the
    // old ones.
    const bool taken = std::string(c.shown) == "New image";
    EXPECT_EQ(m.files.bytes_of(kKept), gbk(taken ? kNew : kOld));
    EXPECT_EQ(list().columns.size(), 4u);
    EXPECT_EQ(failure_label(), "");
  }
}

// With no list in the answer and no config.ini yet, the load shows the failure caption. The list
// is left without columns or rows, and config.ini is not created.
TEST_F(ImageCatalogTest, NoListAnywhereShowsTheFailureAndChangesNothing) {
  serve("<html>404</html>");
  load_image_catalog(app);
  EXPECT_EQ(failure_label(), kFailureText);
  EXPECT_TRUE(list().columns.empty()) << "a first run without a catalogue gets no columns";
  EXPECT_TRUE(list().rows.empty());
  EXPECT_FALSE(m.files.file_exists(kKept));
}

// A read-only config.ini cannot take the fetched list. configbak.ini still gets the bytes, but the
// rows and sections come from config.ini and no failure is shown.
TEST_F(ImageCatalogTest, FreshListThatCannotReplaceConfigIniLeavesConfigIniShown) {
  keep("[list]\nlist=old\n[old]\nname=Old image\n");
  m.files.set_file_attributes(kKept, platform::file_attribute::read_only);
  serve(kTwoImages);
  load_image_catalog(app);
  EXPECT_EQ(m.files.bytes_of(kFresh), gbk(kTwoImages));
  EXPECT_EQ(row_names(), std::vector<std::string>{"Old image"}) << "the list is what config.ini holds";
  EXPECT_EQ(app.state.catalog_sections, std::vector<std::string>{"old"});
  EXPECT_EQ(failure_label(), "");
}

// A refresh that finds no list anywhere shows the failure caption but leaves the earlier rows and
// section names in place, so the rows still match the stored sections.
TEST_F(ImageCatalogTest, FailedRefreshKeepsTheRowsInstallable) {
  serve(kTwoImages);
  load_image_catalog(app);
  ASSERT_EQ(list().rows.size(), 2u);

  // The working root's files are gone (the drive was swapped) and the server fails.
  m.files.contents.clear();
  serve("");
  refresh_catalog(app);
  EXPECT_EQ(failure_label(), kFailureText);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Windows 7 旗舰版", "Windows 10 专业版"}));
  EXPECT_EQ(app.state.catalog_sections, (std::vector<std::string>{"win7", "win10"}));

  // The failure text stays after a later success.
  serve(kTwoImages);
  // A successful refresh does not clear the caption.
  refresh_catalog(app);
  EXPECT_EQ(failure_label(), kFailureText);
  EXPECT_EQ(list().rows.size(), 2u);
}

// A second load replaces all rows and section names but does not add columns again.
TEST_F(ImageCatalogTest, SecondLoadReplacesRowsAndKeepsFourColumns) {
  serve(kTwoImages);
  load_image_catalog(app);
  serve("[list]\nlist=xp|win8|win11\n[xp]\nname=XP\n[win8]\nname=8\n[win11]\nname=11\n");
  load_image_catalog(app);
  EXPECT_EQ(list().columns.size(), 4u);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"XP", "8", "11"}));
  EXPECT_EQ(app.state.catalog_sections, (std::vector<std::string>{"xp", "win8", "win11"}));
}

// Splitting a||b| gives a, an empty piece and b. The empty name still makes a row with only its
// icon and install button, since no section of that name exists.
TEST_F(ImageCatalogTest, EmptyPiecesInTheListBecomeRowsButNotATrailingOne) {
  serve("[list]\nlist=a||b|\n[a]\nname=A\n[b]\nname=B\n");
  load_image_catalog(app);
  EXPECT_EQ(app.state.catalog_sections, (std::vector<std::string>{"a", "", "b"}));
  ASSERT_EQ(list().rows.size(), 3u);
  EXPECT_EQ(list().rows[1][1].text, "") << "the empty section shows only its icon and button";
  EXPECT_EQ(list().rows[1][0].icon, 1);
  EXPECT_EQ(list().rows[1][3].text, "安装此系统");
}

// Section and key names match in any letter case, while the stored section name keeps the spelling
// used in the list value.
TEST_F(ImageCatalogTest, SectionsAreFoundWhateverTheirLetterCase) {
  serve("[LIST]\nList=Win7\n[win7]\nNAME=Seven\n");
  load_image_catalog(app);
  EXPECT_EQ(row_names(), std::vector<std::string>{"Seven"});
  EXPECT_EQ(app.state.catalog_sections, std::vector<std::string>{"Win7"});
}

// A working root that does not exist ends in the failure caption with no rows, even though the
// server answers with a valid catalogue.
TEST_F(ImageCatalogTest, MissingWorkingRootEndsInTheFailureText) {
  app.state.working_root = "D:\\tesmo";  // the fallback, never created
  serve(kTwoImages);
  load_image_catalog(app);
  EXPECT_EQ(failure_label(), kFailureText);
  EXPECT_TRUE(list().rows.empty());
}

// The refresh scheduled at the first event processing runs while the load is still in progress and
// is dropped. The result is one exchange, two rows and two column updates, not double.
TEST_F(ImageCatalogTest, RefreshDuringALoadIsIgnored) {
  serve(kTwoImages);
  // Clicked while the load processes events, before its fetch.
  m.ui.at(0, [&] { refresh_catalog(app); });
  load_image_catalog(app);
  EXPECT_EQ(m.http.exchanges.size(), 1u);
  EXPECT_EQ(list().rows.size(), 2u);
  EXPECT_EQ(list().column_updates, 2);

  refresh_catalog(app);
  EXPECT_EQ(m.http.exchanges.size(), 2u) << "once the load has ended, a refresh loads again";
}

// When a close request arrives during the load while a download is marked busy, the window closes
// and catalog_load_running ends false.
TEST_F(ImageCatalogTest, WindowClosedDuringTheLoadEndsItQuietly) {
  // During a download, OK in the close box lets the window go at once.
  app.state.busy_state = app::BusyState::Downloading;
  serve(kTwoImages);
  m.ui.at(0, [&] { m.ui.request_close(mw::kWindow); });
  load_image_catalog(app);
  EXPECT_FALSE(m.ui.is_open(mw::kWindow));
  EXPECT_FALSE(app.state.catalog_load_running);
}

// Only win7, ok版 and the 48-byte name pass the section-name check; every other piece, including
// the 49-byte one, is dropped. The 48-byte name has no section, so its row's name cell is empty.
TEST_F(ImageCatalogTest, HostileSectionNamesNeverBecomeRows) {
  serve(
      "[list]\nlist=win7|..\\..\\Windows\\evil|a&b|c d|CON|con.x|x,y|50%|C:evil|a^b|ok版|中\t文|"
      "win/10|q\"uote|semi;colon|eq=ual|WKT|" +
      std::string(49, 'n') + "|" + std::string(48, 'm') + "\n[win7]\nname=Seven\n[ok版]\nname=OK\n");
  load_image_catalog(app);
  EXPECT_EQ(app.state.catalog_sections, (std::vector<std::string>{"win7", "ok版", std::string(48, 'm')}));
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Seven", "OK", ""}));
  EXPECT_EQ(failure_label(), "");
}

TEST_F(ImageCatalogTest, BinaryHugeAndMalformedCataloguesDoNotBreakTheLoad) {
  keep(kTwoImages);

  std::string binary;
  // Noise built from a fixed formula, so every run gets the same bytes and none of them form a
  // list; the kept kTwoImages copy stays shown.
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
  serve_bytes(binary);
  load_image_catalog(app);
  EXPECT_EQ(list().rows.size(), 2u) << "no list in noise: the kept catalogue is shown";

  // One byte over kMaxCatalogBytes is treated as a failed fetch. configbak.ini is left empty and
  // the two kept rows stay shown.
  serve_bytes(std::string(kMaxCatalogBytes + 1, 'x'));
  load_image_catalog(app);
  EXPECT_EQ(m.files.bytes_of(kFresh), "") << "an oversized answer is dropped like a failed fetch";
  EXPECT_EQ(list().rows.size(), 2u);

  // A list value longer than 10,239 bytes is cut there: 5120 one-letter names.
  std::string names;
  // 6000 pairs make 12000 bytes. The cut at 10239 keeps 5119 x| pairs plus one x, which splits
  // into 5120 names with no trailing empty piece.
  for (int i = 0; i < 6000; ++i) names += "x|";
  serve("[list]\nlist=" + names + "\n");
  load_image_catalog(app);
  EXPECT_EQ(list().rows.size(), 5120u);

  // Invalid GBK inside a name: the name cannot be written back as GBK.
  serve_bytes("[list]\nlist=ok|bad\x81|\x81\x5C\n[ok]\nname=\xFF\xFEok\n");
  // Only ok passes the name check; the other pieces hold bytes that do not form valid GBK. ok's
  // name value is broken too, yet it still gives one row.
  load_image_catalog(app);
  EXPECT_EQ(app.state.catalog_sections, std::vector<std::string>{"ok"});
  EXPECT_EQ(list().rows.size(), 1u);
}

// Device names fail in any letter case and with an extension, as does wkt in any case. Names that
// merely start like one, such as com10, conin, clock and con_x, pass, and so does the empty name.
TEST(SectionName, SafeAndHostileNames) {
  fakes::IconvTextCodec codec;
  for (const char* name : {"", "win7", "Win10_x64-2024", "雨林木风旗舰版", "win7.sp1", "con_x", "com10", "v(1)", "a!b", "clock", "conin",
                           "wkt1", "wkt.sp1", "my_wkt"}) {
    EXPECT_TRUE(is_safe_section_name(name, codec)) << name;
  }
  const char* hostile[] = {
      "..", "a..b", "..\\x", "a/b", "a\\b", "C:x", "a b", "a\tb", "a\r\nb", "a&b", "a|b", "a<b", "a>b", "a^b",
      "50%", "a\"b", "a,b", "a;b", "a=b", "a*", "a?", "CON", "con", "nul.txt", "Com1", "LPT9", "PRN", "aux",
      "CLOCK$", "clock$.gho", "CONIN$", "conout$",
      "wkt", "WKT", "Wkt",  // the system backup image's own name
      "😀",  // not GBK
      "\xE4\xB9\x97",  // 乗: its GBK trail byte is 0x5C, a backslash to DOS
  };
  for (const char* name : hostile) EXPECT_FALSE(is_safe_section_name(name, codec)) << name;
  // The limit is inclusive: a name of exactly kMaxSectionNameBytes bytes passes, and one byte more
  // fails.
  EXPECT_TRUE(is_safe_section_name(std::string(kMaxSectionNameBytes, 'a'), codec));
  EXPECT_FALSE(is_safe_section_name(std::string(kMaxSectionNameBytes + 1, 'a'), codec));
}

}  // namespace
}  // namespace korvane::catalog
