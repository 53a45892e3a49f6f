#pragma once
// Column types of one database kind as column types of another: every native type goes
// into a kind-neutral common type and comes out as the destination kind's native type,
// with its size part carried over and fitted to the destination's limits. The tables are
// static data built once; an instance only selects two of them.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TDBHelper;

class TDBFieldTypeMap final : public TObject
{
    QM_OBJECT(UDBFieldTypeMap, TDBFieldTypeMap)
public:
    TDBFieldTypeMap();
    ~TDBFieldTypeMap() override;

    // An unknown kind leaves the previous selection.
    void SetSourceDBType(const QString &kindName);
    // Also replaces the destination kind's dialect; raises the class registry's error when
    // the kind has no dialect.
    void SetDestDBType(const QString &kindName);

    // name=destination type for every name=source type entry, in order. Between two names
    // of one kind the types are kept and only made valid for that kind.
    TStringList ConvertTypes(const TStringList &sourceTypes);
    // Empty while either kind is unset or unknown.
    QString ConvertType(const QString &sourceType);

    // The eight kind words of the tables: "access", "mssql", "oracle", "mysql", "db2",
    // "postgres", "sqlite", "dbf".
    static QStringList KindWords();
    // A kind or provider name as the tables key it: the kind rule, then lower case.
    static QString KindWord(const QString &kindName);
    // The 23 common types; "other" stands for every native type no table knows.
    static QStringList CommonTypes();
    // native=common and common=native tables of a kind word; nullptr for an unknown word.
    static const TStringList *IntoCommonTable(const QString &kindWord);
    static const TStringList *OutOfCommonTable(const QString &kindWord);

    // The type text trimmed and lower-cased, without its size part unless that is "(max)".
    static QString GetBaseType(const QString &typeText);
    // The text between the first "(" and the next ")"; empty when either is missing.
    static QString GetSizeText(const QString &typeText);

    // Where the SQL Server version comes from: the full version text of the target
    // database's connection, or no value when there is no target database. Tests set their
    // own; an empty function restores the target database's.
    using TServerVersionSource = std::function<std::optional<QString>()>;
    static void SetServerVersionSource(TServerVersionSource source);
    // The target server's major version; 12 without a target database. Raises when the
    // version text holds no number.
    static int GetSqlServerVersion();
    // The number after "Microsoft SQL Server" and before the first ".".
    static int ParseSqlServerVersion(const QString &versionText);

private:
    void FixSameKindTypes(TStringList &types) const;
    QString AdjustTypeSize(const QString &destType) const;
    // SQL Server 2000 and older know no (MAX) types.
    static QString OldSqlServerType(const QString &type);

    const TStringList *m_intoCommon = nullptr;
    const TStringList *m_outOfCommon = nullptr;
    QString m_sourceKindName;
    QString m_destKindName;
    QString m_sourceKind;
    QString m_destKind;
    std::unique_ptr<TDBHelper> m_destHelper;
};
