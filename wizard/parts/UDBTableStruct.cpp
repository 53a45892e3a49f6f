#include "wizard/parts/UDBTableStruct.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/UTableInfo.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacReadEpoch.h"
#include "platform/dac/UDacScript.h"

void TDBTableStruct::SetDBObject(TDBObjectFactory *dbObject)
{
    m_dbObject = dbObject;
    if (dbObject != nullptr)
        SetDBKind(dbObject->GetName());
}

TDBObjectFactory &TDBTableStruct::RequiredDBObject() const
{
    if (m_dbObject == nullptr)
        throw Exception(QStringLiteral("TDBTableStruct: no database object is set for ") + SchemaName +
                        QLatin1Char('.') + TableName);
    return *m_dbObject;
}

void TDBTableStruct::FillStruct()
{
    TDBDictionary &dictionary = *RequiredDBObject().GetDBDictionary();
    TLogger *log = TLog::Global();
    log->Info(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + DBKind());
    FieldDBTypes->Assign(dictionary.GetDBFieldTypes(SchemaName, TableName));
    log->Info(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + SchemaName + QLatin1Char('.') +
              TableName);
    const std::unique_ptr<TTableInfo> kinds = dictionary.GetColumnKinds(SchemaName, TableName);
    m_columnKinds.Clear();
    for (int i = 0; i < kinds->IdentityFields.Count(); ++i)
        m_columnKinds.Add(kinds->IdentityFields[i]);
    for (int i = 0; i < kinds->VirtualFields.Count(); ++i)
        m_columnKinds.SetValues(kinds->VirtualFields.Names(i), QStringLiteral("VIRTUAL"));
    const QString select = dictionary.GetSelectAllColumnsSql(SchemaName, TableName, *kinds);
    const QString sql = select + QStringLiteral(" where 1=0");
    const QString epoch = UDacReadEpoch::Key();
    const QString key = ResultKey(select);
    if (!key.isEmpty() && key == m_resultKey) {
        AllFieldNames->Clear();
        FieldNames->Clear();
        FieldTypes.clear();
        for (const auto &[name, type] : m_resultColumns) {
            AllFieldNames->Add(name);
            FieldNames->Add(name);
            FieldTypes.insert(name, type);
        }
    } else {
        m_resultKey.clear();
        FetchFieldNamesAndTypes(sql);
        m_resultColumns.clear();
        for (int i = 0; i < AllFieldNames->Count(); ++i)
            m_resultColumns.emplace_back((*AllFieldNames)[i], FieldTypes.value((*AllFieldNames)[i]));
        // A read that ran more than a query keeps nothing.
        if (UDacReadEpoch::Key() == epoch)
            m_resultKey = key;
    }
    log->Info(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") + sql);
}

QString TDBTableStruct::ResultKey(const QString &selectSql) const
{
    const QString epoch = UDacReadEpoch::Key();
    if (epoch.isEmpty())
        return QString();
    return epoch + QLatin1Char('\n') + QString::number(reinterpret_cast<quintptr>(RequiredDBObject().GetConnection())) +
           QLatin1Char('\n') + selectSql;
}

void TDBTableStruct::KeepEmptyResult(const QString &selectSql, std::vector<std::pair<QString, TFieldType>> columns)
{
    m_resultKey = ResultKey(selectSql);
    m_resultColumns = std::move(columns);
}

QString TDBTableStruct::ColumnKind(const QString &column) const
{
    return m_columnKinds.Values(column);
}

void TDBTableStruct::FillStructFromQuery(const QString &sql)
{
    FetchFieldNamesAndTypes(sql);
}

void TDBTableStruct::FetchFieldNamesAndTypes(const QString &sql)
{
    AllFieldNames->Clear();
    FieldNames->Clear();
    FieldTypes.clear();
    TDacQuery query(RequiredDBObject().GetConnection());
    query.QueryRecCount = false;
    query.UniDirectional = true;
    query.FetchRows = 1;
    // The reader runs the same text as a script, which takes no parameters: a colon in the
    // text must not make this read fail where the read of the rows would not.
    query.ParamCheck = false;
    if (TDacScript::SplitStatements(sql).size() > 1) {
        // A script, as the reader runs it: the statements before the last run, and the last
        // one's result gives the structure.
        TDacScript script(query.Connection());
        script.SetDataSet(&query);
        script.SetSQL(sql);
        script.Execute();
        if (!query.Active())
            throw EDatabaseError(QStringLiteral("The last statement of the script returns no rows: ") + sql);
    } else {
        query.SetSQL(sql);
        query.Open();
    }
    for (int i = 0; i < query.FieldCount(); ++i) {
        const TDacField &field = query.Fields(i);
        AllFieldNames->Add(field.FieldName());
        FieldNames->Add(field.FieldName());
        FieldTypes.insert(field.FieldName(), field.DataType());
    }
}
