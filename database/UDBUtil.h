#pragma once
// Database kinds ("Oracle", "MsSql", "Mysql", "Postgres", "Sqlite", "DBF", "Access") and
// their spellings, the rule that names a kind's classes, and the small type and text
// helpers the engine uses when it binds values. A kind is always carried as its text.

#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"

#include <QString>

class TDacConnection;
class TDacField;

namespace UDBUtil {
// The kind of a kind or provider name ("SQL Server 2019" gives "MsSql"); other texts
// come back unchanged.
QString GetDBType(const QString &text);
QString DBTypeToProviderName(const QString &kind);
// The kind of a short code in program names of the form code + "To" + code ("Ora").
QString AbbrToDBType(const QString &code);
// "U" + kind + part + "." + "T" + kind + part, the kind normalised by GetDBType.
QString GetDBClassName(const QString &kind, const QString &part);

bool IsBlobFieldType(TFieldType fieldType);
bool IsClobFieldType(TFieldType fieldType);
bool IsLobFieldType(TFieldType fieldType);
bool IsDateTimeFieldType(TFieldType fieldType);
bool IsNumericFieldType(TFieldType fieldType);

bool IsSizedVarchar(const QString &typeText);
bool IsNullText(const QString &text);
// The same for a text's UTF-8 bytes.
bool IsNullText(QByteArrayView utf8);
// Texts the engine takes as no value in a numeric or a date cell.
bool IsEmptyNumberText(const QString &text);
bool IsEmptyDateText(const QString &text);

// Dates and timestamps in their fixed texts ("yyyy-mm-dd", "hh:nn:ss", "yyyy-mm-dd
// hh:nn:ss", the timestamp forms); a date with a time of day and a value with a fraction of
// a second take the longer form that keeps them. A value that is no date (a text a
// database stores in a date column) keeps its own text; a NULL field gives an empty text.
QString FieldToText(const TDacField &field);
// The same for a value of a column of that type.
QString ValueToText(const TDacValue &value, TFieldType dataType);
// "p_" + the column name made safe for a placeholder + "_0", at most 30 characters. Every
// character outside A-Z, a-z, 0-9 and "_" becomes "_", so two columns may share a name.
QString MakeParamName(const QString &columnName);
// user@server:port:database, leaving out what is empty.
QString GetConnectionText(const TDacConnection &connection);
void ReopenIfDBF(TDacConnection &connection);
} // namespace UDBUtil
