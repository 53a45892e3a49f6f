#pragma once
// The application object of a copy between two databases: one database object and one
// reader/writer factory for each side, published as process-wide references, and the
// command-line path that logs both sides on and runs sessions or SQL files.

#include "app/UConvertApp.h"

#include <QString>
#include <memory>

class TDBConvertObjectFactory;
class TDBObjectFactory;

class TDBConvertApp : public TConvertApp
{
    QM_OBJECT(UDBConvertApp, TDBConvertApp)

public:
    TDBConvertApp();
    ~TDBConvertApp() override;

    // The singleton as a TDBConvertApp; raises "TDBConvertApp not create." when there is none.
    static TDBConvertApp *GetDBConvertApp();

    bool RunCommandLine() override;
    // Adds the server versions of connected databases.
    QString GetSystemInfo() const override;
    // "DB Type: " + kind + CR LF + "Version: " + server version of a connected database,
    // else empty.
    QString GetSourceDBInfo() const;
    QString GetDestDBInfo() const;

    TDBObjectFactory *GetSourceDB() const { return m_sourceDB.get(); }
    TDBObjectFactory *GetTargetDB() const { return m_targetDB; }
    const QString &SourceDBKind() const { return m_sourceDBKind; }
    const QString &DestDBKind() const { return m_destDBKind; }

    // The kinds of a product code "<source>To<target>", short names mapped ("Ora" gives
    // "Oracle"); empty without "To".
    static QString SourceKindOfProductCode(const QString &productCode);
    static QString DestKindOfProductCode(const QString &productCode);

protected:
    // No connection is opened here: the logon comes later, from a form or the command line.
    void CreateDatabases() override;
    void FreeDatabases() override;
    TDBLogonOption *GetSourceLogonOption() const override;
    TDBLogonOption *GetTargetLogonOption() const override;
    // By default from AppName taken as the product code.
    virtual void InitSourceDBKind();
    virtual void InitDestDBKind();
    // True makes the target the source's database object.
    virtual bool SharesSourceDB() const { return false; }

    void SetSourceDBKind(const QString &kind) { m_sourceDBKind = kind; }
    void SetDestDBKind(const QString &kind) { m_destDBKind = kind; }

private:
    static QString DBInfo(const TDBObjectFactory *database);

    QString m_sourceDBKind;
    QString m_destDBKind;
    std::unique_ptr<TDBObjectFactory> m_sourceDB;
    // The source object itself when the databases are shared, else m_ownedTargetDB.
    TDBObjectFactory *m_targetDB = nullptr;
    std::unique_ptr<TDBObjectFactory> m_ownedTargetDB;
    std::unique_ptr<TDBConvertObjectFactory> m_sourceConvertFactory;
    std::unique_ptr<TDBConvertObjectFactory> m_targetConvertFactory;
};
