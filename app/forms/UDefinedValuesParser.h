#pragma once
// Substitution variables of the SQL window: "DEFINE name=value" lines (the word in capitals)
// define names, and "&&name" in the script takes the value. Names are compared with case,
// and only whole names are replaced ("&&ab" is not "&&a" followed by "b").

#include "foundation/UStringList.h"

#include <QRegularExpression>
#include <QString>

class QWidget;

class TDefinedValuesParser
{
public:
    // The script's text is read and rewritten in place; not owned.
    explicit TDefinedValuesParser(QString *scriptSql);

    // Every "DEFINE ..." up to the end of its line, wherever it stands in the line, defines the
    // name=value tokens after the word; a value with blanks is written in double quotes.
    void ParseDefines();
    // Replaces every "&&name" whose whole name is defined; other names stay. The DEFINE lines
    // stay in the script.
    void SubstituteDefines();
    // Asks the user (caption "Set Value"); Cancel gives the empty text.
    static QString AskValue(const QString &name, QWidget *parent = nullptr);

    const TStringList &DefinedValues() const { return m_definedValues; }

private:
    QString *m_scriptSql;
    TStringList m_definedValues;
    QRegularExpression m_defineExpression;
    QRegularExpression m_valueExpression;
};
