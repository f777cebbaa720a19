#ifndef KYDATA_DESCRIPTION_H
#define KYDATA_DESCRIPTION_H
//------------------------------------------------------------------------------
//  Description: one hand-written source file as a tree of lines. A line is
//  a keyword and its words; the lines indented below it are its children:
//
//      level test              # a block: keyword "level", one word
//          Center 0,0,0        # a child of the block
//
//  "#" at the start of a word begins a comment. Indentation is by blanks
//  only; a child is indented deeper than its parent and siblings line up.
//------------------------------------------------------------------------------
#include "kydata/problems.h"

#include <string>
#include <vector>

namespace kydata
{
struct Line
{
    int number = 0;
    int indent = 0;
    std::vector<std::string> words;
    /// the text after the keyword, inner blanks kept, comment cut off
    std::string rest;
    std::vector<Line> children;

    const std::string& Keyword() const { return this->words[0]; }
    int NumArgs() const { return int(this->words.size()) - 1; }
    /// the argument i (0: the word after the keyword), empty when missing
    std::string Arg(int i) const;
};

class Description
{
public:
    /// parses text; faults name the file and line
    Description(const std::string& fileName, const std::string& text, Problems& problems);

    const std::string& FileName() const { return this->fileName; }
    const std::vector<Line>& Blocks() const { return this->blocks; }

private:
    void ParseLine(const std::string& raw, int number, std::vector<Line*>& open, Problems& problems);

    std::string fileName;
    std::vector<Line> blocks;
};
}
#endif
