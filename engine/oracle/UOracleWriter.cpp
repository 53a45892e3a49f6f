#include "engine/oracle/UOracleWriter.h"

#include "engine/io/USqlCreator.h"
#include "foundation/UException.h"

void TOracleWriter::InitWriteMode()
{
    m_writeMode = QStringLiteral("one_by_one");
}

void TOracleWriter::CheckColumns()
{
    if (SqlCreator->HasColumnType(QStringLiteral("BFILE"))) {
        SkipWork = true;
        throw Exception(QStringLiteral("BFILE is not supported now."));
    }
}
