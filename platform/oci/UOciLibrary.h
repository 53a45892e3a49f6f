#pragma once
// Finds and loads the Oracle client library at run time. A library, once loaded, stays for
// the life of the process: the Oracle client does not support being unloaded.

#include "platform/oci/UOciApi.h"

#include <QString>
#include <QStringList>

class TOciLibrary
{
public:
    // Names a library file that replaces the search (the tests point it at the double).
    static QString OverrideVariable() { return QStringLiteral("QUILLMERE_OCI_LIBRARY"); }

    // The library of the current environment; raises EDatabaseError naming what was looked
    // for and where when none loads, or which entry points a loaded one lacks.
    static const TOciLibrary &Load();

    // What Load tries, in order: the override alone when it is set, else the file names
    // under ORACLE_HOME, then the bare names for the system's library search.
    static QStringList Candidates();

    const TOciFunctions &Functions() const { return m_functions; }
    // The file the library was loaded from, as far as the system tells.
    const QString &FileName() const { return m_fileName; }

    TOciLibrary(const TOciLibrary &) = delete;
    TOciLibrary &operator=(const TOciLibrary &) = delete;

private:
    TOciLibrary() = default;

    TOciFunctions m_functions;
    QString m_fileName;
};
