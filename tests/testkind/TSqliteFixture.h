#pragma once
// The test kind's SQLite file in a temporary folder, opened as tests/support/TSqliteFile.h
// opens one, with the kind's classes registered and every statement the connection runs
// recorded.

#include "platform/dac/UDacConnection.h"

#include <QTemporaryDir>
#include <vector>

class TSqliteFixture
{
public:
    // Opens (creating) the file; raises the layer's error when it cannot.
    void Open(const QString &fileName = QStringLiteral("test.db"));
    QString FilePath(const QString &fileName) const { return m_folder.filePath(fileName); }

    TDacConnection Connection;
    // The executed statements with their bound values, oldest first.
    std::vector<TDacTraceEvent> Statements;

private:
    QTemporaryDir m_folder;
};
