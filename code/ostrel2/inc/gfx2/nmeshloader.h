#ifndef N_MESHLOADER_H
#define N_MESHLOADER_H
//------------------------------------------------------------------------------
//  nMeshLoader: base of the mesh file readers. A loader reads one file in
//  three passes into buffers its user allocates from the header:
//
//      SetFilename(); SetIndexType(); [SetValidVertexComponents();]
//      Open()  -> counts, groups, vertex layout
//      ReadVertices(); ReadIndices(); ReadEdges() (only with edges)
//      Close()
//
//  Each buffer must be exactly the size the header asks for (vertices:
//  numVertices x vertexWidth floats; indices: numIndices 16- or 32-bit
//  values; edges: numEdges x 4 16-bit values). The user may restrict the
//  vertex components it wants: components the file has but the user does
//  not are dropped while reading, and the later ones move together.
//
//  Files are outside input: Open() refuses a header whose counts, layout or
//  groups do not add up, and the reads refuse data that contradicts the
//  header (short files, indices past the vertex count, values that do not
//  fit). Each refusal prints why and answers false; Open() has closed the
//  file by then.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "util/narray.h"
#include "util/nstring.h"

class nFile;

class nMeshLoader
{
public:
    enum IndexType
    {
        Index16 = 0,
        Index32 = 1,
    };

    nMeshLoader();
    /// the loader must be closed
    virtual ~nMeshLoader();

    virtual bool Open();
    virtual void Close();
    virtual bool ReadVertices(void* buffer, int bufferSize);
    virtual bool ReadIndices(void* buffer, int bufferSize);
    virtual bool ReadEdges(void* buffer, int bufferSize);

    void SetFilename(const char* name);
    const nString& GetFilename() const { return this->filename; }
    void SetIndexType(IndexType t) { this->indexType = t; }
    IndexType GetIndexType() const { return this->indexType; }
    /// the components the user wants; all by default
    void SetValidVertexComponents(int mask) { this->validVertexComponents = mask; }
    int GetValidVertexComponents() const { return this->validVertexComponents; }

    int GetNumGroups() const { return this->numGroups; }
    const nMesh2::Group& GetGroupAt(int i) const { return this->groupArray[i]; }
    int GetNumVertices() const { return this->numVertices; }
    /// floats per delivered vertex
    int GetVertexWidth() const { return this->vertexWidth; }
    /// the delivered components: the file's that the user wants
    int GetVertexComponents() const { return this->vertexComponents; }
    int GetFileVertexComponents() const { return this->fileVertexComponents; }
    int GetFileVertexWidth() const { return this->fileVertexWidth; }
    int GetNumTriangles() const { return this->numTriangles; }
    int GetNumIndices() const { return this->numIndices; }
    int GetNumEdges() const { return this->numEdges; }

    /// the edge value that stands for "no face"
    enum { NoFace = 0xffff };

protected:
    /// prints "<class>: '<file>' <reason>" and answers false
    bool Refuse(const char* format, ...) N_PRINTF_FORMAT(2, 3);
    /// the checks every header must pass, then the delivered layout
    bool CheckHeader();
    /// a group record as read (first vertex, vertex count, first triangle,
    /// triangle count, first edge, edge count); refuses impossible values
    bool AddGroup(const long long values[6]);
    /// copies the kept components of one file vertex to dst (after Open);
    /// answers the floats written
    int FilterVertex(const float* src, float* dst) const;
    /// the same for num file vertices one after the other (after Open)
    void FilterVertices(const float* src, int num, float* dst) const;
    /// an index value as the header allows it; refuses (false) otherwise
    bool CheckIndex(long long value);
    /// an edge's faces and vertices as the header allows them
    bool CheckEdge(const long long values[4]);

    /// names the loader class in messages
    const char* loaderName;
    nString filename;
    IndexType indexType;
    nFile* file;
    int numGroups;
    int numVertices;
    int numTriangles;
    int numIndices;
    int numEdges;
    int fileVertexComponents;
    int fileVertexWidth;
    int validVertexComponents;
    int vertexComponents;
    int vertexWidth;
    nArray<nMesh2::Group> groupArray;

private:
    /// adjacent kept floats of a file vertex
    struct FilterRun
    {
        int first;
        int count;
    };
    /// the runs the kept components make, from Open on
    void PlanFilter();

    FilterRun filterRuns[nMesh2::NumVertexComponents];
    int numFilterRuns = 0;
};

#endif
