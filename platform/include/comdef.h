// Compiler COM support: _bstr_t, _variant_t, _com_error and _com_ptr_t.
#pragma once
#include "windows.h"
#include "win/com.h"
