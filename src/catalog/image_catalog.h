#pragma once
// The image catalogue: the connectivity probe, the fetch of config.txt into
// the working root's configbak.ini and config.ini, and the list of images on
// ImageListPage with one "安装此系统" button per row.
#include <cstddef>

#include "app/app.h"

namespace korvane::catalog {

// One ICMP echo to the probe host: online when any reply comes in time.
bool is_online(app::App& app, int timeout_ms = 2000);

// Refreshes configbak.ini when online, keeps config.ini as the last
// catalogue with a non-empty list, and fills 超级列表框EX1 and
// `catalog_sections` from it; on failure shows the failure text on 标签EX15
// and leaves the list as it was. A call while a load runs does nothing.
void load_image_catalog(app::App& app);

// 按钮EX1's click on ImageListPage.
void refresh_catalog(app::App& app);

// A fetched catalogue larger than this is dropped like a failed fetch.
inline constexpr std::size_t kMaxCatalogBytes = 8 * 1024 * 1024;

}  // namespace korvane::catalog
