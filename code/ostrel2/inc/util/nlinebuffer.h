#ifndef N_LINEBUFFER_H
#define N_LINEBUFFER_H
//------------------------------------------------------------------------------
//  nLineBuffer: a ring of N_NUM_LINES text lines that absorbs arbitrary text.
//
//  Text is appended to the current line; a line feed, or a line reaching
//  N_LINE_SIZE - 1 characters, moves on to the next line, giving up the
//  oldest one when the ring is full. A carriage return empties the current
//  line. All lines live in one zero-filled block so the buffer never
//  allocates after construction: the log keeps printing into it even when
//  memory is short.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#define N_NUM_LINES 256
#define N_LINE_SIZE 80

class nLineBuffer
{
public:
    nLineBuffer();
    ~nLineBuffer();
    nLineBuffer(const nLineBuffer&) = delete;
    nLineBuffer& operator=(const nLineBuffer&) = delete;

    /// appends the text; null does nothing
    void Put(const char* text);
    /// Fills array with up to maxLines of the newest non-empty lines, newest
    /// first (the current line included when it is not empty); answers the count.
    int GetLines(const char** array, int maxLines) const;

private:
    /// one line's record: its characters live in the shared block
    class nLine
    {
    public:
        nLine() : size(0), len(0), line(nullptr) {}
        void Set(char* p, int s)
        {
            n_assert(p);
            line = p;
            size = s;
            len = 0;
            line[0] = 0;
        }
        void Reset()
        {
            n_assert(this->line);
            len = 0;
            line[0] = 0;
        }
        /// Appends characters from text; answers where the rest of the text
        /// starts when the line ended before the text did (at a line feed or
        /// because it is full), else null.
        const char* Append(const char* text);
        bool IsEmpty() const { return 0 == len; }
        const char* GetLine() const { return line; }

        int size;
        int len;
        char* line;
    };

    char* c_buf;
    nLine lines[N_NUM_LINES];
    int tailLine;
    int headLine;
};

#endif
