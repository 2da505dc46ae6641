// PDiagrams: the class form of the product diagrams. Log objects say how a diagram is drawn and
// turn into "!"-separated text; the serialiser stores them by name as "<pdo>" items; the
// drawing surface draws on a device context in 0.01 mm with value grids; smooth curves; and the
// flow data of one product size with its pressure, damper, sound and throw calculations; the
// pressure-drop and the throw-length diagram of the product sizes.
#pragma once

#include "PDiagrams/PLogObject.h"
#include "PDiagrams/PDiagramSerialize.h"
#include "PDiagrams/PGWCurve.h"
#include "PDiagrams/PDiagram.h"
#include "PDiagrams/PFlowData.h"
#include "PDiagrams/PDiagramCommon.h"
