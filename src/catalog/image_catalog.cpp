#include "catalog/image_catalog.h"

#include <optional>
#include <string>
#include <vector>

#include "catalog/http_client.h"
#include "catalog/private_profile.h"
#include "catalog/section_name.h"
#include "catalog/text_ops.h"
#include "catalog/url.h"
#include "forms/main_window.h"
#include "korvane_build_settings.h"

namespace korvane::catalog {
namespace {

namespace mw = forms::main_window;
using ui::ListCellKind;
using ui::ListColumn;

constexpr const char* kFailureText = "获取系统列表失败！刷新或者重启软件重试！";
constexpr const char* kInstallButtonText = "安装此系统";

constexpr int kIconColumn = 1, kNameColumn = 2, kDateColumn = 3, kButtonColumn = 4;
constexpr int kFirstIcon = 1;

constexpr std::uint32_t kNameColour = 0x00E4A43E;
constexpr std::uint32_t kGrey = 0x00606060;
constexpr std::uint32_t kGreen = 0x0000FF00;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The install button column: first inserted with green text, then set again
// after every row with white text (`button_column_attributes`).
ListColumn button_column(std::uint32_t text_colour) {
  return {.width = 120, .title = "列6", .kind = ListCellKind::button, .text_font_of = mw::按钮EX1,
          .text_colour = text_colour, .button_skin_of = mw::按钮EX2};
}

// The four columns as they are first inserted.
std::vector<ListColumn> catalog_columns() {
  return {
      {.width = 79, .title = "列2", .kind = ListCellKind::icon, .icon_width = 56, .icon_height = 53},
      {.width = 450, .title = "列3", .kind = ListCellKind::text, .text_font_of = mw::按钮EX1, .text_colour = kNameColour,
       .additional_font_of = mw::标签EX2, .additional_colour = kGrey},
      {.width = 200, .title = "列5", .kind = ListCellKind::text, .text_font_of = mw::标签EX2, .text_colour = kGrey,
       .additional_font_of = mw::标签EX2, .additional_colour = kGrey},
      button_column(kGreen),
  };
}

ListColumn button_column_attributes() { return button_column(kWhite); }

struct CatalogFiles {
  std::string fresh;  // configbak.ini: the bytes of the latest fetch
  std::string kept;   // config.ini: the last catalogue with a list
};

CatalogFiles catalog_files(const app::App& app) {
  return {app.state.working_root + "\\configbak.ini", app.state.working_root + "\\config.ini"};
}

void fetch_catalog(app::App& app, const std::string& fresh_path) {
  HttpRequest request{.url = url_in_folder(app.state.server_base_url, "config.txt"), .max_body_bytes = kMaxCatalogBytes};
  const std::string body = http_request(app.ports.http, request);
  // Whatever came back is kept, an error page too; a failed fetch leaves an empty file.
  app.ports.files.write_file(fresh_path, body);
}

// The catalogue in `bytes` when it has a list; none otherwise.
std::optional<PrivateProfile> with_list(const std::optional<std::string>& bytes, const platform::TextCodec& codec) {
  if (!bytes || bytes->empty()) return std::nullopt;
  PrivateProfile catalog(*bytes, codec);
  if (catalog.value("list", "list").empty()) return std::nullopt;
  return catalog;
}

// The section names of the list in display order, without those that could
// leave the working root or change the Ghost command line.
std::vector<std::string> safe_sections(const PrivateProfile& catalog, const platform::TextCodec& codec) {
  std::vector<std::string> sections;
  for (std::string& name : split_text(catalog.value("list", "list"), "|")) {
    if (is_safe_section_name(name, codec)) sections.push_back(std::move(name));
  }
  return sections;
}

void add_row(app::App& app, const PrivateProfile& catalog, const std::string& section) {
  auto& ui = app.ports.ui;
  const ui::Control list = mw::超级列表框EX1;
  const int row = ui.list_add_row(list);
  if (app.state.catalog_icon_list) ui.list_set_icon(list, row, kIconColumn, *app.state.catalog_icon_list, kFirstIcon);
  ui.list_set_additional_text(list, row, kNameColumn, catalog.value(section, "Reference"));
  ui.list_set_text(list, row, kNameColumn, catalog.value(section, "name"));
  ui.list_set_text(list, row, kDateColumn, catalog.value(section, "Date"));
  ui.list_set_additional_text(list, row, kDateColumn, catalog.value(section, "Volume"));
  ui.list_set_text(list, row, kButtonColumn, kInstallButtonText);
  ui.list_set_column(list, kButtonColumn, button_column_attributes());
  // Rows appear one by one and the window stays responsive meanwhile.
  ui.list_redraw(list);
  ui.process_events();
}

void fill_list(app::App& app, const PrivateProfile& catalog) {
  auto& ui = app.ports.ui;
  const ui::Control list = mw::超级列表框EX1;
  if (ui.list_column_count(list) == 0) {
    const std::vector<ListColumn> columns = catalog_columns();
    for (std::size_t i = 0; i < columns.size(); ++i) ui.list_insert_column(list, static_cast<int>(i + 1), columns[i]);
  }

  app.state.catalog_sections = safe_sections(catalog, app.ports.codec);
  ui.list_delete_all_rows(list);
  // Rows are added from a copy: a handler run between rows (a close that
  // releases the state) must not pull the array from under the loop.
  const std::vector<std::string> sections = app.state.catalog_sections;
  for (const std::string& section : sections) add_row(app, catalog, section);
}

// The catalogue the list is built from: a fresh one with a list replaces
// config.ini and is shown; otherwise config.ini is shown when it has a list.
// None: neither has a list.
std::optional<PrivateProfile> shown_catalog(app::App& app, const CatalogFiles& paths) {
  auto& files = app.ports.files;
  if (std::optional<PrivateProfile> fresh = with_list(files.read_file(paths.fresh), app.ports.codec)) {
    files.delete_file(paths.kept);
    if (files.copy_file(paths.fresh, paths.kept)) return fresh;
    // The list shows whatever config.ini holds after a failed copy.
    return PrivateProfile(files.read_file(paths.kept).value_or(""), app.ports.codec);
  }
  return with_list(files.read_file(paths.kept), app.ports.codec);
}

void run_load(app::App& app) {
  const CatalogFiles paths = catalog_files(app);

  if (is_online(app)) fetch_catalog(app, paths.fresh);
  app.ports.ui.process_events();

  const std::optional<PrivateProfile> catalog = shown_catalog(app, paths);
  if (!catalog) {
    app.ports.ui.write_property(mw::标签EX15, ui::Property::caption, std::string(kFailureText));
    return;
  }
  fill_list(app, *catalog);
}

}  // namespace

bool is_online(app::App& app, int timeout_ms) {
  app.ports.ui.process_events();
  // Any reply counts, one under 1 ms (reported as 0) too: a host on the
  // local network or the loopback answers that fast.
  return app.ports.ping.ping_host(build_settings::probe_host, timeout_ms) >= 0;
}

void load_image_catalog(app::App& app) {
  // Events are processed during a load; a refresh clicked meanwhile must not
  // replace the rows and sections under the running load.
  if (app.state.catalog_load_running) return;
  app.state.catalog_load_running = true;
  run_load(app);
  app.state.catalog_load_running = false;
}

void refresh_catalog(app::App& app) { load_image_catalog(app); }

}  // namespace korvane::catalog
