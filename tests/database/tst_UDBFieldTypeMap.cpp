/*
 * Tests how TDBFieldTypeMap turns column type text from one database kind into another. A type
 * goes from the source kind into a shared set of common types through IntoCommonTable, then out to
 * the destination kind through OutOfCommonTable; when both kinds match, the type is only tidied.
 * SQL Server results depend on a server version, which the map reads from a replaceable source
 * that TServerVersionGuard sets for one test and then resets. Every destination dialect is
 * replaced here by a marking helper, so a test can see that a converted list passes through the
 * destination's AdjustFieldTypes.
 */
#include "database/UDBFieldTypeMap.h"
#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "database/UDatabaseClassInit.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/testkind/UTestKind.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The dialect of a kind this product has no classes for; it marks the types it adjusts so
// a test sees that the cross-kind path hands the mapped list to the destination dialect.
class TMarkingDBHelper : public TDBHelper
{
    // Registers the class under its own name, which lets it stand in through the object factory.
    QM_OBJECT(UMarkingDBHelper, TMarkingDBHelper)
public:
    // Returns an empty statement; no test in this file builds upserts.
    QString GetUpsertSql(const QString &, const QString &, const QString &, const TStringList &,
                         const TStringList &) const override
    {
        return QString();
    }
    bool UseStringToDateFunction() const override { return false; }
    // Only the field named marked is rewritten and every other entry is left alone, so
    // "marked=adjusted" in a result proves that the list went through this dialect.
    void AdjustFieldTypes(TStringList &fieldTypes) const override
    {
        if (fieldTypes.IndexOfName(QStringLiteral("marked")) >= 0)
            fieldTypes.SetValues(QStringLiteral("marked"), QStringLiteral("adjusted"));
    }
};

// For each of the seven kinds, the DBHelper class name built by GetDBClassName gets a factory that
// makes a TMarkingDBHelper. The registration runs after RegisterClasses, so the map's destination
// dialect for these kinds is the marking one.
void RegisterDialects()
{
    UDatabaseClassInit::RegisterClasses();
    for (const char *kind : {"MsSql", "Mysql", "Postgres", "Sqlite", "DBF", "Access", "db2"})
        TRttiUtil::RegisterObjectFactory(
            UDBUtil::GetDBClassName(QString::fromLatin1(kind), QStringLiteral("DBHelper")),
            [] { return static_cast<TObject *>(new TMarkingDBHelper()); });
}

// Sets the SQL Server version text the map reads while the guard lives.
class TServerVersionGuard
{
public:
    // The optional is captured by value, so the source returns the same text on every call;
    // std::nullopt stands for a run with no version to read.
    explicit TServerVersionGuard(std::optional<QString> versionText)
    {
        TDBFieldTypeMap::SetServerVersionSource([versionText] { return versionText; });
    }
    // Setting an empty function on destruction keeps one test's version from leaking into the
    // next; defaultVersionSourceIsTheTargetDatabase relies on the source being back to its
    // default.
    ~TServerVersionGuard() { TDBFieldTypeMap::SetServerVersionSource({}); }
};

// A fresh map is built for each call, with the source kind set before the destination, and one
// type is converted.
QString Convert(const QString &source, const QString &dest, const QString &type)
{
    TDBFieldTypeMap map;
    map.SetSourceDBType(source);
    map.SetDestDBType(dest);
    return map.ConvertType(type);
}
} // namespace

class TestDBFieldTypeMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterDialects(); }

    void everyOutOfCommonTableCoversEveryCommonType()
    {
        const QStringList common = TDBFieldTypeMap::CommonTypes();
        // There are 23 common types, and "other" is the catch-all for types the source tables do
        // not name.
        QCOMPARE(common.size(), 23);
        QVERIFY(common.contains(QStringLiteral("other")));
        // For each kind, the out table must hold exactly one non-empty row per common type, so any
        // common type can reach any destination.
        for (const QString &kind : TDBFieldTypeMap::KindWords()) {
            const TStringList *table = TDBFieldTypeMap::OutOfCommonTable(kind);
            QVERIFY2(table != nullptr, qPrintable(kind));
            QCOMPARE(table->Count(), common.size());
            for (const QString &type : common)
                QVERIFY2(!table->Values(type).isEmpty(), qPrintable(kind + QLatin1Char(' ') + type));
        }
    }

    // The row counts pin each table's size, so adding or removing a row in a table fails this
    // test.
    void everyIntoCommonTableLeadsToCommonTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::newRow("access") << "access" << 17;
        QTest::newRow("mssql") << "mssql" << 30;
        QTest::newRow("oracle") << "oracle" << 15;
        QTest::newRow("mysql") << "mysql" << 32;
        QTest::newRow("db2") << "db2" << 18;
        QTest::newRow("postgres") << "postgres" << 27;
        QTest::newRow("sqlite") << "sqlite" << 19;
        QTest::newRow("dbf") << "dbf" << 19;
    }

    void everyIntoCommonTableLeadsToCommonTypes()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        const TStringList *table = TDBFieldTypeMap::IntoCommonTable(kind);
        QVERIFY(table != nullptr);
        QCOMPARE(table->Count(), rows);
        const QStringList common = TDBFieldTypeMap::CommonTypes();
        // Every value must be a common type; otherwise the second step could look up a row that
        // the out table does not have.
        for (int i = 0; i < table->Count(); ++i)
            QVERIFY2(common.contains(table->ValueFromIndex(i)), qPrintable((*table)[i]));
    }

    void kindNamesAreNormalised()
    {
        // Kind names are normalised, for example "SQL Server 2019" gives mssql, and a kind with no
        // table, such as informix, gives a null table.
        QCOMPARE(TDBFieldTypeMap::KindWord(QStringLiteral("SQL Server 2019")), QStringLiteral("mssql"));
        QCOMPARE(TDBFieldTypeMap::KindWord(QStringLiteral("Oracle")), QStringLiteral("oracle"));
        QCOMPARE(TDBFieldTypeMap::IntoCommonTable(QStringLiteral("informix")), nullptr);
    }

    void oracleTypesOutToOtherKinds_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // A number with scale 0, or with no size at all, becomes bigint on SQL Server, while a
        // fractional one keeps its size as decimal.
        QTest::newRow("scale 0 is bigint") << "MsSql"
                                           << "number(10,0)"
                                           << "bigint";
        QTest::newRow("bare number is bigint") << "MsSql"
                                               << "number(,)"
                                               << "bigint";
        QTest::newRow("decimal keeps size") << "MsSql"
                                            << "number(12,2)"
                                            << "decimal(12,2)";
        // With version 15 set below, varchar2 past 4000 becomes varchar(MAX), and exactly 4000
        // stays sized.
        QTest::newRow("long varchar is MAX") << "MsSql"
                                             << "varchar2(5000)"
                                             << "varchar(MAX)";
        QTest::newRow("4000 stays sized") << "MsSql"
                                          << "varchar2(4000)"
                                          << "varchar(4000)";
        QTest::newRow("timestamp loses precision") << "MsSql"
                                                   << "timestamp(6)"
                                                   << "datetime";
        QTest::newRow("long raw") << "MsSql"
                                  << "long raw"
                                  << "varbinary(MAX)";
        // xmltype is in no table, so it goes through the common type "other", which SQL Server
        // writes as varchar(255).
        QTest::newRow("unknown type via other") << "MsSql"
                                                << "xmltype"
                                                << "varchar(255)";
        // Access drops numeric precision, and the varchar2 of 300 already becomes longchar.
        QTest::newRow("access numeric without size") << "Access"
                                                     << "number(12,2)"
                                                     << "numeric";
        QTest::newRow("access long text") << "Access"
                                          << "varchar2(300)"
                                          << "longchar";
        QTest::newRow("db2 long text") << "db2"
                                       << "varchar2(5000)"
                                       << "clob";
        // For MySQL, a length of 30000 becomes text while 300 keeps nvarchar(300). The char
        // qualifier is dropped outside Oracle.
        QTest::newRow("mysql long text") << "Mysql"
                                         << "nvarchar2(30000)"
                                         << "text";
        QTest::newRow("mysql sized") << "Mysql"
                                     << "nvarchar2(300)"
                                     << "nvarchar(300)";
        QTest::newRow("character semantics are Oracle's") << "Mysql"
                                                          << "varchar2(10 char)"
                                                          << "varchar(10)";
        // Postgres takes raw as bytea without a size, SQLite keeps even a length of 5000, and dbf
        // stores clob as memo.
        QTest::newRow("postgres raw") << "Postgres"
                                      << "raw(16)"
                                      << "bytea";
        QTest::newRow("sqlite keeps length") << "Sqlite"
                                             << "varchar2(5000)"
                                             << "varchar(5000)";
        QTest::newRow("dbf clob") << "DBF"
                                  << "clob"
                                  << "memo";
    }

    void oracleTypesOutToOtherKinds()
    {
        QFETCH(QString, dest);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // The version text parses to 15, so the SQL Server rows get the MAX types rather than the
        // older ones in oldSqlServerGetsPreMaxTypes.
        const TServerVersionGuard version(QStringLiteral("Microsoft SQL Server 15.0.2000.5"));
        QCOMPARE(Convert(QStringLiteral("Oracle"), dest, type), expected);
    }

    void otherKindsTypesIntoOracle_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // Going into Oracle, varchar past 2000 becomes clob and nvarchar past 2000 becomes nclob,
        // while varchar(100) keeps its size as varchar2.
        QTest::newRow("varchar past 2000") << "MsSql"
                                           << "varchar(8000)"
                                           << "clob";
        QTest::newRow("nvarchar past 2000") << "MsSql"
                                            << "nvarchar(3000)"
                                            << "nclob";
        QTest::newRow("varchar sized") << "MsSql"
                                       << "varchar(100)"
                                       << "varchar2(100)";
        // sql_variant, a size that is not a number, a missing size and a size of 0 all fall back
        // to a length of 255.
        QTest::newRow("sql_variant") << "MsSql"
                                     << "sql_variant"
                                     << "varchar2(255)";
        QTest::newRow("size not a number") << "MsSql"
                                           << "varchar(abc)"
                                           << "varchar2(255)";
        QTest::newRow("char without size") << "MsSql"
                                           << "char"
                                           << "char(255)";
        QTest::newRow("size 0") << "MsSql"
                                << "nvarchar(0)"
                                << "nvarchar2(255)";
        // A MAX size becomes clob, decimal(18,0) becomes a bare number, and bit becomes number(1).
        QTest::newRow("MAX type") << "MsSql"
                                  << "varchar(MAX)"
                                  << "clob";
        QTest::newRow("decimal(18,0) is bigint") << "MsSql"
                                                 << "decimal(18,0)"
                                                 << "number";
        QTest::newRow("bit") << "MsSql"
                             << "bit"
                             << "number(1)";
        // Empty Postgres sizes give a bare number, and character varying keeps its length as
        // nvarchar2.
        QTest::newRow("postgres bare numeric") << "Postgres"
                                               << "numeric(,)"
                                               << "number";
        QTest::newRow("postgres varying") << "Postgres"
                                          << "character varying(20)"
                                          << "nvarchar2(20)";
        // SQLite's varchar(300) already becomes clob, while varchar(100) keeps its size.
        QTest::newRow("sqlite long varchar") << "Sqlite"
                                             << "varchar(300)"
                                             << "clob";
        QTest::newRow("sqlite short varchar") << "Sqlite"
                                              << "varchar(100)"
                                              << "varchar2(100)";
        QTest::newRow("sqlite integer") << "Sqlite"
                                        << "integer"
                                        << "number";
        // Both an enum and an unknown type get a length of 255, but the enum comes out as
        // nvarchar2 and the unknown type as varchar2.
        QTest::newRow("mysql enum") << "Mysql"
                                    << "enum('a','b')"
                                    << "nvarchar2(255)";
        QTest::newRow("unknown type") << "Mysql"
                                      << "geometry"
                                      << "varchar2(255)";
    }

    void otherKindsTypesIntoOracle()
    {
        QFETCH(QString, source);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QCOMPARE(Convert(source, QStringLiteral("Oracle"), type), expected);
    }

    void characterLengthsPassTheSizeRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // Between two Oracle databases the char and byte qualifiers are kept. varchar2(3000 char)
        // still becomes clob, while plain varchar2(4000) in sameKindTypesAreOnlyMadeValid stays.
        QTest::newRow("varchar2 in characters") << "varchar2(10 char)"
                                                << "varchar2(10 char)";
        QTest::newRow("char in characters") << "char(3 char)"
                                            << "char(3 char)";
        QTest::newRow("varchar2 in bytes") << "varchar2(40 byte)"
                                           << "varchar2(40 byte)";
        QTest::newRow("long one becomes clob") << "varchar2(3000 char)"
                                               << "clob";
    }
    void characterLengthsPassTheSizeRules()
    {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QCOMPARE(Convert(QStringLiteral("Oracle"), QStringLiteral("Oracle"), type), expected);
    }

    void sameKindTypesAreOnlyMadeValid_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // Same-kind conversion only repairs sizes: number(,) becomes number and number(,0) becomes
        // number(*,0), while valid sizes such as number(10,2) or timestamp(6) pass as written.
        QTest::newRow("bare number") << "Oracle"
                                     << "Oracle"
                                     << "number(,)"
                                     << "number";
        QTest::newRow("integer column") << "Oracle"
                                        << "Oracle"
                                        << "number(,0)"
                                        << "number(*,0)";
        QTest::newRow("number kept") << "Oracle"
                                     << "Oracle"
                                     << "number(10,2)"
                                     << "number(10,2)";
        QTest::newRow("varchar2 kept") << "Oracle"
                                       << "Oracle"
                                       << "varchar2(4000)"
                                       << "varchar2(4000)";
        QTest::newRow("timestamp kept") << "Oracle"
                                        << "Oracle"
                                        << "timestamp(6)"
                                        << "timestamp(6)";
        QTest::newRow("long raw kept") << "Oracle"
                                       << "Oracle"
                                       << "long raw"
                                       << "long raw";
        QTest::newRow("character length kept") << "Oracle"
                                               << "Oracle"
                                               << "varchar2(10 char)"
                                               << "varchar2(10 char)";
        // "SQLite" and "Sqlite" count as one kind, so varchar(300) is not turned into clob the way
        // it is when going into Oracle.
        QTest::newRow("spellings of one kind") << "SQLite"
                                               << "Sqlite"
                                               << "varchar(300)"
                                               << "varchar(300)";
        QTest::newRow("postgres numeric") << "Postgres"
                                          << "Postgres"
                                          << "numeric(,)"
                                          << "numeric";
        // An empty or missing Postgres length is filled with 255.
        QTest::newRow("postgres varying") << "Postgres"
                                          << "Postgres"
                                          << "character varying()"
                                          << "character varying(255)";
        QTest::newRow("postgres character") << "Postgres"
                                            << "Postgres"
                                            << "character"
                                            << "character(255)";
        // A MySQL enum keeps its value list in the parentheses and only the type name changes.
        QTest::newRow("mysql enum") << "Mysql"
                                    << "Mysql"
                                    << "enum('a')"
                                    << "varchar('a')";
        QTest::newRow("new sql server keeps MAX") << "MsSql"
                                                  << "MsSql"
                                                  << "varchar(MAX)"
                                                  << "varchar(MAX)";
    }

    void sameKindTypesAreOnlyMadeValid()
    {
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        TDBFieldTypeMap map;
        map.SetSourceDBType(source);
        map.SetDestDBType(dest);
        // ConvertTypes takes name=type entries, and Text ends each line with CRLF, hence the
        // suffix on the expected value.
        const TStringList result = map.ConvertTypes(TStringList({QStringLiteral("C=") + type}));
        QCOMPARE(result.Text(), QStringLiteral("C=") + expected + QStringLiteral("\r\n"));
    }

    void crossKindListKeepsOrderAndGoesThroughDestDialect()
    {
        TDBFieldTypeMap map;
        map.SetSourceDBType(QStringLiteral("Oracle"));
        map.SetDestDBType(QStringLiteral("Mysql"));
        // Order is kept as B, marked, A. Each type is mapped first (number(5,0) to bigint, clob to
        // longtext), and then the MySQL dialect rewrites marked.
        const TStringList result = map.ConvertTypes(TStringList(
            {QStringLiteral("B=number(5,0)"), QStringLiteral("marked=date"), QStringLiteral("A=clob")}));
        QCOMPARE(result.ToQStringList(), QStringList({"B=bigint", "marked=adjusted", "A=longtext"}));
    }

    void oldSqlServerGetsPreMaxTypes()
    {
        // The version text parses to 8, so the old upper-case TEXT, NTEXT and IMAGE types replace
        // the MAX types.
        const TServerVersionGuard version(QStringLiteral("Microsoft SQL Server  8.00.2039 - Intel X86"));
        QCOMPARE(Convert(QStringLiteral("Oracle"), QStringLiteral("MsSql"), QStringLiteral("varchar2(5000)")),
                 QStringLiteral("TEXT"));
        QCOMPARE(Convert(QStringLiteral("Oracle"), QStringLiteral("MsSql"), QStringLiteral("nclob")),
                 QStringLiteral("NTEXT"));
        QCOMPARE(Convert(QStringLiteral("Oracle"), QStringLiteral("MsSql"), QStringLiteral("blob")),
                 QStringLiteral("IMAGE"));
        // Between two SQL Server databases the version still counts, and the lower-case max is
        // also turned into NTEXT.
        TDBFieldTypeMap map;
        map.SetSourceDBType(QStringLiteral("MsSql"));
        map.SetDestDBType(QStringLiteral("MsSql"));
        QCOMPARE(map.ConvertTypes(TStringList({QStringLiteral("C=nvarchar(max)")})).ToQStringList(),
                 QStringList{"C=NTEXT"});
    }

    void sqlServerVersionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("version");
        // The number before the first point is taken, for example 10.50.1600.1 gives 10; text with
        // no point, like "Server 9", gives 9.
        QTest::newRow("after the product name") << "Microsoft SQL Server 10.50.1600.1" << 10;
        QTest::newRow("version alone") << "15.0.2000.5" << 15;
        QTest::newRow("no point") << "Microsoft SQL Server 9" << 9;
    }

    void sqlServerVersionText()
    {
        QFETCH(QString, text);
        QFETCH(int, version);
        QCOMPARE(TDBFieldTypeMap::ParseSqlServerVersion(text), version);
    }

    void sqlServerVersionWithoutNumberRaises()
    {
        // With this text, GetSqlServerVersion raises EConvertError rather than returning a number.
        const TServerVersionGuard version(QStringLiteral("Microsoft SQL Server 2019 (RTM) - 15.0"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, TDBFieldTypeMap::GetSqlServerVersion());
    }

    void sqlServerVersionWithoutTargetIs12()
    {
        const TServerVersionGuard version(std::nullopt);
        // With no version text, the version taken is 12.
        QCOMPARE(TDBFieldTypeMap::GetSqlServerVersion(), 12);
    }

    void defaultVersionSourceIsTheTargetDatabase()
    {
        TSQLiteUniProvider::Register();
        UTestKind::RegisterDatabaseClasses();
        QTemporaryDir folder;
        // A real SQLite target is built in a temporary folder, and ForceCreateDatabase lets
        // Connect create the file.
        TDBObjectFactory target(QStringLiteral("Sqlite"));
        TDacConnection *connection = target.GetConnection();
        connection->Database = folder.filePath(QStringLiteral("target.db"));
        connection->SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        // TargetDBObject points at a stack object, so the scope guard clears it even when a check
        // returns early, before target is destroyed.
        TargetDBObject = &target;
        const auto clearTarget = qScopeGuard([] { TargetDBObject = nullptr; });
        // Before Connect, the default source fails with EDatabaseError rather than falling back to
        // a version.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, TDBFieldTypeMap::GetSqlServerVersion());
        connection->Connect();
        // SQLite's version text, 3.x.y, read the way a server's is.
        QCOMPARE(TDBFieldTypeMap::GetSqlServerVersion(), 3);
        // The connection is closed while target is still alive.
        connection->Disconnect();
    }

    void unsetOrUnknownKindsGiveEmptyTypes()
    {
        TDBFieldTypeMap map;
        // With no kinds set, the map gives an empty type.
        QCOMPARE(map.ConvertType(QStringLiteral("number")), QString());
        map.SetSourceDBType(QStringLiteral("Informix"));
        map.SetDestDBType(QStringLiteral("Oracle"));
        // An unknown source kind also gives an empty type.
        QCOMPARE(map.ConvertType(QStringLiteral("number")), QString());
        // An unknown kind keeps the table selected before.
        map.SetSourceDBType(QStringLiteral("Oracle"));
        map.SetSourceDBType(QStringLiteral("Informix"));
        map.SetDestDBType(QStringLiteral("MsSql"));
        const TServerVersionGuard version(std::nullopt);
        // The Oracle table is still in use, so number(4,2) becomes decimal(4,2) on SQL Server with
        // no version text set.
        QCOMPARE(map.ConvertType(QStringLiteral("number(4,2)")), QStringLiteral("decimal(4,2)"));
    }

    void destKindWithoutDialectRaises()
    {
        TDBFieldTypeMap map;
        // Informix has no dialect registered, so choosing it as the destination raises.
        QVERIFY_THROWS_EXCEPTION(Exception, map.SetDestDBType(QStringLiteral("Informix")));
    }
};

QTEST_GUILESS_MAIN(TestDBFieldTypeMap)
#include "tst_UDBFieldTypeMap.moc"
