/*
 * Makes a log line about a script without writing out its text. SplitStatements gives the
 * statement count, and only the first statement's leading plain words are kept, three at most. For
 * example, "GRANT CONNECT TO u" gives "1 statement(s), beginning "GRANT ..."", and "select * from
 * t" stops at "*".
 */
#include "database/USqlLogText.h"

#include "platform/dac/UDacSqlText.h"

#include <QRegularExpression>
#include <QStringList>

QString USqlLogText::Summary(const QString &script)
{
    const QStringList statements = UDacSqlText::SplitStatements(script);
    QStringList words;
    if (!statements.isEmpty()) {
        // Only leading plain words: a name or a value written after them may be a password.
        static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z_]+$"));
        static const QStringList secretsFollow = {QStringLiteral("IDENTIFIED"), QStringLiteral("PASSWORD"),
                                                  QStringLiteral("BY"), QStringLiteral("CONNECT")};
        // simplified() folds tabs and line breaks into single spaces, so splitting on a space
        // separates every word.
        const QStringList all = statements.first().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : all) {
            // When the split finds no statement, no word is taken and the count is 0.
            if (words.size() == 3 || !plainWord.match(word).hasMatch() ||
                secretsFollow.contains(word, Qt::CaseInsensitive))
                break;
            words << word;
        }
    }
    return QStringLiteral("%1 statement(s), beginning \"%2 ...\"")
        .arg(statements.size())
        .arg(words.join(QLatin1Char(' ')));
}
