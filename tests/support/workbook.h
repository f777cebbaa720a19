#ifndef TESTS_SUPPORT_WORKBOOK_H
#define TESTS_SUPPORT_WORKBOOK_H
//------------------------------------------------------------------------------
//  The text of an XML spreadsheet file as the engine's table reader takes
//  it, written by tests: named sheets of rows of text cells, an empty text
//  an empty cell.
//------------------------------------------------------------------------------
#include <string>
#include <utility>
#include <vector>

namespace workbook
{
typedef std::vector<std::vector<std::string>> Sheet;

inline std::string Workbook(const std::vector<std::pair<std::string, Sheet>>& sheets)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const auto& sheet : sheets)
    {
        xml += "<Worksheet ss:Name=\"" + sheet.first + "\"><Table>\n";
        for (const auto& row : sheet.second)
        {
            xml += "<Row>";
            for (const std::string& cell : row)
            {
                xml += cell.empty() ? "<Cell/>" : "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
            }
            xml += "</Row>\n";
        }
        xml += "</Table></Worksheet>\n";
    }
    return xml + "</Workbook>\n";
}
}
#endif
