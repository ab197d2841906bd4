#pragma once
// Physics shares the engine's one axis-aligned box type.

#include "platform/math/Bounds.h"
