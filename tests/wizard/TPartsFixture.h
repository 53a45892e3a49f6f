#pragma once
// What the part tests share: a source and a target SQLite database, each logged on through a
// database object of the test kind with its reader/writer factory, published as the
// process-wide objects the parts read; a connection of the test's own to each file for
// set-up and checks; and the statements the parts' connections ran.

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UMyIniFile.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/support/TSqliteFile.h"
#include "tests/testkind/engine/UTestKindEngine.h"
#include "wizard/UWizardClassInit.h"

#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <type_traits>
#include <vector>

class TPartsDatabase
{
public:
    TPartsDatabase(const QTemporaryDir &folder, const QString &fileName)
        : Path(folder.filePath(fileName)),
          Object(std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite")))
    {
        TSqliteFile::Open(Own, Path);
        TStringList params;
        params.Add(QStringLiteral("sqlite_database=") + Path);
        Object->GetDBLogon()->LoginFromParams(params);
        Object->GetConnection()->SetTraceHook([this](const TDacTraceEvent &event) {
            if (event.EventKind == TDacTraceEvent::teExecute)
                Statements << event.Sql;
        });
        ConvertFactory.SetConnection(Object->GetConnection());
    }

    void Exec(const QString &sql) { Own.ExecSQL(sql); }

    // Every row, values as the layer writes them; NULL as "<null>".
    std::vector<QStringList> Rows(const QString &sql) { return TSqliteFile::Rows(Own, sql); }

    QString Path;
    TDacConnection Own;
    std::unique_ptr<TDBObjectFactory> Object;
    TDBConvertObjectFactory ConvertFactory;
    QStringList Statements;
};

// The two databases in a folder, published while this lives; the folder is the home too.
class TPartsDatabases
{
public:
    explicit TPartsDatabases(const QTemporaryDir &folder)
    {
        QStandardPaths::setTestModeEnabled(true);
        // The bad-row files go to the documents folder under this home.
        qputenv("HOME", QFile::encodeName(folder.path()));
        TSQLiteUniProvider::Register();
        UTestKind::RegisterEngineClasses();
        UWizardClassInit::RegisterClasses();
        Source = std::make_unique<TPartsDatabase>(folder, QStringLiteral("source.db"));
        Target = std::make_unique<TPartsDatabase>(folder, QStringLiteral("target.db"));
        SourceDBObject = Source->Object.get();
        TargetDBObject = Target->Object.get();
        SourceConvertObjectFactory = &Source->ConvertFactory;
        TargetConvertObjectFactory = &Target->ConvertFactory;
    }
    ~TPartsDatabases()
    {
        SourceDBObject = nullptr;
        TargetDBObject = nullptr;
        SourceConvertObjectFactory = nullptr;
        TargetConvertObjectFactory = nullptr;
    }

    std::unique_ptr<TPartsDatabase> Source;
    std::unique_ptr<TPartsDatabase> Target;
};

// A base of its own so that the folder is made before the databases in it and goes after them.
struct TPartsFolder
{
    QTemporaryDir Folder;
};

class TPartsFixture : public TPartsFolder, public TPartsDatabases
{
public:
    TPartsFixture() : TPartsDatabases(Folder) {}

    QString FilePath(const QString &name) const { return Folder.filePath(name); }

    // A session file of one section with the lines given as they stand.
    QString WriteIni(const QString &name, const QString &section, const QStringList &lines) const
    {
        const QString path = FilePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write((QLatin1Char('[') + section + QStringLiteral("]\r\n") +
                    lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
                       .toUtf8());
        return path;
    }

    static QString Read(const QString &path, const QString &section, const QString &key)
    {
        return TMyIniFile(path).ReadString(section, key, QStringLiteral("<none>"));
    }

    // A part's options read from a session file of one section with the lines given.
    template <typename T>
    std::unique_ptr<T> LoadPart(const QString &fileName, const QString &section,
                                const QStringList &lines) const
    {
        std::unique_ptr<T> options;
        if constexpr (std::is_base_of_v<TSourceOptions, T>)
            options = TSourceOptions::Create<T>();
        else
            options = TDestOptions::Create<T>();
        options->LoadFromFile(WriteIni(fileName, section, lines), section);
        return options;
    }

    // What the model writes into a file of its own.
    static QByteArray Saved(const TDataConvertModel &model, const QString &path, const QString &section)
    {
        QFile::remove(path);
        model.SaveToFile(path, section);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};
