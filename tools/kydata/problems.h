#ifndef KYDATA_PROBLEMS_H
#define KYDATA_PROBLEMS_H
//------------------------------------------------------------------------------
//  Problems: the faults found in the sources, each naming its file and line
//  ("data/db/levels/test.txt:12: unknown attribute 'Foo'"). The tool goes
//  on after a fault to report as many as it can, and writes nothing when
//  there was one.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class Problems
{
public:
    /// a fault at a line of a source file (line 0: the file as a whole)
    void Add(const std::string& file, int line, const std::string& text);
    /// a fault that belongs to no source line
    void Add(const std::string& text);
    bool Any() const { return !this->lines.empty(); }
    const std::vector<std::string>& Lines() const { return this->lines; }
    /// every fault, one per line
    std::string Text() const;

private:
    std::vector<std::string> lines;
};
}
#endif
