#pragma once
// Catalog rows of an Oracle connection by kind ("Tables", "Columns", "Indexes",
// "IndexColumns"), read from the ALL_ views with the restrictions as bound parameters.

#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"

#include <vector>

class IDacDriverConnection;
class TStringList;

namespace UOciMetaData {
// Raises EDatabaseError for a kind it does not know.
void Read(IDacDriverConnection &connection, const QString &kind, const TStringList &restrictions,
          std::vector<TDacColumnInfo> &columns, std::vector<std::vector<TDacValue>> &rows);
} // namespace UOciMetaData
