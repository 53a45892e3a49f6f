/*
 * Builds the kind's dialect by the class rule with the suffix "DBHelper", and the caller owns the
 * result.
 */
#include "UDBHelperRule.h"

#include "UDBHelper.h"
#include "UDBUtil.h"
#include "URttiUtil.h"

std::unique_ptr<TDBHelper> UDBHelperRule::CreateDBHelper(const QString &kind)
{
    return TRttiUtil::CreateObject<TDBHelper>(UDBUtil::GetDBClassName(kind, QStringLiteral("DBHelper")));
}
