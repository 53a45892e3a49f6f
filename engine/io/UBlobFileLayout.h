#pragma once
// Where the database reader writes large objects when each goes into a file of its own,
// the file's path passed on instead of the value. The large-object option model that keeps
// these settings in a session file derives from it; the reader needs only this much.

#include <QString>

class TBlobFileLayout
{
public:
    // FolderRoot/<group>/<row>, both numbers eight digits wide at least; the group is the
    // row number divided by FolderFileCount (taken as 1 when below 1).
    QString GetFilePath(int rowNumber) const;
    // Makes the root (one level) and the row's group folder when missing; a failure shows
    // up when the value's file is written.
    void EnsureFolder(int rowNumber) const;

    bool ToSeparateFile = false;
    QString FolderRoot;
    int FolderFileCount = 1000;

private:
    QString GroupFolder(int rowNumber) const;
};
