/*
 * Answers the dictionary's questions for a data-access connection. Table and view names both come
 * from one metadata query of kind "Tables", narrowed by catalog, schema and table type, and new
 * queries run on the same connection.
 */
#include "database/UUniDBDictionary.h"

#include "database/UDBUtil.h"
#include "platform/dac/UDacMetaData.h"
#include "platform/dac/UDacQuery.h"

QString TUniDBDictionary::GetConnectionText() const
{
    // With no connection the text is empty and no utility call is made.
    return Connection() != nullptr ? UDBUtil::GetConnectionText(*Connection()) : QString();
}

TStringList TUniDBDictionary::GetTableNames(const QString &schema)
{
    return GetTableNamesOfType(schema, QStringLiteral("TABLE"));
}

TStringList TUniDBDictionary::GetViewNames(const QString &schema)
{
    return GetTableNamesOfType(schema, QStringLiteral("VIEW"));
}

std::unique_ptr<TDacQuery> TUniDBDictionary::NewQuery() const
{
    return std::make_unique<TDacQuery>(Connection());
}

TStringList TUniDBDictionary::GetTableNamesOfType(const QString &schema, const QString &tableType)
{
    TDacMetaData metaData(Connection());
    metaData.MetaDataKind = QStringLiteral("Tables");
    // The catalog is the dictionary's database name and the schema goes through NormalizeName
    // first, so a schema given in another case or form can still match.
    metaData.Restrictions.SetValues(QStringLiteral("TABLE_CATALOG"), GetDatabaseName());
    metaData.Restrictions.SetValues(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    metaData.Restrictions.SetValues(QStringLiteral("TABLE_TYPE"), tableType);
    metaData.Open();
    TStringList result;
    // Names come back in the order the metadata rows arrive; when no row matches, the list is
    // empty.
    for (; !metaData.Eof(); metaData.Next())
        result.Add(metaData.AsString(QStringLiteral("TABLE_NAME")));
    return result;
}
