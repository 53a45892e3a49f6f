#pragma once
// The logged-on state of one database object as the main window needs it: whether it is
// connected, logging off, and the text that names the connection.

#include <QString>

class TDBObjectFactory;

class TDBFacade
{
public:
    // Not owned; may be nullptr (nothing is then logged on).
    void SetDB(TDBObjectFactory *database) { m_database = database; }
    TDBObjectFactory *DB() const { return m_database; }

    bool IsLoggedOn() const;
    // Closes the connection, then the tunnel; true when the connection is closed afterwards.
    bool Logoff();
    QString GetConnectionText() const;
    // The dictionary's provider name ("Oracle", "SQLite"); empty without a database.
    QString GetProviderName() const;

private:
    TDBObjectFactory *m_database = nullptr;
};
