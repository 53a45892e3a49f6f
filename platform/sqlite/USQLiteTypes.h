#pragma once
// Field types of SQLite columns, read from the declared column type (SQLite itself keeps
// only an affinity). The declared type is upper-cased, its "(n)" or "(p,s)" taken as size
// or precision and scale, and the rest matched in this order:
//   TIMESTAMP or DATETIME with ZONE, TZ or OFFSET  ftTimeStampOffset  text "yyyy-mm-dd hh:nn:ss.fffffffff +hh:mm"
//   TIMESTAMP                                      ftTimeStamp        text "yyyy-mm-dd hh:nn:ss.fffffffff"
//   DATETIME                                       ftDateTime         text "yyyy-mm-dd hh:nn:ss[.zzz]"
//   DATE...                                        ftDate             text "yyyy-mm-dd"
//   TIME...                                        ftTime             text "hh:nn:ss[.zzz]"
//   BOOL...                                        ftBoolean          integer 0/1
//   DECIMAL, NUMERIC, NUMBER                       ftFMTBcd           exact decimal text
//   INTEGER, BIGINT, INT8, ...BIG...               ftLargeint
//   SMALLINT, TINYINT, INT2                        ftSmallint
//   other ...INT...                                ftInteger
//   NCLOB                                          ftWideMemo
//   CLOB, LONGTEXT, MEDIUMTEXT                     ftMemo
//   NCHAR, NVARCHAR..., NTEXT, NATIONAL ...        ftWideString
//   ...CHAR..., ...TEXT..., STRING                 ftString
//   BLOB...                                        ftBlob
//   BINARY, VARBINARY, RAW, BYTEA                  ftVarBytes
//   REAL, FLOAT, DOUBLE                            ftFloat
//   no declared type (expressions)                 from the first row's storage class
//   anything else                                  ftString
// A decimal declared DECIMAL/NUMERIC/NUMBER has SQLite's NUMERIC affinity, which turns
// decimal text into a REAL and keeps only about 15 digits. A column that must keep every
// digit is declared with TEXT in its type, as in DECIMAL TEXT(38,10): SQLite then keeps
// the text, and the type above is still ftFMTBcd.
// Values in another storage class than the type expects are read as what they are (a
// text that is no date stays a string, an integer in a float column a float), so nothing
// a file holds is lost or refused.

#include "platform/dac/UDacTypes.h"

namespace USQLiteTypes {
// How a column's cells are read.
enum TReadKind
{
    rkNatural, // as the storage class says
    rkInteger,
    rkFloat,
    rkDecimal,
    rkBoolean,
    rkDate,
    rkTime,
    rkDateTime,
    rkTimeStamp,
    rkTimeStampOffset,
    rkString,
    rkBytes
};

// DataType, Size, Precision, Scale and NativeType (the declared type without its
// parenthesis, upper case) of a declared type; ftUnknown for an empty one.
TDacColumnInfo ColumnInfo(const QString &name, const QString &declaredType);
TReadKind ReadKindOf(TFieldType type);
// The type of an expression column from one cell's storage class (SQLITE_INTEGER, ...).
TFieldType FieldTypeOfStorage(int storageClass);
} // namespace USQLiteTypes
