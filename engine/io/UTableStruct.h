#pragma once
// One side of a copy as the engine sees it: column names in column order (a name's position
// is its column index everywhere in the engine), data-access and database types, date
// masks, null texts, the target table, the load type and the update key.

#include "engine/io/UDataReader.h"
#include "foundation/UObject.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacTypes.h"

#include <QHash>
#include <QString>
#include <memory>

class TDateFormatParser;

class TTableStruct : public TObject
{
    QM_OBJECT(UTableStruct, TTableStruct)
public:
    TTableStruct();
    ~TTableStruct() override;

    // Empties the names, types, masks and target; LoadType becomes "Replace". The kind and
    // its parser stay.
    virtual void Clear();
    // A new kind brings the date parser of that kind (the plain parser for no kind).
    void SetDBKind(const QString &kind);
    const QString &DBKind() const { return m_dbKind; }
    TDateFormatParser *DateParser() const;

    void SetSourceFieldNames(const TStringList &names);
    // name=type name ("ftString") for every entry of FieldNames.
    std::unique_ptr<TStringList> GetFieldTypeList() const;
    // ftUnknown for a name without a type.
    TFieldType FieldType(const QString &name) const;
    bool IsDateTimeField(const QString &name) const;
    // Some column's mask is "auto detect".
    bool HasAutoDetectFormat() const;

    // Rows hold values in source column order. Each raises when a column lies beyond the
    // sample's width and leaves the later columns as they were.
    // Detects the masks of the "auto detect" columns, in the database's syntax.
    void ReadSourceSample(const TSampleRows &rows);
    // Date masks and numeric columns of a file target.
    void ReadSourceSampleForToFile(const TSampleRows &rows);
    // Guesses every column's type: memo, timestamp, date-time, integer, float or string.
    void ReadSourceSampleForFieldTypes(const TSampleRows &rows);

    static bool IsAutoDetect(const QString &mask);

    std::unique_ptr<TStringList> DateFormats;  // name=mask
    std::unique_ptr<TStringList> NullIfValues; // name=text written as null
    std::unique_ptr<TStringList> NumericFields;
    std::unique_ptr<TStringList> AllFieldNames;
    std::unique_ptr<TStringList> FieldDBTypes; // name=database column type
    QHash<QString, TFieldType> FieldTypes;
    std::unique_ptr<TStringList> FieldNames;
    QString SchemaName;
    QString TableName;
    // "Replace", "update", "upsert", anything else appends; compared without case.
    QString LoadType = QStringLiteral("Replace");
    QString UpdateKey;

private:
    // Raises "TTableStruct.<operation>, FieldName: ..." when the column lies beyond the sample.
    static void CheckColumn(const QString &operation, const QString &name, int index, int width);
    // A detected canonical mask that makes a date column.
    static bool IsDateMask(const QString &mask);

    QString m_dbKind;
    // The plain parser is made, and a kind's parser initialised, when first asked for: most
    // structures are given a kind at once, and many never parse a date.
    mutable std::unique_ptr<TDateFormatParser> m_dateParser;
};
