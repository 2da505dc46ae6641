// What the product diagrams share: the fonts and pens they start from (Arial of a height in
// points, character set 1; solid pens), the registration of an axis under its name, and the
// settings text between a diagram's own tags.
#pragma once

#include <string>

#include "PDiagrams/PDiagramCommon.h"

namespace pdiagrams {
PLogFont ArialFont(int height);
PLogPen SolidPen(int width, COLORREF colour);
// Registers the axis's title, title font and grid under "name.HeaderLogText" and so on.
void RegisterAxis(PDiagramSerialize& s, const std::string& name, PDiagramAxis& axis);
void RegisterGrid(PDiagramSerialize& s, const std::string& name, PDiagramGrid& grid);
// The text between the two tags handed to the serialiser: its result, -1 without both tags.
int LoadBetween(PDiagramSerialize& s, const char* text, const char* open, const char* close);
// The serialiser's items wrapped in the tags: the serialiser's result.
int SaveBetween(const PDiagramSerialize& s, std::string* out, const char* open, const char* close);
}  // namespace pdiagrams
