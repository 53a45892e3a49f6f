#pragma once
// What a rule test starts from and how it holds each answer: the double that
// QUILLMERE_OCI_LIBRARY names, one database of it made by the statements the test's rows
// read, and every answer held against Oracle's with the place in Oracle's reference that
// states it, shown beside both when they differ.

#include "tests/doubles/oci/OciDoubleSupport.h"

#include <QTest>
#include <initializer_list>

namespace OciRules {

// In initTestCase: fails it when no double is named; otherwise the database open, the
// statements run in order.
inline void OpenDatabase(std::unique_ptr<IDacDriverConnection> &connection, const QString &name,
                         std::initializer_list<const char *> statements = {})
{
    QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
             "QUILLMERE_OCI_LIBRARY must name the test double");
    connection = OciTest::Open(name);
    for (const char *sql : statements)
        OciTest::Exec(*connection, QString::fromLatin1(sql));
}

// A query's rows, or a statement's outcome.
inline QStringList Answer(IDacDriverConnection &connection, const QString &sql)
{
    return sql.startsWith(QLatin1String("SELECT")) ? OciTest::RowTexts(connection, sql)
                                                   : QStringList{OciTest::Outcome(connection, sql)};
}

// The answer to what was asked against Oracle's.
inline void CompareAnswer(const QString &asked, const QString &answer, const QString &expected,
                          const QString &reference)
{
    QVERIFY2(
        answer == expected,
        qPrintable(
            QStringLiteral("%1\n   got: %2\n  want: %3\n  per: %4").arg(asked, answer, expected, reference)));
}

// The same for answers of several parts, shown joined by the separator.
inline void CompareAnswer(const QString &asked, const QStringList &answer, const QStringList &expected,
                          const QString &reference, const QString &separator = QStringLiteral("/"))
{
    QVERIFY2(answer == expected,
             qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3\n  per: %4")
                            .arg(asked, answer.join(separator), expected.join(separator), reference)));
}

} // namespace OciRules
