#pragma once
// GDI+ with the COM declarations it needs, which WIN32_LEAN_AND_MEAN leaves out.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
