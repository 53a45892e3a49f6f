/*
 * Maps a query's field types to column types of the destination kind in two passes. First, the
 * type map, switched to that kind, turns each field type into a column type. Then that kind's DB
 * helper adjusts the whole list. The list before and the list after the mapping both go to the
 * debug log.
 */
#include "database/UTableCreateHelper.h"

#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

void TTableCreateHelper::MapFieldTypes(const TStringList &fieldTypes, const QString &destKindName)
{
    m_typeMap.SetDBType(destKindName);
    TLog::Global()->Debug(QStringLiteral("Source DB Type: Query"));
    TLog::Global()->Debug(fieldTypes.Text());
    m_fieldList.Clear();
    for (int i = 0; i < fieldTypes.Count(); ++i)
        m_fieldList.SetValues(fieldTypes.Names(i), m_typeMap.GetColumnType(fieldTypes.ValueFromIndex(i)));
    AdjustForDestKind(destKindName);
    TLog::Global()->Debug(QStringLiteral("Dest DB Type: ") + destKindName);
    TLog::Global()->Debug(m_fieldList.Text());
}

void TTableCreateHelper::AdjustForDestKind(const QString &destKindName)
{
    // A fresh helper for the kind is made on each call and freed when the method returns.
    const std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(destKindName);
    helper->AdjustFieldTypes(m_fieldList);
}
