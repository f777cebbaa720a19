//------------------------------------------------------------------------------
//  nlinebuffer.cc
//------------------------------------------------------------------------------
#include "util/nlinebuffer.h"

#include <cstdlib>

// Keeps the last N_NUM_LINES lines of text in a ring of fixed-size lines carved from one block.
// Put splits text at line feeds and at the line-length limit, appends to the head line and
// advances the head. When the head catches up with the tail, the oldest line is dropped. A
// carriage return clears the current line, so only text after it is kept. GetLines reads from
// newest to oldest.
const char* nLineBuffer::nLine::Append(const char* text)
{
    const char* p = text;
    for (;;)
    {
        // A line holds size - 1 characters plus its terminator.
        if (this->len >= this->size - 1)
        {
            // full: the character waits for the next line
            this->line[this->len] = 0;
            // Returns the character that didn't fit, so Put continues it on the next line.
            return p;
        }
        char c = *p;
        if ('\n' == c)
        {
            this->line[this->len] = 0;
            return p + 1;
        }
        if (0 == c)
        {
            this->line[this->len] = 0;
            // At the end of the text the line stays open, and the next Put appends to it.
            return nullptr;
        }
        if ('\r' == c)
        {
            this->len = 0;
            this->line[0] = 0;
        }
        else
        {
            this->line[this->len++] = c;
        }
        p++;
    }
}

nLineBuffer::nLineBuffer() : tailLine(0), headLine(0)
{
    // Zero-filled so every line starts empty and terminated.
    this->c_buf = static_cast<char*>(calloc(N_NUM_LINES * N_LINE_SIZE, 1));
    n_assert(this->c_buf);
    for (int i = 0; i < N_NUM_LINES; i++)
    {
        this->lines[i].Set(this->c_buf + i * N_LINE_SIZE, N_LINE_SIZE);
    }
}

nLineBuffer::~nLineBuffer()
{
    free(this->c_buf);
    this->c_buf = nullptr;
}

void nLineBuffer::Put(const char* text)
{
    const char* rest = text;
    while (rest && *rest)
    {
        rest = this->lines[this->headLine].Append(rest);
        if (rest)
        {
            // the line ended at a line feed or filled up: start the next one,
            // giving up the oldest when the ring is full
            this->headLine = (this->headLine + 1) % N_NUM_LINES;
            if (this->headLine == this->tailLine)
            {
                this->tailLine = (this->tailLine + 1) % N_NUM_LINES;
            }
            this->lines[this->headLine].Reset();
        }
    }
}

int nLineBuffer::GetLines(const char** array, int maxLines) const
{
    // Walks back from the head to the tail, so array[0] gets the newest line. Empty lines, such as
    // a fresh head after a line feed, are skipped without counting.
    int l = this->headLine;
    int count = 0;
    while (count < maxLines)
    {
        n_assert(l >= 0);
        n_assert(l < N_NUM_LINES);
        const nLine& line = this->lines[l];
        if (!line.GetLine())
        {
            break;
        }
        if (!line.IsEmpty())
        {
            array[count++] = line.GetLine();
        }
        if (l == this->tailLine)
        {
            break;
        }
        l = (l == 0) ? N_NUM_LINES - 1 : l - 1;
    }
    return count;
}
