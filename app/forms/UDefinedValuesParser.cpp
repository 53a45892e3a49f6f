/*
 * Reads and rewrites the script through the pointer given at construction. ParseDefines collects
 * name=value tokens from DEFINE text into a case-sensitive list, and SubstituteDefines then
 * replaces the references, so ParseDefines must run first or nothing is replaced. AskValue is a
 * separate prompt that touches neither.
 */
#include "app/forms/UDefinedValuesParser.h"

#include "foundation/UParameterUtil.h"

#include <QInputDialog>

TDefinedValuesParser::TDefinedValuesParser(QString *scriptSql)
    : m_scriptSql(scriptSql), m_defineExpression(QStringLiteral("DEFINE.*")),
      m_valueExpression(QStringLiteral("&&([\\d|\\w]+)"))
{
    m_definedValues.CaseSensitive = true;
}

void TDefinedValuesParser::ParseDefines()
{
    m_definedValues.Clear();
    // Splitting on any of the three line ends keeps the ".*" match from running past its own line.
    const QStringList lines = m_scriptSql->split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines) {
        QRegularExpressionMatchIterator matches = m_defineExpression.globalMatch(line);
        while (matches.hasNext()) {
            QString define = matches.next().captured(0);
            // Closing the blanks around "=" keeps "a = 1" as the single token "a=1". Tokens
            // without "=", such as the word DEFINE itself, are skipped.
            define.replace(QStringLiteral(" ="), QStringLiteral("="));
            define.replace(QStringLiteral("= "), QStringLiteral("="));
            const int count = UParameterUtil::ParamCount(define);
            for (int i = 1; i <= count; ++i) {
                const QString token = UParameterUtil::ParamStr(define, i);
                if (token.contains(QLatin1Char('=')))
                    m_definedValues.Add(token);
            }
        }
    }
}

void TDefinedValuesParser::SubstituteDefines()
{
    if (m_definedValues.IsEmpty())
        return;
    // One pass over the text: each match is a whole name, so a defined "a" never touches
    // "&&ab", and a value that holds "&&" is not read again.
    const QString &text = *m_scriptSql;
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = m_valueExpression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const int index = m_definedValues.IndexOfName(match.captured(1));
        if (index < 0)
            continue;
        // For example, with a=5, "x &&a y" copies "x ", appends "5", and moves copied past "&&a";
        // the tail " y" is added after the loop.
        result += QStringView(text).mid(copied, match.capturedStart(0) - copied);
        result += m_definedValues.ValueFromIndex(index);
        copied = match.capturedEnd(0);
    }
    // A match cannot end at position 0, so copied is 0 only when no defined name matched, and then
    // the script is left untouched.
    if (copied == 0)
        return;
    result += QStringView(text).mid(copied);
    *m_scriptSql = result;
}

QString TDefinedValuesParser::AskValue(const QString &name, QWidget *parent)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SetValueDlg"));
    dialog.setWindowTitle(QStringLiteral("Set Value"));
    dialog.setLabelText(QStringLiteral("Enter value for \"") + name + QStringLiteral("\""));
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancel and an accepted empty field both give empty text.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}
