#pragma once
// Field types of the data-access layer: the dataset's field types in the platform's order and
// the description of a result column.

#include <QString>

// Dataset field types, in the platform's order (the numbering is not stored anywhere).
enum TFieldType
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle
};

// "ftString", "ftOraClob", ...: for messages and logs.
QString FieldTypeName(TFieldType type);

// The description of one result column.
struct TDacColumnInfo
{
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;      // characters or bytes, 0 when unknown
    int Precision = 0; // numbers: total digits, 0 when unknown
    int Scale = 0;
    bool Nullable = true;
    QString NativeType; // the database's own type name, upper case ("VARCHAR2", "NUMBER")
};
