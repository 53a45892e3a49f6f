#include "UDatabaseFormsClassInit.h"

#include "UOracleLogonForm.h"
#include "URttiUtil.h"

void UDatabaseFormsClassInit::RegisterClasses()
{
    TRttiUtil::RegisterComponentFactory(
        TOracleLogonForm::staticQualifiedName(),
        [](QObject *owner) -> QObject * { return new TOracleLogonForm(qobject_cast<QWidget *>(owner)); });
}
