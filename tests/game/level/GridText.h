// Text pictures of the grid's kinds for the level tests: one character per
// lattice point, rows top to bottom.
#pragma once

#include "game/level/GridCell.h"

#include <string>

// '.' outside, '#' interior, 'c' 'h' 'v' border corner, horizontal,
// vertical; upper case when the point's square is in the field.
std::string GridKindsText();
// Points from a text picture ('#' or any letter is field, '.' outside) join
// the field as kind 1; everything else is outside.
void SetGridFromText(const char* const* theRows, int theRowCount);
uint32_t GridKindsHash();
std::string ReadTextFile(const std::string& thePath);
void WriteTextFile(const std::string& thePath, const std::string& theText);
