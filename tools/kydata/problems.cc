//------------------------------------------------------------------------------
//  kydata/problems.cc
//------------------------------------------------------------------------------
#include "kydata/problems.h"

namespace kydata
{
void Problems::Add(const std::string& file, int line, const std::string& text)
{
    std::string where = file;
    if (line > 0)
    {
        where += ":" + std::to_string(line);
    }
    this->lines.push_back(where + ": " + text);
}

void Problems::Add(const std::string& text)
{
    this->lines.push_back(text);
}

std::string Problems::Text() const
{
    // Each fault ends with a newline; with no faults the text is empty.
    std::string text;
    for (const std::string& line : this->lines)
    {
        text += line + "\n";
    }
    return text;
}
}
