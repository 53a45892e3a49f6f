#include "engine/oracle/UOracleWriter.h"

#include "engine/io/USqlCreator.h"
#include "foundation/UException.h"

#include <algorithm>

namespace {

// What a column holds, as far as Oracle's conversions between the large objects go.
enum class TValueClass
{
    Other,
    Text,       // CHAR, VARCHAR2, NCHAR, NVARCHAR2
    Bytes,      // RAW
    BinaryLob,  // BLOB, LONG RAW
    CharacterLob // CLOB, NCLOB
};

TValueClass ClassOf(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
        return TValueClass::Text;
    case ftBytes:
    case ftVarBytes:
        return TValueClass::Bytes;
    case ftBlob:
    case ftOraBlob:
        return TValueClass::BinaryLob;
    case ftOraClob:
    case ftWideMemo:
        return TValueClass::CharacterLob;
    default:
        return TValueClass::Other;
    }
}

// Oracle's implicit conversions between these: none from a BLOB into text, none between a
// character large object and a RAW or BLOB in either direction.
bool Converts(TValueClass source, TValueClass target)
{
    if (source == TValueClass::BinaryLob)
        return target != TValueClass::Text && target != TValueClass::CharacterLob;
    if (source == TValueClass::CharacterLob)
        return target != TValueClass::Bytes && target != TValueClass::BinaryLob;
    if (source == TValueClass::Bytes)
        return target != TValueClass::CharacterLob;
    return true;
}

} // namespace

void TOracleWriter::InitWriteMode()
{
    m_writeMode = QStringLiteral("one_by_one");
}

void TOracleWriter::CheckColumns()
{
    if (SqlCreator->HasColumnType(QStringLiteral("BFILE"))) {
        SkipWork = true;
        throw Exception(QStringLiteral("BFILE is not supported now."));
    }
}

void TOracleWriter::CheckSourceColumns(const TDataReader &reader) const
{
    if (m_tableStruct == nullptr)
        return;
    const int count = std::min(reader.FieldCount(), FieldNames().Count());
    for (int i = 0; i < count; ++i) {
        const TColumnType source = reader.ColumnType(i);
        const TFieldType target = SqlCreator->GetFieldType(i);
        if (Converts(ClassOf(source.FieldType), ClassOf(target)))
            continue;
        const QString targetType = SqlCreator->GetColumnDBType(i);
        throw Exception(QStringLiteral("The source column %1 (%2) can not be copied into the column %3 (%4) of %5: "
                                       "Oracle converts no %2 into %4 (ORA-00932: inconsistent datatypes). Map "
                                       "the column to a column of a type that takes its values, or leave it out.")
                            .arg(reader.FieldName(i), source.Name, FieldNames()[i],
                                 targetType.isEmpty() ? QStringLiteral("unknown type") : targetType,
                                 SqlCreator->GetTableName()));
    }
}
