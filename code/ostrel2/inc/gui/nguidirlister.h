#ifndef N_GUIDIRLISTER_H
#define N_GUIDIRLISTER_H
//------------------------------------------------------------------------------
//  nGuiDirLister: a text view that lists the entries of one folder of the
//  engine's file system (assigns allowed), one entry per line, in the order
//  the directory object gives them, filtered by a case-sensitive wildcard
//  pattern. Version-control folders ("CVS", ".svn", ".git") never show.
//
//  The list is read when the lister is shown, and again in the next frame
//  after a setter changed what it shows. A folder that does not exist
//  lists nothing; one that exists but cannot be read lists nothing and
//  says so in the log.
//------------------------------------------------------------------------------
#include "gui/nguitextview.h"

class nGuiDirLister : public nGuiTextView
{
public:
    nGuiDirLister();

    void OnShow() override;
    void OnFrame() override;

    void SetDirectory(const char* dir);
    const char* GetDirectory() const { return this->directory.Get(); }
    void SetPattern(const char* p);
    const char* GetPattern() const { return this->pattern.Get(); }
    void SetIgnoreSubDirs(bool b);
    bool GetIgnoreSubDirs() const { return this->ignoreSubDirs; }
    void SetIgnoreFiles(bool b);
    bool GetIgnoreFiles() const { return this->ignoreFiles; }
    /// names without their extension
    void SetStripExtension(bool b);
    bool GetStripExtension() const { return this->stripExtension; }
    /// reads the folder into the lines now
    void ReadDirectory();
    /// the selected line, or null when the selection is no line
    const char* GetSelection() const;

    /// the text after the last '/', '\\' or ':'
    static const char* NamePart(const char* path);
    /// a name the lister leaves out whatever the pattern: "." and "..",
    /// and the folders of version control
    static bool IsHiddenName(const char* name);

protected:
    ~nGuiDirLister() override;

    nString directory;
    nString pattern;
    bool stripExtension;
    bool ignoreSubDirs;
    bool ignoreFiles;
    bool dirty;
};

#endif
