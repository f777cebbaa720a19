#ifndef N_STREAM_H
#define N_STREAM_H
//------------------------------------------------------------------------------
//  nStream: a small XML file as a tree of elements with text attributes.
//
//  A cursor, the current element, is moved by name or by "/"-separated path;
//  typed accessors read and write the current element's attributes. Files
//  are read and written through the file server's file objects, so assigns
//  and archives work like everywhere else.
//
//  Data files are trusted: a file that can't be read or parsed, a missing
//  attribute, a path above the root or to no element ends the program with
//  a fatal error. Only OpenString() reports a bad text by answering false.
//  A save that cannot be written (full disk) is not fatal: Close() answers
//  false with a message and the old file stays as it was.
//
//  Numbers are written in the C locale: "%.6f" for a float, four of them
//  separated by commas for a vector.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"

#include <cstddef>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class nStream
{
public:
    enum Mode
    {
        InvalidMode = 0,
        Read = 1,
        Write = 2,
        ReadWrite = 3,
        String = 4,
    };

    nStream();
    explicit nStream(const nString& filename);
    /// closes an open stream, which saves a Write or ReadWrite stream
    virtual ~nStream();

    /// Read and ReadWrite load an existing file (fatal when it can't be
    /// parsed); Write, and ReadWrite without a file, start an empty document
    virtual bool Open(Mode mode);
    /// parses the text instead of a file; false for an empty or malformed
    /// text, and the stream must still be closed then
    virtual bool OpenString(const nString& str);
    /// saves in Write and ReadWrite mode (creating the file's folder first);
    /// false, with a message naming the file and the reason, when the save
    /// failed. The stream is closed either way.
    virtual bool Close();

    void SetFilename(const nString& name) { this->filename = name; }
    const nString& GetFilename() const { return this->filename; }
    /// Open() in Write or ReadWrite mode found no file
    bool FileCreated() const { return this->fileCreated; }
    bool IsOpen() const { return 0 != this->xmlDoc; }

    /// a new last child of the current element (or of the document), made
    /// current
    void BeginNode(const nString& nodeName);
    /// the parent becomes current
    void EndNode();
    /// sets or replaces an attribute; an empty value is refused
    void SetString(const nString& name, const nString& value);
    void SetFloat(const nString& name, float value);
    void SetVector4(const nString& name, const vector4& value);

    nString GetCurrentNodeName() const;
    /// the first child element (of that name unless empty) becomes current
    bool SetToFirstChild(const nString& name = nString());
    /// the next sibling element (of that name unless empty) becomes current;
    /// after the last one the parent is current again and the answer is false
    bool SetToNextChild(const nString& name = nString());
    bool SetToParent();
    /// absolute ("/Root/Child") or relative to the current element; "." and
    /// ".." allowed; null when a part is missing
    TiXmlNode* FindNode(const nString& path);
    bool HasNode(const nString& path);
    /// the element at the path becomes current; fatal when there is none
    void SetToNode(const nString& path);
    /// The element at the path becomes current, the path followed through
    /// elements only; false, with the cursor where it was, when there is
    /// none. For files from outside, which may lack anything.
    bool SetToElement(const nString& path);

    bool HasAttr(const nString& name) const;
    /// fatal when the current element has no such attribute
    nString GetString(const nString& name) const;
    /// exactly "1" or "true"
    bool GetBool(const nString& name) const;
    int GetInt(const nString& name) const;
    float GetFloat(const nString& name) const;
    vector3 GetVector3(const nString& name) const;
    vector4 GetVector4(const nString& name) const;
    /// attribute names of the current element in document order
    nArray<nString> GetAttrs() const;

    /// parses a whole file read through the file server; false (with the
    /// parser's complaint printed) when it can't be read or parsed
    static bool LoadDocument(TiXmlDocument* doc, const nString& filename);
    /// parses text of that length, which need not end in a zero byte, from
    /// a zero-padded copy: the parser steps over a whole multi-byte
    /// character even when the text ends inside one; false when malformed
    static bool ParseDocument(TiXmlDocument* doc, const char* text, size_t length);
    /// prints the document and writes it through the file server; the old
    /// file is replaced only once the whole text is written and synced
    /// (nFile::OpenReplacement). On failure the reason goes to reason.
    static bool SaveDocument(TiXmlDocument* doc, const nString& filename, nString* reason = nullptr);

private:
    nStream(const nStream&) = delete;
    nStream& operator=(const nStream&) = delete;

    /// the element's parent element, null when it is the document
    static TiXmlElement* ParentElement(TiXmlElement* elm);
    /// the current element's attribute text, fatal when missing
    const char* AttrText(const nString& name) const;

    nString filename;
    Mode mode;
    bool fileCreated;
    TiXmlDocument* xmlDoc;
    TiXmlElement* curNode;
};

#endif
