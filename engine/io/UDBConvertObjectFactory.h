#pragma once
// Makes the engine's per-kind objects for one connection: the row reader of a source, the
// row writer of a target and the date parser of a kind. Writers and parsers come from the
// class registry by the per-kind rule ("UOracleWriter.TOracleWriter"); readers are the
// data-access reader for every kind but "DB2".

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TDacConnection;
class TDBReader;
class TDBWriter;
class TDateFormatParser;

class TDBConvertObjectFactory final : public TObject
{
    QM_OBJECT(UDBConvertObjectFactory, TDBConvertObjectFactory)
public:
    void SetConnection(TDacConnection *connection) { m_connection = connection; }
    TDacConnection *Connection() const { return m_connection; }
    QString GetDBKind() const;

    // Rows per fetch from TDBReadSettings, 50 when outside 1 to 65535. The caller owns it.
    std::unique_ptr<TDBReader> NewDataReader() const;
    std::unique_ptr<TDBWriter> NewDataWriter() const;
    // Raises the class registry's errors for a kind without a parser class.
    static std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString &kind);
    // The same parser before its Init, for a holder that runs Init when the parser is first
    // used: filling its tables is most of a parser's cost, and many are never used.
    static std::unique_ptr<TDateFormatParser> NewUninitializedDateFormatParser(const QString &kind);
    // The rows per fetch a new reader gets.
    static int ReaderFetchRows();

private:
    void CheckConnection() const;

    TDacConnection *m_connection = nullptr; // not owned
};

// The factories of the source and the target connection, set by the application object
// while it is made and cleared when it ends; everything else only reads them.
extern TDBConvertObjectFactory *SourceConvertObjectFactory;
extern TDBConvertObjectFactory *TargetConvertObjectFactory;
