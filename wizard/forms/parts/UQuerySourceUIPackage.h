#pragma once
// The controls of the query source part: the SQL editor, and optionally the button that
// shows the query's data on the page and the one that runs it in an SQL window.

#include "wizard/forms/framework/USourceUIPackage.h"

#include <memory>

class QAbstractButton;
class TSqlEditor;

class TSourceQueryUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UQuerySourceUIPackage, TSourceQueryUIPackage)
public:
    void Bind(QWidget *form) override;
    TSqlEditor *edtSql = nullptr;
    // nullptr on a page without them.
    QAbstractButton *btnGetFields = nullptr;
    QAbstractButton *btnRun = nullptr;
};

class TQuerySourceUIPackage final : public TSourceUIPackage
{
    QM_OBJECT(UQuerySourceUIPackage, TQuerySourceUIPackage)
public:
    TQuerySourceUIPackage();
    TSourceQueryUIPackage *QueryPackage() const { return m_queryPackage; }

private:
    TSourceQueryUIPackage *m_queryPackage = nullptr;
};
