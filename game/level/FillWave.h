// Thin entry point until the fill waves land.
#pragma once

bool FillCellsReady();
