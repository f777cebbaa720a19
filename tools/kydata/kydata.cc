//------------------------------------------------------------------------------
//  kydata: the game's data tool.
//
//      kydata <data folder> <output folder>
//
//  Makes the export tree and the generated tables from the hand-written
//  sources of the data folder (see DataBuilder). The same sources give the
//  same bytes in every run; files whose bytes did not change are left
//  alone. A fault in a source is reported with its file and line, and then
//  nothing is written.
//------------------------------------------------------------------------------
#include "kydata/databuilder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: kydata <data folder> <output folder>\n");
        return 2;
    }
    kydata::DataBuilder builder(argv[1]);
    const bool built = builder.Build();
    const int written = built ? builder.Write(argv[2]) : -1;
    if (written < 0)
    {
        fputs(builder.GetProblems().Text().c_str(), stderr);
        fprintf(stderr, "kydata: nothing written\n");
        return 1;
    }
    printf("kydata: %d files, %zu bytes, %d written\n", int(builder.Tree().Files().size()), builder.Tree().Size(),
           written);
    return 0;
}
