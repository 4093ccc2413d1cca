#include "GridText.h"

#include <cstring>
#include <fstream>
#include <sstream>

std::string GridKindsText()
{
    std::string aText;
    for (int r = 0; r < kGridRows; ++r)
    {
        for (int c = 0; c < kGridColumns; ++c)
        {
            int k = GetCellKind(c, r);
            char ch = '?';
            switch (k >= CELL_SQUARE_INSIDE ? k - CELL_SQUARE_INSIDE : k)
            {
            case CELL_OUTSIDE: ch = '.'; break;
            case CELL_INTERIOR: ch = '#'; break;
            case CELL_CORNER: ch = 'c'; break;
            case CELL_HORIZONTAL: ch = 'h'; break;
            case CELL_VERTICAL: ch = 'v'; break;
            }
            if (k >= CELL_SQUARE_INSIDE)
                ch = static_cast<char>(ch - 'a' + 'A');
            aText += ch;
        }
        aText += '\n';
    }
    return aText;
}

void SetGridFromText(const char* const* theRows, int theRowCount)
{
    for (int c = 0; c < kGridColumns; ++c)
        for (int r = 0; r < kGridRows; ++r)
        {
            GridCell& aCell = CellAt(c, r);
            aCell.column = c;
            aCell.row = r;
            char ch = r < theRowCount && c < static_cast<int>(std::strlen(theRows[r])) ? theRows[r][c] : '.';
            aCell.mCellKind = ch == '.' ? CELL_OUTSIDE : CELL_CORNER;
        }
}

uint32_t GridKindsHash()
{
    uint32_t h = 2166136261u;
    for (const GridCell& aCell : gGrid)
        h = (h ^ static_cast<uint32_t>(aCell.mCellKind)) * 16777619u;
    return h;
}

std::string ReadTextFile(const std::string& thePath)
{
    std::ifstream aFile(thePath);
    std::stringstream aStream;
    aStream << aFile.rdbuf();
    return aStream.str();
}

void WriteTextFile(const std::string& thePath, const std::string& theText)
{
    std::ofstream(thePath) << theText;
}
