#include "database/forms/UDatabaseFormsClassInit.h"

#include "database/forms/UOracleLogonForm.h"
#include "foundation/URttiUtil.h"

void UDatabaseFormsClassInit::RegisterClasses()
{
    TRttiUtil::RegisterComponentFactory(
        TOracleLogonForm::staticQualifiedName(),
        [](QObject *owner) -> QObject * { return new TOracleLogonForm(qobject_cast<QWidget *>(owner)); });
}
