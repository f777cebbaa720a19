#ifndef N_O3D2LOADER_H
#define N_O3D2LOADER_H
//------------------------------------------------------------------------------
//  nO3d2Loader: reads the text mesh format "o3d2". Lines of at most 1023
//  characters, tokens split at blanks, tabs and line ends, the first token
//  the keyword (case-sensitive):
//
//      type o3d2              numgroups N         numvertices N
//      numtris N              numedges N          vertexwidth N
//      vertexcomps coord normal uv0 uv1 uv2 uv3 color tangent binormal
//                  weights jindices
//      g firstVert numVerts firstTri numTris firstEdge numEdges
//
//  Header lines come in any order, other lines are skipped; "numgroups"
//  precedes the groups, and the header ends with the last group. Then one
//  "v" line per vertex (vertexwidth floats), one "t" line per triangle
//  (three indices) and one "e" line per edge (first face, second face,
//  first vertex, second vertex), in that order; empty lines between them
//  are skipped. The reads must come in that order too.
//------------------------------------------------------------------------------
#include "gfx2/nmeshloader.h"

class nO3d2Loader : public nMeshLoader
{
public:
    nO3d2Loader();
    ~nO3d2Loader() override;

    bool Open() override;
    void Close() override;
    bool ReadVertices(void* buffer, int bufferSize) override;
    bool ReadIndices(void* buffer, int bufferSize) override;
    bool ReadEdges(void* buffer, int bufferSize) override;

    enum
    {
        /// characters of a line, its terminator included
        LineSize = 1024,
        MaxTokens = LineSize / 2,
        /// bytes read from the file at once
        BlockSize = 64 * 1024,
    };

private:
    /// the next line of at most LineSize - 1 characters (a longer one is
    /// read as several) into line; false at the end of the file
    bool ReadLine();
    /// the next non-empty line, split into tokens; false at the end
    bool NextLine();
    /// the next data line, which must start with the keyword and hold
    /// exactly numValues values; what names it in messages
    bool NextDataLine(const char* keyword, int numValues, const char* what, int index);
    /// handle one header line; false when the file is refused
    bool ReadHeaderLine(bool& headerDone);
    /// the integer value of a header keyword
    bool HeaderInt(int& value);
    /// token i as a whole integer / a float; refuses anything else
    bool TokenInt(int i, long long& value);
    bool TokenFloat(int i, float& value);

    /// the file is read block by block rather than line by line
    char block[BlockSize];
    int blockPos;
    int blockLen;
    char line[LineSize];
    char* tokens[MaxTokens];
    int numTokens;
    bool numGroupsSeen;
};

#endif
