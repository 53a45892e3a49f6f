/*
 * Makes SQL windows as pager children bound to the source or target database object. The public
 * methods only choose the side and hand on to the two helpers below or to the SQL window runner.
 */
#include "app/forms/UDBConvertFormManager.h"

#include "app/forms/UMDIPager.h"
#include "app/forms/USqlForm.h"
#include "app/forms/USqlWindowRunner.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/UUserDialogs.h"

#include <QFileInfo>

TSqlForm *TDBConvertFormManager::NewSqlWindow(TDBObjectFactory *database, const QString &caption)
{
    TSqlForm *form = Pager()->NewChild<TSqlForm>(caption + QStringLiteral(" Query"));
    if (form == nullptr)
        return nullptr;
    // The database is bound before the window is shown, so a visible window always has its side
    // set.
    form->SetDB(database);
    form->show();
    return form;
}

TSqlForm *TDBConvertFormManager::OpenSqlFile(TDBObjectFactory *database, const QString &fileName,
                                             const QString &caption)
{
    // The tab takes only the file's name: "/data/a.sql" with the caption "Source SQLite:" gives
    // "Source SQLite: a.sql".
    TSqlForm *form = Pager()->NewChild<TSqlForm>(caption + QLatin1Char(' ') + QFileInfo(fileName).fileName());
    if (form == nullptr)
        return nullptr;
    form->SetDB(database);
    // Only the library's Exception is caught here; any other exception leaves the window open and
    // passes on to the caller.
    try {
        form->LoadFile(fileName);
    } catch (const Exception &error) {
        // A file that cannot be read leaves no empty window behind it, and says which file.
        form->close();
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return nullptr;
    }
    form->show();
    return form;
}

TSqlForm *TDBConvertFormManager::NewSourceSqlWindow(const QString &caption)
{
    return NewSqlWindow(SourceDBObject, caption);
}

TSqlForm *TDBConvertFormManager::NewTargetSqlWindow(const QString &caption)
{
    return NewSqlWindow(TargetDBObject, caption);
}

TSqlForm *TDBConvertFormManager::OpenSourceSqlFile(const QString &fileName, const QString &caption)
{
    return OpenSqlFile(SourceDBObject, fileName, caption);
}

TSqlForm *TDBConvertFormManager::OpenTargetSqlFile(const QString &fileName, const QString &caption)
{
    return OpenSqlFile(TargetDBObject, fileName, caption);
}

TSqlForm *TDBConvertFormManager::RunSourceSql(const QString &sql, const QString &caption)
{
    // The runner does all the work, and its window, or nullptr, is returned unchanged.
    return TSqlWindowRunner::RunSql(*Pager(), SourceDBObject, sql, caption);
}

TSqlForm *TDBConvertFormManager::RunTargetSql(const QString &sql, const QString &caption)
{
    return TSqlWindowRunner::RunSql(*Pager(), TargetDBObject, sql, caption);
}

void TDBConvertFormManager::ShowTargetSqlModal(const QString &sql)
{
    // Shown modally over the frame's top-level window through ModalParent, unlike the tabbed
    // windows above.
    TSqlForm::ShowDataModal(TargetDBObject, sql, ModalParent());
}
