//------------------------------------------------------------------------------
//  nStream over a TinyXML document.
//------------------------------------------------------------------------------
#include "xml/nstream.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>
#include <vector>

// The filename stays empty here. Open and OpenString assert that it is valid, so it must be set
// before either is called.
nStream::nStream() : mode(InvalidMode), fileCreated(false), xmlDoc(nullptr), curNode(nullptr)
{
}

nStream::nStream(const nString& name) :
    filename(name),
    mode(InvalidMode),
    fileCreated(false),
    xmlDoc(nullptr),
    curNode(nullptr)
{
}

nStream::~nStream()
{
    // Closing here also saves the document when the stream was opened for Write or ReadWrite.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
//  Documents through the file server
//------------------------------------------------------------------------------
bool nStream::LoadDocument(TiXmlDocument* doc, const nString& name)
{
    // The whole file is read through the file server, its line ends are normalised, and then it is
    // parsed. The result is false when the file can't be opened or isn't well-formed XML; a parse
    // error is printed with its row and column.
    n_assert(doc);
    nFileServer2* fileServer = nFileServer2::Instance();
    nFile* file = fileServer->NewFileObject();
    if (!file->Open(name, "rb"))
    {
        file->Release();
        return false;
    }
    const int size = file->GetSize();
    // A zero or negative size gives an empty buffer and no read. numRead can be below size, and
    // only that many bytes are used.
    std::vector<char> text(size_t(size > 0 ? size : 0));
    const int numRead = size > 0 ? file->Read(text.data(), size) : 0;
    file->Close();
    file->Release();

    // line ends as the parser's own file loader leaves them: CR LF and a
    // lone CR become LF
    size_t len = 0;
    // Compaction happens in place: len never passes i, so a write never overwrites a byte not yet
    // read. For example, "a\r\nb" (4 bytes) becomes "a\nb" with len 3, and a lone "\r" at the end
    // becomes "\n".
    for (int i = 0; i < numRead; i++)
    {
        if ('\r' == text[size_t(i)])
        {
            text[len++] = '\n';
            if ((i + 1 < numRead) && ('\n' == text[size_t(i) + 1]))
            {
                i++;
            }
        }
        else
        {
            text[len++] = text[size_t(i)];
        }
    }
    // len, not size, is passed, so bytes left behind by the compaction are never parsed.
    if (!ParseDocument(doc, text.data(), len))
    {
        nKernelServer::Instance()->Print("'%s' is not well-formed XML: %s (line %d, column %d)\n", name.Get(),
                                         doc->ErrorDesc(), doc->ErrorRow(), doc->ErrorCol());
        return false;
    }
    return true;
}

// The text is copied into a zero-filled buffer so the parser gets a terminating NUL even when the
// input has none, such as a slice of a larger buffer.
bool nStream::ParseDocument(TiXmlDocument* doc, const char* text, size_t length)
{
    n_assert(doc);
    n_assert2(text || 0 == length, "a text of some length needs its bytes");
    // the longest character is 4 bytes: a lead byte at the very end makes
    // the parser read 3 more and then one past them
    const size_t padding = 8;
    // For example, length 5 gives a 13-byte buffer whose bytes 5 to 12 are zero, and byte 5 ends
    // the parse.
    std::vector<char> padded(length + padding, '\0');
    if (length > 0)
    {
        memcpy(padded.data(), text, length);
    }
    doc->Parse(padded.data(), nullptr, TIXML_DEFAULT_ENCODING);
    // Success is judged from the document's error state, which also holds the description, row and
    // column printed by LoadDocument.
    return !doc->Error();
}

// The whole document is printed to memory first and then written through a replacement file. The
// result and the optional reason come from OpenReplacement and CommitReplacement; reason may be
// null.
bool nStream::SaveDocument(TiXmlDocument* doc, const nString& name, nString* reason)
{
    n_assert(doc);
    TiXmlPrinter printer;
    doc->Accept(&printer);
    // a save that fails halfway leaves the old file whole
    nFile* file = nFileServer2::Instance()->NewFileObject();
    bool saved = file->OpenReplacement(name);
    if (saved)
    {
        const int size = int(printer.Size());
        file->Write(printer.CStr(), size);
        // The Write result isn't checked here; CommitReplacement decides whether the save counts
        // as done.
        saved = file->CommitReplacement();
    }
    if (!saved && reason)
    {
        *reason = file->GetReplacementError();
    }
    file->Release();
    return saved;
}

//------------------------------------------------------------------------------
//  Lifecycle
//------------------------------------------------------------------------------
bool nStream::Open(Mode m)
{
    n_assert(!this->IsOpen());
    n_assert(this->filename.IsValid());
    n_assert(0 == this->curNode);
    // Only Read, Write and ReadWrite are accepted here; String mode is reached only through
    // OpenString.
    n_assert((Read == m) || (Write == m) || (ReadWrite == m));

    const bool fileExists = nFileServer2::Instance()->FileExists(this->filename);
    // fileCreated is true only when a writing mode finds no file yet, so Close will create one.
    this->fileCreated = !fileExists && ((Write == m) || (ReadWrite == m));
    this->mode = m;
    this->xmlDoc = new TiXmlDocument(this->filename.Get());
    // Read, and ReadWrite on an existing file, load that file, and a parse failure is fatal. Write
    // always starts from an empty document, so Close replaces whatever the file held.
    if ((Read == m) || ((ReadWrite == m) && fileExists))
    {
        if (!LoadDocument(this->xmlDoc, this->filename))
        {
            n_fatal_error("nStream::Open() Failed to read file '%s'!", this->filename.Get());
        }
        this->curNode = this->xmlDoc->RootElement();
    }
    else
    {
        // A new document gets only its XML declaration. curNode stays null, so the first BeginNode
        // links the root element into the document.
        this->xmlDoc->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    }
    return true;
}

bool nStream::OpenString(const nString& str)
{
    n_assert(!this->IsOpen());
    n_assert(this->filename.IsValid());
    n_assert(0 == this->curNode);
    this->mode = String;
    this->fileCreated = false;
    this->xmlDoc = new TiXmlDocument(this->filename.Get());
    // The document is made before the empty check, so an empty string returns false with a fresh
    // document and no current node.
    if (str.IsEmpty())
    {
        return false;
    }
    if (!ParseDocument(this->xmlDoc, str.Get(), size_t(str.Length())))
    {
        return false;
    }
    // On success, navigation starts at the root element, as after Open in Read mode.
    this->curNode = this->xmlDoc->RootElement();
    return true;
}

bool nStream::Close()
{
    n_assert(this->IsOpen());
    n_assert(this->filename.IsValid());
    bool saved = true;
    // Read and String modes write nothing. Write and ReadWrite create the folder and then save. A
    // failed save is the only way the result becomes false.
    if ((Write == this->mode) || (ReadWrite == this->mode))
    {
        // the folder part keeps its assign ("user:options/"); a bare file
        // name has none and lives in the working folder
        nString folder = this->filename.UpToLastSeparator();
        // A bare file name gives an empty folder part, and MakePath is skipped.
        if (folder.IsValid())
        {
            nFileServer2::Instance()->MakePath(folder);
        }
        nString reason;
        saved = SaveDocument(this->xmlDoc, this->filename, &reason);
        if (!saved)
        {
            // the caller learns it from the result; the program goes on
            n_log_print("nStream::Close(): Failed to write file '%s' (%s)!\n", this->filename.Get(), reason.Get());
        }
    }
    // Clearing every field returns the stream to its closed state, so it can be opened again.
    delete this->xmlDoc;
    this->xmlDoc = nullptr;
    this->curNode = nullptr;
    this->mode = InvalidMode;
    return saved;
}

//------------------------------------------------------------------------------
//  Writing
//------------------------------------------------------------------------------
void nStream::BeginNode(const nString& nodeName)
{
    n_assert(this->IsOpen());
    n_assert(Read != this->mode);
    // The new element becomes a child of the current node, or a top-level node of the document
    // when there is none, and it becomes current. Each BeginNode needs a matching EndNode.
    TiXmlElement* elm = new TiXmlElement(nodeName.Get());
    if (this->curNode)
    {
        this->curNode->LinkEndChild(elm);
    }
    else
    {
        this->xmlDoc->LinkEndChild(elm);
    }
    this->curNode = elm;
}

void nStream::EndNode()
{
    n_assert(this->IsOpen());
    n_assert(Read != this->mode);
    n_assert(0 != this->curNode);
    TiXmlNode* parent = this->curNode->Parent();
    n_assert(parent);
    // For the root element the parent is the document, and ToElement on it yields null. curNode
    // then returns to null, and the next BeginNode adds another top-level element.
    this->curNode = parent->ToElement();
}

void nStream::SetString(const nString& name, const nString& value)
{
    n_assert(this->IsOpen());
    n_assert(Read != this->mode);
    n_assert(this->curNode);
    n_assert(name.IsValid());
    n_assert(value.IsValid());
    n_assert((Write == this->mode) || (ReadWrite == this->mode || (String == this->mode)));
    // Setting an existing attribute name replaces its value. String mode may write attributes too,
    // although Close never saves them.
    this->curNode->SetAttribute(name.Get(), value.Get());
}

void nStream::SetFloat(const nString& name, float value)
{
    nString str;
    // Six decimals are always written, so 1.5 is stored as "1.500000".
    str.Format("%.6f", value);
    this->SetString(name, str);
}

void nStream::SetVector4(const nString& name, const vector4& value)
{
    nString str;
    // The four parts are joined with commas and no spaces, for example
    // "1.000000,0.000000,0.000000,1.000000".
    str.Format("%.6f,%.6f,%.6f,%.6f", value.x, value.y, value.z, value.w);
    this->SetString(name, str);
}

//------------------------------------------------------------------------------
//  Navigation
//------------------------------------------------------------------------------
TiXmlElement* nStream::ParentElement(TiXmlElement* elm)
{
    TiXmlNode* parent = elm->Parent();
    // The result is null when the parent is the document itself, because a document is not an
    // element.
    return parent ? parent->ToElement() : nullptr;
}

nString nStream::GetCurrentNodeName() const
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    return nString(this->curNode->Value());
}

bool nStream::SetToFirstChild(const nString& name)
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    // An empty name matches the first child element of any name. On false, curNode is left
    // unchanged.
    TiXmlElement* child =
        name.IsEmpty() ? this->curNode->FirstChildElement() : this->curNode->FirstChildElement(name.Get());
    if (!child)
    {
        return false;
    }
    this->curNode = child;
    return true;
}

bool nStream::SetToNextChild(const nString& name)
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    TiXmlElement* next =
        name.IsEmpty() ? this->curNode->NextSiblingElement() : this->curNode->NextSiblingElement(name.Get());
    if (!next)
    {
        // When no sibling is left, the stream climbs back to the parent. A loop of SetToFirstChild
        // followed by "while (SetToNextChild())" therefore ends on the element it started from.
        this->SetToParent();
        return false;
    }
    this->curNode = next;
    return true;
}

bool nStream::SetToParent()
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    // Only an element with no parent at all gives false. From the root element the parent is the
    // document, so curNode becomes null and the result is true.
    if (!this->curNode->Parent())
    {
        return false;
    }
    this->curNode = ParentElement(this->curNode);
    return true;
}

TiXmlNode* nStream::FindNode(const nString& path)
{
    n_assert(this->IsOpen());
    n_assert(path.Length() > 0);
    TiXmlNode* node;
    // A leading '/' starts at the document; any other path starts at the current node, which must
    // be set.
    if ('/' == path[0])
    {
        node = this->xmlDoc;
    }
    else
    {
        n_assert(0 != this->curNode);
        node = this->curNode;
    }
    nArray<nString> parts;
    path.Tokenize("/", parts);
    for (int i = 0; (i < parts.Size()) && node; i++)
    {
        const nString& part = parts[i];
        // "." stays on the same node; ".." moves up, but reaching the document is fatal rather
        // than a miss.
        if (part == ".")
        {
            continue;
        }
        if (part == "..")
        {
            TiXmlNode* parent = node->Parent();
            if (!parent || (parent == this->xmlDoc))
            {
                n_fatal_error("nStream::FindNode(%s): path points above root node!", path.Get());
            }
            node = parent;
        }
        else
        {
            // The first child of any node type whose value equals the part is taken. A miss makes
            // node null and ends the loop, so the result is null.
            node = node->FirstChild(part.Get());
        }
    }
    return node;
}

bool nStream::HasNode(const nString& path)
{
    return 0 != this->FindNode(path);
}

void nStream::SetToNode(const nString& p)
{
    n_assert(p.IsValid());
    TiXmlNode* node = this->FindNode(p);
    TiXmlElement* elm = node ? node->ToElement() : nullptr;
    // Unlike HasNode, a missing path or one that ends on a non-element is fatal here.
    if (!elm)
    {
        n_fatal_error("nStream::SetToNode(%s): node to found!", p.Get());
    }
    this->curNode = elm;
}

bool nStream::SetToElement(const nString& path)
{
    n_assert(this->IsOpen());
    // A relative path with no current node, for example right after opening for writing, starts
    // from null and returns false.
    TiXmlNode* node = (path.IsValid() && '/' == path[0]) ? static_cast<TiXmlNode*>(this->xmlDoc) : this->curNode;
    nArray<nString> parts;
    path.Tokenize("/", parts);
    for (int i = 0; (i < parts.Size()) && node; i++)
    {
        const nString& part = parts[i];
        if (part == "..")
        {
            TiXmlNode* parent = node->Parent();
            // Unlike FindNode, a ".." that would reach the document gives a miss and false rather
            // than a fatal error.
            node = (parent == this->xmlDoc) ? nullptr : parent;
        }
        else if (part != ".")
        {
            // Only elements are matched, so text or comment nodes with the same value are passed
            // over.
            node = node->FirstChildElement(part.Get());
        }
    }
    TiXmlElement* elm = node ? node->ToElement() : nullptr;
    if (!elm)
    {
        return false;
    }
    // curNode changes only on success; on false it is left as it was.
    this->curNode = elm;
    return true;
}

//------------------------------------------------------------------------------
//  Reading attributes
//------------------------------------------------------------------------------
bool nStream::HasAttr(const nString& name) const
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    n_assert(name.IsValid());
    // HasAttr lets callers test for an attribute first, since the getters below are fatal when it
    // is missing.
    return 0 != this->curNode->Attribute(name.Get());
}

const char* nStream::AttrText(const nString& name) const
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    n_assert(name.IsValid());
    // Every typed getter goes through this lookup, so a missing attribute is always fatal rather
    // than a default value.
    const char* text = this->curNode->Attribute(name.Get());
    if (!text)
    {
        n_fatal_error("Stream: attribute '%s' doesn't exist on node '%s'!", name.Get(), this->curNode->Value());
    }
    return text;
}

nString nStream::GetString(const nString& name) const
{
    return nString(this->AttrText(name));
}

bool nStream::GetBool(const nString& name) const
{
    const nString text(this->AttrText(name));
    // Only an exact "1" or "true" counts as true; "TRUE", "yes" or "2" give false.
    return (text == "1") || (text == "true");
}

int nStream::GetInt(const nString& name) const
{
    // The text is converted by nString, so its parsing rules decide what a malformed value yields.
    return nString(this->AttrText(name)).AsInt();
}

float nStream::GetFloat(const nString& name) const
{
    return nString(this->AttrText(name)).AsFloat();
}

vector3 nStream::GetVector3(const nString& name) const
{
    return nString(this->AttrText(name)).AsVector3();
}

vector4 nStream::GetVector4(const nString& name) const
{
    return nString(this->AttrText(name)).AsVector4();
}

nArray<nString> nStream::GetAttrs() const
{
    n_assert(this->IsOpen());
    n_assert(this->curNode);
    nArray<nString> attrs;
    // The names are returned in the order the attributes appear in the element.
    for (const TiXmlAttribute* attr = this->curNode->FirstAttribute(); attr; attr = attr->Next())
    {
        attrs.Append(nString(attr->Name()));
    }
    return attrs;
}
