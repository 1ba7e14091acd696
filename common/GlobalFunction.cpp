#include "GlobalFunction.h"
