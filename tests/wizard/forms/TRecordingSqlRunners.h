#pragma once
// Stand-ins for the main window's SQL windows: they keep the statements the wizard's pages ask
// to run, so a test sees what a person would have been shown.

#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/framework/UTargetSqlRunner.h"

#include <QStringList>

class TRecordingSourceRunner : public ISourceSqlRunner
{
public:
    void RunSourceSql(const QString &sql) override { Statements << sql; }
    QStringList Statements;
};

class TRecordingTargetRunner : public ITargetSqlRunner
{
public:
    void RunTargetSql(const QString &sql) override { Windows << sql; }
    void ShowTargetSqlModal(const QString &sql) override { Modal << sql; }
    QStringList Windows;
    QStringList Modal;
};
