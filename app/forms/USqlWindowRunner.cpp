#include "app/forms/USqlWindowRunner.h"

#include "app/forms/UMDIPager.h"
#include "app/forms/USqlForm.h"
#include "database/UDBObjectFactory.h"

TSqlWindowRunner::TSqlWindowRunner(TMDIPager *pager, QWidget *modalParent)
    : m_pager(pager), m_modalParent(modalParent)
{}

TSqlWindowRunner::~TSqlWindowRunner()
{
    if (USourceSqlRunner::Installed() == this)
        USourceSqlRunner::Install(nullptr);
    if (UTargetSqlRunner::Installed() == this)
        UTargetSqlRunner::Install(nullptr);
}

void TSqlWindowRunner::Install()
{
    USourceSqlRunner::Install(this);
    UTargetSqlRunner::Install(this);
}

TSqlForm *TSqlWindowRunner::RunSql(TMDIPager &pager, TDBObjectFactory *database, const QString &sql,
                                   const QString &caption)
{
    TSqlForm *form = pager.NewChild<TSqlForm>(caption + QLatin1Char(' ') + sql);
    if (form == nullptr)
        return nullptr;
    form->SetDB(database);
    form->show();
    form->SetSql(sql);
    form->Run();
    return form;
}

void TSqlWindowRunner::Run(TDBObjectFactory *database, const QString &sql, const QString &caption)
{
    if (m_pager != nullptr)
        RunSql(*m_pager, database, sql, caption);
    else
        TSqlForm::ShowDataModal(database, sql, m_modalParent);
}

void TSqlWindowRunner::RunSourceSql(const QString &sql)
{
    Run(SourceDBObject, sql, QStringLiteral("Source"));
}

void TSqlWindowRunner::RunTargetSql(const QString &sql)
{
    Run(TargetDBObject, sql, QStringLiteral("Target"));
}

void TSqlWindowRunner::ShowTargetSqlModal(const QString &sql)
{
    TSqlForm::ShowDataModal(TargetDBObject, sql, m_modalParent);
}
