//------------------------------------------------------------------------------
//  kydata/description.cc
//------------------------------------------------------------------------------
#include "kydata/description.h"

namespace kydata
{
// Arg(i) reads words[i + 1], because words[0] is the keyword; for "Center 0,0,0", Arg(0) is
// "0,0,0" and Arg(1) is empty.
std::string Line::Arg(int i) const
{
    return (i + 1 < int(this->words.size())) ? this->words[size_t(i + 1)] : std::string();
}

// Splits the text at '\n', drops one trailing '\r' from each line, and numbers lines from 1. Blank
// lines are counted too, so every fault names the line as it stands in the file.
Description::Description(const std::string& fileName, const std::string& text, Problems& problems) :
    fileName(fileName)
{
    // the chain of lines a deeper line may belong to, outermost first
    std::vector<Line*> open;
    size_t start = 0;
    int number = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r')
        {
            raw.pop_back();
        }
        this->ParseLine(raw, ++number, open, problems);
        // When the text ends in '\n', start reaches text.size() here, so no empty line is parsed
        // after the last one.
        start = end + 1;
    }
}

// Measures the blank indent, cuts the comment and trailing blanks, and splits the body into words.
// It then finds the parent by popping every open line that is not indented less. Blank and
// comment-only lines return early but keep their number.
void Description::ParseLine(const std::string& raw, int number, std::vector<Line*>& open, Problems& problems)
{
    Line line;
    line.number = number;
    size_t pos = 0;
    while (pos < raw.size() && raw[pos] == ' ')
    {
        pos++;
    }
    line.indent = int(pos);
    // cut the comment: a '#' that starts a word
    std::string body;
    for (size_t i = pos; i < raw.size(); i++)
    {
        // A '#' inside a word, as in "a#b", stays part of the word. Only a '#' at the start of the
        // body or after a blank or tab begins the comment.
        if (raw[i] == '#' && (i == pos || raw[i - 1] == ' ' || raw[i - 1] == '\t'))
        {
            break;
        }
        body += raw[i];
    }
    while (!body.empty() && (body.back() == ' ' || body.back() == '\t'))
    {
        body.pop_back();
    }
    if (body.empty())
    {
        return;
    }
    if (raw[pos] == '\t')
    {
        problems.Add(this->fileName, number, "indented with a tab; indent with blanks");
        return;
    }
    size_t i = 0;
    while (i < body.size())
    {
        while (i < body.size() && (body[i] == ' ' || body[i] == '\t'))
        {
            i++;
        }
        const size_t wordStart = i;
        while (i < body.size() && body[i] != ' ' && body[i] != '\t')
        {
            i++;
        }
        if (i > wordStart)
        {
            // rest is taken when the second word starts, so it runs from the first argument to the
            // end with inner blanks kept. A lone keyword leaves rest empty.
            if (line.words.size() == 1)
            {
                line.rest = body.substr(wordStart);
            }
            line.words.push_back(body.substr(wordStart, i - wordStart));
        }
    }

    while (!open.empty() && open.back()->indent >= line.indent)
    {
        // The line falls strictly between two open levels. For example, with open indents 0 and 4,
        // a line at 2 gives 4 > 2 and 0 < 2.
        if (open.back()->indent > line.indent && (open.size() == 1 || open[open.size() - 2]->indent < line.indent))
        {
            problems.Add(this->fileName, number, "is indented by " + std::to_string(line.indent) +
                                                     " blanks, which matches no line above it");
            return;
        }
        open.pop_back();
    }
    if (open.empty())
    {
        if (line.indent != 0)
        {
            problems.Add(this->fileName, number, "is indented but belongs to no block");
            return;
        }
        // Vectors only grow after every pointer into them has been popped from open. Here open is
        // empty; below, the parent's earlier children were popped. So the pointers still in open
        // stay valid.
        this->blocks.push_back(line);
        open.push_back(&this->blocks.back());
    }
    else
    {
        Line* parent = open.back();
        // The first child fixes the indent that its later siblings must use.
        if (!parent->children.empty() && parent->children.back().indent != line.indent)
        {
            problems.Add(this->fileName, number, "is indented by " + std::to_string(line.indent) +
                                                     " blanks, its siblings by " +
                                                     std::to_string(parent->children.back().indent));
            return;
        }
        parent->children.push_back(line);
        open.push_back(&parent->children.back());
    }
}
}
