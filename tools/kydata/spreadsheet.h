#ifndef KYDATA_SPREADSHEET_H
#define KYDATA_SPREADSHEET_H
//------------------------------------------------------------------------------
//  Spreadsheet: one table written in the XML spreadsheet format the
//  engine's table reader takes (the sound, effect and animation tables):
//  a title row, then one row per entry; cells that read as numbers are
//  written as numbers, the others as text, empty ones as empty cells.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class Spreadsheet
{
public:
    Spreadsheet(const std::string& sheetName, const std::vector<std::string>& titles);

    void AddRow(const std::vector<std::string>& cells);
    std::string Xml() const;

private:
    std::string sheetName;
    std::vector<std::vector<std::string>> rows;
};
}
#endif
