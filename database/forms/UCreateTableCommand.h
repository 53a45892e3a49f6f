#pragma once
// The three ways to the create-table dialog: the command that owns the dialog and runs it
// from a field list or from a definition; "Create Table" of an object browser (an empty
// dialog on that database); and "New Table" of the destination table page (a definition
// derived from the copy's source, on the target database).

#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>
#include <memory>

class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TSqlExecutor;
class TTableCreateHelper;
class TTableCreator;
class TTableInfo;

class TCreateTableCommand final : public TObject
{
    QM_OBJECT(UCreateTableCommand, TCreateTableCommand)
public:
    TCreateTableCommand();
    ~TCreateTableCommand() override;

    // None of the three is owned.
    void SetDBDictionary(TDBDictionary *dictionary) { m_dictionary = dictionary; }
    void SetHelper(TTableCreateHelper *helper) { m_helper = helper; }
    void SetTableCreator(TTableCreator *creator);

    // From the helper's mapped columns (or the field list kept from before); true when the
    // table was created.
    bool Run();
    bool RunWithTableInfo(const TTableInfo &info);
    QString GetNewTableName() const;

    TCreateTableDlg *Dialog() const { return m_dialog.get(); }
    const TStringList &FieldList() const { return m_fieldList; }

private:
    bool ShowDialog();

    TStringList m_fieldList;
    TTableCreateHelper *m_helper = nullptr;
    TTableCreator *m_tableCreator = nullptr;
    std::unique_ptr<TCreateTableDlg> m_dialog;
    TDBDictionary *m_dictionary = nullptr;
};

class TNewTableCreator final : public TObject
{
    QM_OBJECT(UCreateTableCommand, TNewTableCreator)
public:
    // Not owned.
    void SetDBObject(TDBObjectFactory *database) { m_database = database; }
    // An empty dialog on the database object's connection; true when a table was created.
    bool Execute();
    QString GetNewTableName() const { return m_newTableName; }

private:
    TDBObjectFactory *m_database = nullptr;
    QString m_newTableName;
};

class TDestTableCreator final : public TObject
{
    QM_OBJECT(UCreateTableCommand, TDestTableCreator)
public:
    // On the process-wide target database object; raises when there is none.
    TDestTableCreator();
    ~TDestTableCreator() override;

    // The source part's options, not owned; read through the reader the wizard registers.
    void SetSourceOptions(TObject *sourceOptions) { m_sourceOptions = sourceOptions; }
    // Written by the destination table page before each run.
    QString DestSchema;

    // Failures of the mapping (a source table that cannot be read) reach the caller.
    bool Execute();
    QString GetNewTableName() const;

    TCreateTableCommand &Command() const { return *m_command; }

private:
    QString m_destKindName;
    TObject *m_sourceOptions = nullptr;
    std::unique_ptr<TCreateTableCommand> m_command;
    TSqlExecutor *m_sqlExecutor = nullptr;
    std::unique_ptr<TTableCreator> m_tableCreator;
    std::unique_ptr<TTableCreateHelper> m_helper;
};
