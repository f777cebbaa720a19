#ifndef N_OVX2LOADER_H
#define N_OVX2LOADER_H
//------------------------------------------------------------------------------
//  nOvx2Loader: reads the binary mesh format "ovx2". All values are
//  little-endian and follow each other without gaps:
//
//      int32 magic 'OVX2' (most significant byte first: the file starts
//            with the bytes "2XVO")
//      int32 numGroups, numVertices, vertexWidth, numTriangles, numEdges,
//            vertexComponents
//      numGroups x 6 int32: first vertex, vertex count, first triangle,
//            triangle count, first edge, edge count
//      numVertices x vertexWidth float32, components in bit order
//      numTriangles x 3 uint16 indices
//      numEdges x 4 uint16: first face, second face, first vertex, second
//            vertex (face 0xffff: none)
//
//  Open() refuses a file shorter than its header says; each read seeks to
//  its own section, so the reads may come in any order.
//------------------------------------------------------------------------------
#include "gfx2/nmeshloader.h"

class nOvx2Loader : public nMeshLoader
{
public:
    nOvx2Loader();
    ~nOvx2Loader() override;

    bool Open() override;
    void Close() override;
    bool ReadVertices(void* buffer, int bufferSize) override;
    bool ReadIndices(void* buffer, int bufferSize) override;
    bool ReadEdges(void* buffer, int bufferSize) override;

    /// bytes of the fixed header
    enum { HeaderSize = 28, GroupSize = 24 };

private:
    /// seek to a section and read exactly numBytes; refuses a short read
    bool ReadSection(int offset, void* buffer, int numBytes, const char* what);

    int vertexOffset;
    int indexOffset;
    int edgeOffset;
};

#endif
