//------------------------------------------------------------------------------
//  kydata/spreadsheet.cc
//------------------------------------------------------------------------------
#include "kydata/spreadsheet.h"

#include <cstdlib>

namespace kydata
{
namespace
{
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool IsNumber(const std::string& text)
{
    if (text.empty())
    {
        return false;
    }
    char* end = nullptr;
    strtod(text.c_str(), &end);
    return *end == 0;
}
}

Spreadsheet::Spreadsheet(const std::string& sheetName, const std::vector<std::string>& titles) :
    sheetName(sheetName)
{
    this->rows.push_back(titles);
}

void Spreadsheet::AddRow(const std::vector<std::string>& cells)
{
    this->rows.push_back(cells);
}

std::string Spreadsheet::Xml() const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<?mso-application progid=\"Excel.Sheet\"?>\n"
                      "<!-- made by the data tool from the descriptions in data/assets; do not edit -->\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                      " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                      " <Worksheet ss:Name=\"" + Escape(this->sheetName) + "\">\n  <Table>\n";
    for (size_t r = 0; r < this->rows.size(); r++)
    {
        out += "   <Row>";
        for (const std::string& cell : this->rows[r])
        {
            if (cell.empty())
            {
                out += "<Cell/>";
            }
            else
            {
                const char* type = (r > 0 && IsNumber(cell)) ? "Number" : "String";
                out += std::string("<Cell><Data ss:Type=\"") + type + "\">" + Escape(cell) + "</Data></Cell>";
            }
        }
        out += "</Row>\n";
    }
    return out + "  </Table>\n </Worksheet>\n</Workbook>\n";
}
}
