// The drawing tests' canvas, the one the test support offers every module.
#pragma once

#include <zeftest/canvas.h>

using zeftest::Canvas;
