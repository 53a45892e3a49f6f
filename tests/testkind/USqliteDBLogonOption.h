#pragma once
// The logon of the test kind "Sqlite": the database is a file, so the logon is its path.

#include "database/UDBLogonOption.h"

class TSqliteDBLogonOption final : public TDBLogonOption
{
    QM_OBJECT(USqliteDBLogonOption, TSqliteDBLogonOption)

public:
    // The database file's path.
    QString Database;
    // SQLite has no server; a port lets tests send the logon through a tunnel to a service.
    int Port = 0;
    // Milliseconds to wait for a file another connection holds locked; empty: the driver's
    // default. Read from "BusyTimeout" of a logon section, so that a test of a lock need
    // not wait the default out.
    QString BusyTimeout;

    bool Validate() override;
    void LoadFromRegistry(const QString &name) override;
    void SaveToRegistry(const QString &name) override;
    void LoadFromIni(const TMyIniFile &file, const QString &section) override;
    void SaveToIni(TMyIniFile &file, const QString &section) override;
    // "sqlite_database" wins over "database".
    void LoadFromParams(const TStringList &params) override;
    QStringList ParamNames() const override;
    QString GetCmdLineParams() const override;
    void ApplyToConnection(TDacConnection &connection) const override;
    QString GetDBTypeName() const override { return QStringLiteral("Sqlite"); }
};
