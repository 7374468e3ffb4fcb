#pragma once
// The environment checks before a reinstall: the hardware, software and
// network rows of EnvironmentCheckPage.
#include "app/app.h"

namespace korvane::checks {

// 图片按钮EX1: shows the check page and runs its rows one after the other;
// when all three pass, the next-step button is enabled.
void start_environment_checks(app::App& app);

void check_hardware(app::App& app);
void check_engine_components(app::App& app);
void check_network(app::App& app);

}  // namespace korvane::checks
