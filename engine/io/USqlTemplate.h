#pragma once
// The write statements of a target table as templates: fixed texts and one slot wherever a
// column's value expression stands, for an insert, an update by key and the dialect's upsert.
// A row's statement is written from the template in one pass with each column's value text,
// so a value can never be taken for another column's placeholder or be rewritten by a later
// column's replacement.

#include <QString>
#include <vector>

class TDBHelper;
class TStringList;

class TSqlTemplate final
{
public:
    // placeholders[i] is written for a column whose value text is empty.
    explicit TSqlTemplate(std::vector<QString> placeholders = {}) : m_placeholders(std::move(placeholders)) {}

    void AddText(const QString &text);
    void AddSlot(int column);
    // values[i] is the value text of column i; missing or empty entries write the
    // placeholder expression.
    QString Render(const std::vector<QString> &values = {}) const;

    // A bind parameter as the statements write it: ":" + name.
    static QString Param(const QString &name);
    // The statements of the table tableName names (qualified, as the dialect writes it) and
    // its columns' names, each slot written as its placeholder unless a value is given.
    static TSqlTemplate Insert(const TDBHelper &dialect, const QString &tableName, const TStringList &names,
                               std::vector<QString> placeholders);
    // key is the key column's own name, found among names.
    static TSqlTemplate Update(const TDBHelper &dialect, const QString &tableName, const QString &key,
                               const TStringList &names, std::vector<QString> placeholders);
    // The dialect's upsert of schemaName.table; raises when a name holds a character that
    // cannot stand in a statement.
    static TSqlTemplate Upsert(const TDBHelper &dialect, const QString &schemaName, const QString &table,
                               const QString &tableName, const QString &key, const TStringList &names,
                               std::vector<QString> placeholders);
    // An insert whose values are Param of each column name, for array binding.
    static QString InsertWithParams(const TDBHelper &dialect, const QString &tableName,
                                    const TStringList &names);

private:
    struct TPiece
    {
        QString Text;
        int Column = -1; // -1: fixed text
    };
    std::vector<QString> m_placeholders;
    std::vector<TPiece> m_pieces;
};
