// Lets a host of the entry points (a test, a tool) choose the options the
// next XL_Init starts the engine with.
#pragma once

#include "engine_options.h"

namespace xldl {
void set_api_engine_options(const EngineOptions& options);
}
