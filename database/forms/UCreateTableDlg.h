#pragma once
// The create-table dialog: the new table's columns (name, type, default, not null, primary
// key, auto increment) and indexes, the statements they make, and their run on the chosen
// connection. The dialog only edits a table definition; the kind's table creator makes and
// runs the statements.

#include "foundation/UStringList.h"
#include "foundation/forms/UEventGate.h"

#include <QDialog>
#include <memory>

class QTableWidget;
class TDBDictionary;
class TSqlMessageForm;
class TTableCreator;
class TTableInfo;

namespace Ui {
class TCreateTableDlg;
}

class TCreateTableDlg final : public QDialog
{
    Q_OBJECT

public:
    enum TColumn
    {
        colFieldName,
        colDataType,
        colDefault,
        colNotNull,
        colPrimaryKey,
        colAutoIncrement
    };
    enum TIndexColumn
    {
        colIndexName,
        colIndexColumns,
        colIndexType
    };

    explicit TCreateTableDlg(QWidget *parent = nullptr);
    ~TCreateTableDlg() override;

    // Not owned. Sets the type entries, the shown columns and pages, the field type modes.
    void SetTableCreator(TTableCreator *creator);
    // Not owned. Fills and shows the schema list when the kind has schemas.
    void SetDBDictionary(TDBDictionary *dictionary);
    void SetSchema(const QString &name);
    // Shown as the creator's normalised form of the name.
    void SetTableName(const QString &name);
    // Untrimmed, as entered.
    QString GetTableName() const;
    // name=type entries, not owned.
    void SetFieldList(const TStringList *fieldList) { m_fieldList = fieldList; }
    void LoadFieldList();
    void LoadTableInfo(const TTableInfo &info);
    // OK only closes, and nothing runs; the insert and delete buttons are hidden.
    // View-only: nothing can be changed, and LoadTableInfo titles the dialog with the table's
    // name instead of "Create Table".
    void SetViewOnly();
    bool IsViewOnly() const { return m_viewOnly; }
    // Whether the last OK created the table.
    bool Created() const { return m_created; }

    // A definition from the grids as they stand.
    std::unique_ptr<TTableInfo> BuildTableInfo() const;
    TSqlMessageForm *SqlMessageForm() const { return m_sqlMessageForm; }

    // Escape and the close box count as Cancel: the dialog is reused, so an earlier success
    // must not be read again.
    void reject() override;

public slots:
    void OKBtnClick();
    void CancelBtnClick();
    void pmiViewSQLClick();
    void pmiViewFormClick();
    void cbbFieldTypeModeChange();
    void btnInsertColumnClick();
    void btnDeleteColumnClick();
    void btnInsertIndexClick();
    void btnDeleteIndexClick();

private:
    void grdColumnsAfterEdit(QTableWidget *grid, int row, int column);
    void FreezeCells();
    void ClearGrids();
    void AddColumnRow(int row, const QString &name, const QString &type, const QString &defaultValue,
                      bool notNull, bool primaryKey, bool autoIncrement);
    void AddIndexRow(int row, const QString &name, const QString &columns, const QString &indexType);
    QString UniqueColumnName(const QString &name) const;
    void ActivateIndexesThenColumns();
    void SelectAutoDetect();
    void InsertRow(QTableWidget *grid, bool isColumns);
    void DeleteRow(QTableWidget *grid, const QString &message);
    bool Validate();
    bool Fails(QTableWidget *grid, int row, int column, const QString &message);
    QString CellText(const QTableWidget *grid, int row, int column) const;
    bool IsTicked(int row, int column) const;
    void SetTicked(int row, int column, bool ticked);
    void CreateTable();

    std::unique_ptr<Ui::TCreateTableDlg> m_ui;
    TSqlMessageForm *m_sqlMessageForm = nullptr;
    TTableCreator *m_tableCreator = nullptr;
    const TStringList *m_fieldList = nullptr;
    TStringList m_detectedTypes;
    bool m_viewOnly = false;
    bool m_created = false;
    // The loaded definition's defaults are SQL of the kind, as a catalog of the same kind
    // gave them; they go back to the creator the same way.
    bool m_defaultsAreExpressions = false;
    QStringList m_dataTypes;
    TEventGate m_eventGate;
};
