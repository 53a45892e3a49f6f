#pragma once
// The database object of one logged-on database (the source or the target): its logon, the
// dictionary on the logon's connection and an SQL executor on it. Its class functions are
// the one place where the per-kind parts are made by the class rule, so every other part
// asks here for a dialect, a logon form or a logon option of a kind.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TDacConnection;
class TDBDictionary;
class TDBHelper;
class TDBLogon;
class IDBLogonForm;
class TDBLogonOption;
class TSqlExecutor;
class TTableCreator;
class TUniSqlExecutor;

class TDBObjectFactory : public TObject
{
    QM_OBJECT(UDBObjectFactory, TDBObjectFactory)

public:
    // A failure frees what was made and passes the error on.
    explicit TDBObjectFactory(const QString &kind);
    ~TDBObjectFactory() override;

    // The objects returned are owned here.
    virtual QString GetName() const;
    virtual TDBDictionary *GetDBDictionary() const;
    virtual TDBLogon *GetDBLogon() const;
    virtual TSqlExecutor *GetSqlExecutor() const;
    TDacConnection *GetConnection() const;

    // Each returns a new object that the caller owns; a kind without a registered class
    // raises the class registry's error.
    // Kind from the connection's provider name; bound to the connection with its own dialect.
    static std::unique_ptr<TDBDictionary> CreateDBDictionary(TDacConnection &connection);
    static std::unique_ptr<TUniSqlExecutor> CreateSqlExecutor(TDacConnection &connection);
    static std::unique_ptr<TDacConnection> CreateConnection(const QString &kind);
    static std::unique_ptr<TDBHelper> CreateDBHelper(const QString &kind);
    // The form classes are registered by the forms library as components; without it this
    // raises the class registry's error.
    static std::unique_ptr<IDBLogonForm> CreateLogonForm(const QString &kind);
    static std::unique_ptr<TDBLogonOption> CreateDBLogonOption(const QString &kind);
    static std::unique_ptr<TDBLogon> CreateDBLogon(const QString &kind);
    static std::unique_ptr<TTableCreator> CreateTableCreator(const QString &kind);

private:
    QString m_name;
    std::unique_ptr<TDBLogon> m_logon;
    std::unique_ptr<TDBDictionary> m_dictionary;
    std::unique_ptr<TUniSqlExecutor> m_sqlExecutor;
};

// The database objects of the two sides, set by the application object while it is made and
// cleared when it ends; everything else only reads them.
extern TDBObjectFactory *SourceDBObject;
extern TDBObjectFactory *TargetDBObject;
