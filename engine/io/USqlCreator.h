#pragma once
// The statements that write rows into a target table (insert, update, upsert, and the
// truncate and delete of load type replace) and the SQL literal of one value of one column.
// Dialect differences come from the target kind's TDBHelper, date masks from the
// structure's date parser, number forms from a TNumberFormatParser. The statements are
// templates (USqlTemplate) with a slot for each column's value text.

#include "engine/io/UDataReader.h"
#include "engine/io/USqlTemplate.h"
#include "foundation/UNumberFormatParser.h"
#include "foundation/UObject.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacTypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TDBHelper;
class TDateFormatParser;
class TTableStruct;

class TSqlCreator : public TObject
{
    QM_OBJECT(USqlCreator, TSqlCreator)
public:
    enum TColumnKind
    {
        ckOther,
        ckDate,
        ckNumeric,
        ckLob
    };

    TSqlCreator();
    ~TSqlCreator() override;

    // Makes the dialect of the structure's kind; raises the class registry's error for a
    // kind without one.
    void SetTableStruct(TTableStruct *tableStruct);
    TTableStruct *TableStruct() const { return m_tableStruct; }
    TDBHelper *DBHelper() const { return m_dbHelper.get(); }

    // Columns of a numeric dictionary type count as numeric when the structure has no types.
    void SetNumericFields(const QHash<QString, TFieldType> &types);
    void ReadSourceSample(const TSampleRows &rows);

    // Parameter names, column kinds, number formats and value expressions; once per item.
    void Prepare();
    // Prepare, then the statement of the load type: update, upsert or insert. Raises when an
    // update or upsert has no key among the columns.
    QString GetWriteSql();
    TSqlTemplate GetWriteTemplate();
    QString GetInsertSql() const { return InsertTemplate().Render(); }
    QString GetUpdateSql() const { return UpdateTemplate().Render(); }
    QString GetUpsertSql() const { return UpsertTemplate().Render(); }
    TSqlTemplate InsertTemplate() const;
    TSqlTemplate UpdateTemplate() const;
    TSqlTemplate UpsertTemplate() const;
    // Prepare, then an insert whose values are ":" + each column name, for array binding.
    QString GetInsertParamSql();
    QString GetTruncateSql() const;
    QString GetDeleteSql() const;
    QString GetTableName() const;

    // The value text of column index for a row statement: the column's value expression
    // with the literal of value in place of its parameter, or the literal alone where the
    // literal stands for the whole expression (null and current dates).
    virtual QString SetParamValue(int index, const QString &value);
    // The value text of column index for a NULL.
    QString NullParamValue(int index) const;

    // The first value of a column fixes its number format until the next Prepare.
    QString ParseNumber(int index, const QString &text, const QString &target);
    // True once the column's first value fixed the normal format, under which a plain number
    // ("-12.5", "1e-05") comes out of ParseNumber for a neutral target as it went in.
    bool HasNormalNumberFormat(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < NumberFormats.size() &&
               NumberFormats[static_cast<std::size_t>(index)] == nfNormal;
    }
    // An empty mask is detected from the text and kept as the column's mask.
    QDateTime ParseDate(int index, const QString &text);

    QString GetParamName(int index) const;
    TFieldType GetFieldType(int index) const;
    QString GetColumnDBType(int index) const;
    TColumnKind ColumnKind(int index) const { return m_columns.at(index).Kind; }
    QString GetDBKind() const;
    QString GetSchemaName() const;
    QString GetTargetTableName() const;
    const TStringList &GetFieldNames() const;
    QString GetLoadType() const;
    QString GetUpdateKey() const;
    TDateFormatParser *GetDateParser() const;

    bool IsNullMarker(const QString &name, const QString &value) const;
    // The same by column index, from what Prepare took from the structure.
    bool IsNullMarker(int index, const QString &value) const;
    // True when the column has a NULLIF text (any of its values may stand for NULL).
    bool HasNullMarker(int index) const { return Column(index).HasNullMarker; }
    static bool IsNullOrZeroDate(const QString &text);
    // A date cell that is written as null. Rows from a database are real values: only empty
    // and placeholder texts ("-", "--", "null", "N/A") are null there, while the zero dates
    // of file exports count only for other sources.
    bool IsNullDate(const QString &text) const;
    // "null" and "(null)" stand for null only in rows that do not come from a database.
    bool IsNullText(const QString &text) const;
    bool IsNullText(QByteArrayView utf8) const;
    bool HasColumnType(const QString &typeText) const;
    bool HasLobColumns() const { return !LobColumns->IsEmpty(); }
    QString FormatDateValue(const QString &name, const QString &value);
    // The same with the mask Prepare took for the column.
    QString FormatDateValue(int index, const QString &value);
    // FormatDateValue(index, ...) gives every value back as it is, under the column's mask of now.
    bool KeepsDateValues(int index) const { return Column(index).DateValuesKept; }
    // The column's statement converts no date text of its own (no mask was chosen) while the
    // dialect converts texts by function: a text would reach the column through the session's
    // NLS formats, so the writer binds its values as dates and timestamps instead.
    bool BindsDateValues(int index) const { return Column(index).DateBoundAsValue; }
    // A typed date value of the column (not its text) may be bound as the value: the column
    // binds its dates as values and the mask gives back every fixed date text as it is.
    bool BindsTypedDates(int index) const
    {
        const TColumn &column = Column(index);
        return column.DateBoundAsValue && column.FixedDateTextsKept;
    }
    void ClearDateFormats();

    // "(12.5)" is -12.5; another text holding "(" is the part between "(" and ")" (wrappers
    // such as NumberInt(5)). The text is trimmed first.
    static QString UnwrapNumberText(const QString &text);

    // Rows come from a database source; set by whoever pairs the reader with this writer.
    bool SourceIsDatabase = true;

    bool HasBlobColumns = false;
    std::unique_ptr<TStringList> ParamNames;
    std::unique_ptr<TStringList> DateColumns;
    std::unique_ptr<TStringList> NumericColumns;
    std::unique_ptr<TStringList> LobColumns;
    std::unique_ptr<TStringList> ValuePlaceholders;
    std::unique_ptr<TNumberFormatParser> NumberParser;
    std::vector<TNumberFormat> NumberFormats;
    std::unique_ptr<TStringList> NumericOverride;

private:
    struct TColumn
    {
        TColumnKind Kind = ckOther;
        TFieldType FieldType = ftUnknown;
        QString DateMask;
        // The parser gives every value of DateMask back as it is: FormatDateValue skips it.
        bool DateValuesKept = false;
        // The parser gives every fixed date text back as it is under DateMask.
        bool FixedDateTextsKept = false;
        bool DateBoundAsValue = false;
        bool HasNullMarker = false;
        QString NullMarker; // upper case
        // The value expression and where its parameter stands in it (-1: nowhere).
        QString Expression;
        qsizetype ParamAt = -1;
        qsizetype ParamLength = 0;
    };

    void CheckTableStruct() const;
    // Inline: the writer asks a column's settings for every cell it binds.
    const TColumn &Column(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_columns.size())
            RaiseColumnIndex(index);
        return m_columns[static_cast<std::size_t>(index)];
    }
    [[noreturn]] static void RaiseColumnIndex(int index);
    void SetDateMask(TColumn &column, const QString &mask) const;
    void BuildExpression(int index, TColumn &column) const;
    QString DateExpression(int index, const QString &paramName, qsizetype &paramAt) const;
    // The column's expression with literal in place of its parameter.
    QString WithLiteral(const TColumn &column, const QString &literal) const;
    // The key column's own name; raises when no key is set or no column has that name.
    QString ResolveUpdateKey() const;
    std::vector<QString> Placeholders() const;
    QString NumberLiteral(int index, const QString &value);

    TTableStruct *m_tableStruct = nullptr; // not owned
    std::unique_ptr<TDBHelper> m_dbHelper;
    std::vector<TColumn> m_columns;
};
