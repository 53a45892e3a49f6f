#pragma once
// A source table's definition rewritten for a destination kind: column types through the
// field-type map, default values, numeric special cases, and keys and indexes on
// large-object columns, which most kinds cannot index.

#include "database/UDBFieldTypeMap.h"
#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TDBDictionary;
class TTableInfo;

class TTableInfoMapper final : public TObject
{
    QM_OBJECT(UTableInfoMapper, TTableInfoMapper)
public:
    // Reads the source definition from the dictionary of the process-wide source database.
    std::unique_ptr<TTableInfo> Map(const QString &sourceKindName, const QString &sourceSchema,
                                    const QString &sourceTable, const QString &destKindName,
                                    const QString &destSchema, const QString &destTable);
    // Reads the source definition from the given dictionary; its failures reach the caller.
    std::unique_ptr<TTableInfo> Map(TDBDictionary &sourceDictionary, const QString &sourceKindName,
                                    const QString &sourceSchema, const QString &sourceTable,
                                    const QString &destKindName, const QString &destSchema,
                                    const QString &destTable);

    // The plain value of a default expression of another kind: ('abc') and N'abc' give
    // abc, a sequence call gives the empty text.
    static QString SimplifyDefaultValue(const QString &value);

    // The database the new table is made in; without one, the process-wide target database.
    void SetTargetDictionary(const TDBDictionary *dictionary) { m_targetDictionary = dictionary; }

    // The sequence a default expression draws from ("SCOTT"."H4_SQ" of
    // "SCOTT"."H4_SQ"."NEXTVAL"); empty when it names none.
    static QString SequenceOfDefault(const QString &value);

private:
    bool KindsDiffer() const { return m_sourceKind != m_destKind; }
    void ConvertDefaultValuesBySourceDBType(TTableInfo &info) const;
    void MapFieldTypes(TTableInfo &info);
    void AdjustNumericTypes(TTableInfo &info) const;
    void ConvertDefaultValuesByDestDBType(TTableInfo &info) const;
    void RemoveLobKeys(TTableInfo &info) const;
    void RemoveForeignSequenceDefaults(TTableInfo &info, const TDBDictionary &sourceDictionary,
                                       const QString &sourceSchema, const QString &sourceTable) const;
    bool IsUnindexableLob(const QString &type) const;

    QString m_sourceKindName;
    QString m_destKindName;
    QString m_sourceKind;
    QString m_destKind;
    TDBFieldTypeMap m_typeMap;
    const TDBDictionary *m_targetDictionary = nullptr;
};
