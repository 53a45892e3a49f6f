/*
 * Designs a table in two grids, columns and indexes, and creates it through a table creator. The
 * grids are filled from a field list or a table definition. On OK they are validated, built into a
 * TTableInfo and run as a create statement followed by index statements; the SQL view builds the
 * same definition only to show its text. Each fill made by the program detaches the event gate for
 * its scope so the edit handlers stay quiet. SetTableCreator must come before any load, since
 * loads, name normalisation and validation all call the creator.
 */
#include "database/forms/UCreateTableDlg.h"

#include "database/UDBDictionary.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "database/forms/USqlMessageForm.h"
#include "foundation/UDataStructUtil.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"
#include "ui_UCreateTableDlg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {
// The first entry of the type mode combo; choosing it puts each column's detected type back.
const QString AutoDetect = QStringLiteral("Auto Detect");
// Only these two texts survive as index types; any other type read from a definition shows as
// empty and is built as NON_UNIQUE.
const QString Unique = QStringLiteral("UNIQUE");
const QString NonUnique = QStringLiteral("NON_UNIQUE");

// A combo box editor for one grid column; an editable one also takes a typed entry.
class TComboColumnDelegate final : public QStyledItemDelegate
{
public:
    TComboColumnDelegate(QObject *parent, bool editable) : QStyledItemDelegate(parent), m_editable(editable)
    {}

    // Entries may be set after the delegate is installed, as SetTableCreator does; each editor
    // made afterwards takes the current list.
    void SetEntries(const QStringList &entries) { m_entries = entries; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QComboBox(parent);
        editor->setEditable(m_editable);
        editor->addItems(m_entries);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // A text missing from the list is kept only by an editable combo. A fixed combo stays on
        // its first entry, so editing an empty index type and leaving it commits UNIQUE.
        const int found = combo->findText(text);
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (m_editable)
            combo->setEditText(text);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writes the combo's current text, so a type typed into the editable type column is stored
        // even when the creator does not list it.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    bool m_editable;
    QStringList m_entries;
};

// A cell that can be ticked but has no text edit; FreezeCells strips the check flag for view-only
// use.
QTableWidgetItem *CheckItem(bool ticked)
{
    auto *item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}
} // namespace

TCreateTableDlg::TCreateTableDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TCreateTableDlg>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(644, 388);
    auto *menu = new QMenu(m_ui->btnChangeView);
    menu->setObjectName(QStringLiteral("pmChangeView"));
    QAction *viewSql = menu->addAction(QStringLiteral("View SQL"), this, &TCreateTableDlg::pmiViewSQLClick);
    viewSql->setObjectName(QStringLiteral("pmiViewSQL"));
    QAction *viewForm =
        menu->addAction(QStringLiteral("View Form"), this, &TCreateTableDlg::pmiViewFormClick);
    viewForm->setObjectName(QStringLiteral("pmiViewForm"));
    m_ui->btnChangeView->setMenu(menu);
    // A click on the button's face shows the other view.
    connect(m_ui->btnChangeView, &QToolButton::clicked, this, [this] {
        if (m_ui->pnlSql->isVisible())
            pmiViewFormClick();
        else
            pmiViewSQLClick();
    });
    m_ui->btnInsertColumn->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_ui->btnDeleteColumn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_ui->btnInsertIndex->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_ui->btnDeleteIndex->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    // The type column's entries stay empty until SetTableCreator fills them.
    m_ui->grdColumns->setItemDelegateForColumn(colDataType, new TComboColumnDelegate(m_ui->grdColumns, true));
    auto *indexTypes = new TComboColumnDelegate(m_ui->grdIndexes, false);
    indexTypes->SetEntries({Unique, NonUnique});
    m_ui->grdIndexes->setItemDelegateForColumn(colIndexType, indexTypes);
    // Every column fits the dialog's width without scrolling: the check-box columns are as
    // wide as their captions, and the name column gives up the room a vertical scroll bar
    // takes once the rows outgrow the grid, instead of pushing the last caption out of sight.
    m_ui->grdColumns->setColumnWidth(colDataType, 110);
    m_ui->grdColumns->setColumnWidth(colDefault, 65);
    QHeaderView *header = m_ui->grdColumns->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(colFieldName, QHeaderView::Stretch);
    for (int column : {colNotNull, colPrimaryKey, colAutoIncrement})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_ui->grdIndexes->setColumnWidth(colIndexName, 170);
    m_ui->grdIndexes->setColumnWidth(colIndexColumns, 230);

    connect(m_ui->OKBtn, &QPushButton::clicked, this, &TCreateTableDlg::OKBtnClick);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TCreateTableDlg::CancelBtnClick);
    connect(m_ui->btnInsertColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertColumnClick);
    connect(m_ui->btnDeleteColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteColumnClick);
    connect(m_ui->btnInsertIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertIndexClick);
    connect(m_ui->btnDeleteIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteIndexClick);
    // Only the person's edits: every fill and mode change the program makes closes the gate.
    m_eventGate.Register(m_ui->cbbFieldTypeMode, &QComboBox::currentIndexChanged, this,
                         &TCreateTableDlg::cbbFieldTypeModeChange);
    m_eventGate.Register(m_ui->grdColumns, &QTableWidget::cellChanged, this,
                         [this](int row, int column) { grdColumnsAfterEdit(m_ui->grdColumns, row, column); });
    m_eventGate.Register(m_ui->grdIndexes, &QTableWidget::cellChanged, this,
                         [this](int row, int column) { grdColumnsAfterEdit(m_ui->grdIndexes, row, column); });
    // Parented to the dialog, so it lives as long as the dialog and is reused for every create
    // attempt.
    m_sqlMessageForm = new TSqlMessageForm(this);
}

TCreateTableDlg::~TCreateTableDlg() = default;

void TCreateTableDlg::SetTableCreator(TTableCreator *creator)
{
    m_tableCreator = creator;
    m_dataTypes = creator->GetDataTypes().ToQStringList();
    static_cast<TComboColumnDelegate *>(m_ui->grdColumns->itemDelegateForColumn(colDataType))
        ->SetEntries(m_dataTypes);
    // Columns the creator does not support are only hidden; their check cells still exist and
    // BuildTableInfo still reads their ticks.
    m_ui->grdColumns->setColumnHidden(colAutoIncrement, !creator->SupportsAutoIncrement());
    m_ui->grdColumns->setColumnHidden(colDefault, !creator->SupportsDefaultValue());
    m_ui->grdColumns->setColumnHidden(colNotNull, !creator->SupportsNotNull());
    m_ui->pcTable->setTabVisible(m_ui->pcTable->indexOf(m_ui->tsIndexes), creator->SupportsIndexes());
    // Refilling the mode combo would fire cbbFieldTypeModeChange. With the gate detached it stays
    // quiet, and index -1 leaves no mode chosen until a load selects Auto Detect.
    TEventGate::TDetached detached(m_eventGate);
    m_ui->cbbFieldTypeMode->clear();
    m_ui->cbbFieldTypeMode->addItem(AutoDetect);
    for (const QString &type : creator->GetTextTypes())
        m_ui->cbbFieldTypeMode->addItem(type);
    m_ui->cbbFieldTypeMode->setCurrentIndex(-1);
}

void TCreateTableDlg::SetDBDictionary(TDBDictionary *dictionary)
{
    // With no dictionary, or one without schemas, the schema controls are hidden and the list is
    // left as it was.
    const bool shown = dictionary != nullptr && dictionary->SupportsSchema();
    m_ui->lblSchema->setVisible(shown);
    m_ui->cbbSchema->setVisible(shown);
    if (!shown)
        return;
    TEventGate::TDetached detached(m_eventGate);
    m_ui->cbbSchema->clear();
    for (const QString &schema : dictionary->GetSchemas())
        m_ui->cbbSchema->addItem(schema);
    // A dictionary's DefaultSchema takes precedence; only when it is empty is the connection's
    // current schema chosen.
    SetSchema(!dictionary->DefaultSchema.isEmpty() ? dictionary->DefaultSchema
                                                   : dictionary->GetCurrentSchema());
}

void TCreateTableDlg::SetSchema(const QString &name)
{
    // A name missing from the list gives index -1, which clears the selection rather than adding
    // the name.
    m_ui->cbbSchema->setCurrentIndex(m_ui->cbbSchema->findText(name));
}

void TCreateTableDlg::SetTableName(const QString &name)
{
    // The name is normalised only once a creator is set; before that it is shown exactly as given.
    m_ui->edtTableName->setText(m_tableCreator != nullptr ? m_tableCreator->NormalizeTableName(name) : name);
}

QString TCreateTableDlg::GetTableName() const
{
    return m_ui->edtTableName->text();
}

void TCreateTableDlg::SetViewOnly()
{
    m_viewOnly = true;
    m_ui->btnInsertColumn->hide();
    m_ui->btnDeleteColumn->hide();
    m_ui->btnInsertIndex->hide();
    m_ui->btnDeleteIndex->hide();
    m_ui->edtTableName->setReadOnly(true);
    m_ui->cbbSchema->setEnabled(false);
    m_ui->cbbFieldTypeMode->setEnabled(false);
    for (QTableWidget *grid : {m_ui->grdColumns, m_ui->grdIndexes})
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TCreateTableDlg::FreezeCells()
{
    // A check box's own click toggles it whatever the grid's edit triggers: the cells lose
    // the flags that let a person change them, and keep their ticks on show.
    for (QTableWidget *grid : {m_ui->grdColumns, m_ui->grdIndexes})
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (QTableWidgetItem *item = grid->item(row, column))
                    item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

void TCreateTableDlg::ClearGrids()
{
    m_ui->grdColumns->setRowCount(0);
    m_ui->grdIndexes->setRowCount(0);
    // The detected types are cleared with the rows so that Auto Detect never finds the names of an
    // earlier load.
    m_detectedTypes.Clear();
}

QString TCreateTableDlg::UniqueColumnName(const QString &name) const
{
    // The candidate is normalised first, then passed through MakeUniqueName, under the creator's
    // field-name length limit, until it differs from every name already in the grid. Because loads
    // add rows one by one, two source fields that normalise to the same name still end up with
    // distinct names.
    QString unique = m_tableCreator->NormalizeFieldName(name);
    const auto used = [this](const QString &candidate) {
        for (int row = 0; row < m_ui->grdColumns->rowCount(); ++row)
            if (CellText(m_ui->grdColumns, row, colFieldName) == candidate)
                return true;
        return false;
    };
    while (used(unique))
        unique = UDataStructUtil::MakeUniqueName(unique, m_tableCreator->MaxFieldNameLength(), 4);
    return unique;
}

void TCreateTableDlg::AddColumnRow(int row, const QString &name, const QString &type,
                                   const QString &defaultValue, bool notNull, bool primaryKey,
                                   bool autoIncrement)
{
    QTableWidget *grid = m_ui->grdColumns;
    // Every cell gets its own item, so rows made here never give CellText or IsTicked a null item.
    grid->insertRow(row);
    grid->setItem(row, colFieldName, new QTableWidgetItem(name));
    grid->setItem(row, colDataType, new QTableWidgetItem(type));
    grid->setItem(row, colDefault, new QTableWidgetItem(defaultValue));
    grid->setItem(row, colNotNull, CheckItem(notNull));
    grid->setItem(row, colPrimaryKey, CheckItem(primaryKey));
    grid->setItem(row, colAutoIncrement, CheckItem(autoIncrement));
}

void TCreateTableDlg::AddIndexRow(int row, const QString &name, const QString &columns,
                                  const QString &indexType)
{
    QTableWidget *grid = m_ui->grdIndexes;
    grid->insertRow(row);
    grid->setItem(row, colIndexName, new QTableWidgetItem(name));
    grid->setItem(row, colIndexColumns, new QTableWidgetItem(columns));
    grid->setItem(row, colIndexType, new QTableWidgetItem(indexType));
}

void TCreateTableDlg::SelectAutoDetect()
{
    // This runs under the loader's detached gate, so the mode change handler does not fire; the
    // grid already holds the detected types.
    m_ui->cbbFieldTypeMode->setCurrentIndex(m_ui->cbbFieldTypeMode->findText(AutoDetect));
}

void TCreateTableDlg::ActivateIndexesThenColumns()
{
    // The two calls leave the columns tab current, whichever tab was open before.
    m_ui->pcTable->setCurrentWidget(m_ui->tsIndexes);
    m_ui->pcTable->setCurrentWidget(m_ui->tsColumns);
}

void TCreateTableDlg::LoadFieldList()
{
    TEventGate::TDetached detached(m_eventGate);
    ClearGrids();
    // Without a list, both grids stay empty and the mode combo keeps no choice.
    if (m_fieldList == nullptr || m_fieldList->IsEmpty())
        return;
    for (int index = 0; index < m_fieldList->Count(); ++index) {
        const QString name = UniqueColumnName(m_fieldList->Names(index));
        // Each entry is name=type; an entry with no type takes the creator's default type.
        QString type = m_fieldList->ValueFromIndex(index);
        if (type.isEmpty())
            type = m_tableCreator->GetDefaultFieldType();
        // The key is the unique name the grid shows, so cbbFieldTypeModeChange can find the type
        // by the cell text.
        m_detectedTypes.SetValues(name, type);
        AddColumnRow(m_ui->grdColumns->rowCount(), name, type, QString(), false, false, false);
    }
    SelectAutoDetect();
    ActivateIndexesThenColumns();
}

void TCreateTableDlg::LoadTableInfo(const TTableInfo &info)
{
    TEventGate::TDetached detached(m_eventGate);
    SetSchema(info.Schema);
    SetTableName(info.TableName);
    // Only a view-only dialog is retitled, as schema.table or as the bare name when there is no
    // schema.
    if (m_viewOnly)
        setWindowTitle(info.Schema.isEmpty() ? info.TableName
                                             : info.Schema + QLatin1Char('.') + info.TableName);
    ClearGrids();
    // Kept so BuildTableInfo passes it back, and the creator reads the defaults the same way the
    // definition did.
    m_defaultsAreExpressions = info.DefaultsAreExpressions;
    // An empty definition returns before the index loop, so no index rows appear even when the
    // definition lists indexes.
    if (info.FieldNames.IsEmpty())
        return;
    for (const QString &column : info.FieldNames) {
        const QString name = UniqueColumnName(column);
        QString type = info.FieldTypes.Values(column);
        if (type.isEmpty())
            type = m_tableCreator->GetDefaultFieldType();
        m_detectedTypes.SetValues(name, type);
        AddColumnRow(m_ui->grdColumns->rowCount(), name, type, info.DefaultValues.Values(column),
                     info.IsNotNull(column), info.IsPrimaryKey(column), info.IsAutoInc(column));
    }
    SelectAutoDetect();
    for (int index = 0; index < info.IndexFields.Count(); ++index) {
        const QString indexName = info.IndexFields.Names(index);
        // A comma list such as "A,B" is split, each name is cased by the creator, and the names
        // are joined again with commas.
        const QStringList columns = info.IndexFields.ValueFromIndex(index).split(QLatin1Char(','));
        QStringList cased;
        for (const QString &column : columns)
            cased.append(m_tableCreator->ApplyNameCase(column));
        const QString indexType = info.IndexTypes.Values(indexName);
        AddIndexRow(m_ui->grdIndexes->rowCount(), indexName, cased.join(QLatin1Char(',')),
                    indexType == Unique || indexType == NonUnique ? indexType : QString());
    }
    ActivateIndexesThenColumns();
    // Freezing comes after the fill, because every new item carries the editable and check flags.
    if (m_viewOnly)
        FreezeCells();
}

void TCreateTableDlg::cbbFieldTypeModeChange()
{
    TEventGate::TDetached detached(m_eventGate);
    const QString mode = m_ui->cbbFieldTypeMode->currentText();
    for (int row = 0; row < m_ui->grdColumns->rowCount(); ++row) {
        const QString type =
            mode != AutoDetect ? mode : m_detectedTypes.Values(CellText(m_ui->grdColumns, row, colFieldName));
        m_ui->grdColumns->item(row, colDataType)->setText(type);
    }
}

void TCreateTableDlg::grdColumnsAfterEdit(QTableWidget *grid, int row, int column)
{
    // Only un-ticking Not Null in the columns grid acts: it clears the row's Primary Key and Auto
    // Increment ticks. Ticking it, or editing any other cell, changes nothing.
    if (grid != m_ui->grdColumns || column != colNotNull || IsTicked(row, colNotNull))
        return;
    // The gate is detached so the two tick changes do not come back into this handler.
    TEventGate::TDetached detached(m_eventGate);
    SetTicked(row, colPrimaryKey, false);
    SetTicked(row, colAutoIncrement, false);
}

QString TCreateTableDlg::CellText(const QTableWidget *grid, int row, int column) const
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Reads the columns grid only; an absent item counts as unticked.
bool TCreateTableDlg::IsTicked(int row, int column) const
{
    const QTableWidgetItem *item = m_ui->grdColumns->item(row, column);
    return item != nullptr && item->checkState() == Qt::Checked;
}

void TCreateTableDlg::SetTicked(int row, int column, bool ticked)
{
    if (QTableWidgetItem *item = m_ui->grdColumns->item(row, column))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TCreateTableDlg::InsertRow(QTableWidget *grid, bool isColumns)
{
    TEventGate::TDetached detached(m_eventGate);
    // The new row goes right after the selected one, or at the top when nothing is selected. With
    // row 2 selected it becomes row 3; in an empty grid it becomes row 0.
    int selected = grid->currentRow();
    if (selected >= grid->rowCount())
        selected = grid->rowCount() - 1;
    const int row = selected < 0 ? 0 : selected + 1;
    if (isColumns)
        AddColumnRow(row, QString(), QString(), QString(), false, false, false);
    else
        AddIndexRow(row, QString(), QString(), Unique);
    grid->setCurrentCell(row, 0);
}

void TCreateTableDlg::DeleteRow(QTableWidget *grid, const QString &message)
{
    if (grid->rowCount() == 0)
        return;
    int selected = grid->currentRow();
    if (selected >= grid->rowCount())
        selected = grid->rowCount() - 1;
    // Rows exist but none is current: a warning appears and nothing is removed.
    if (selected < 0) {
        UUserDialogs::ShowMessage(message, mtWarning);
        return;
    }
    TEventGate::TDetached detached(m_eventGate);
    grid->removeRow(selected);
}

void TCreateTableDlg::btnInsertColumnClick()
{
    InsertRow(m_ui->grdColumns, true);
}

void TCreateTableDlg::btnDeleteColumnClick()
{
    DeleteRow(m_ui->grdColumns, QStringLiteral("Please select the COLUMN you want to delete."));
}

void TCreateTableDlg::btnInsertIndexClick()
{
    InsertRow(m_ui->grdIndexes, false);
}

void TCreateTableDlg::btnDeleteIndexClick()
{
    DeleteRow(m_ui->grdIndexes, QStringLiteral("Please select the INDEX you want to delete."));
}

// Always returns false, so Validate can return its result directly. A null grid points the focus
// at the table name; a row of -1 focuses the grid without moving the current cell.
bool TCreateTableDlg::Fails(QTableWidget *grid, int row, int column, const QString &message)
{
    UUserDialogs::ShowMessage(message, mtWarning);
    if (grid == nullptr) {
        m_ui->edtTableName->setFocus();
        return false;
    }
    m_ui->pcTable->setCurrentWidget(grid == m_ui->grdColumns ? m_ui->tsColumns : m_ui->tsIndexes);
    grid->setFocus();
    if (row >= 0) {
        grid->setCurrentCell(row, column);
        grid->scrollToItem(grid->item(row, column));
    }
    return false;
}

bool TCreateTableDlg::Validate()
{
    // The checks run in order and the first failure stops them. Names are trimmed before every
    // test, and row numbers are shown counting from 1.
    const QString tableName = m_ui->edtTableName->text().trimmed();
    if (tableName.isEmpty())
        return Fails(nullptr, -1, 0, QStringLiteral("Please input Table Name"));
    QString problem = m_tableCreator->CheckTableName(tableName);
    if (!problem.isEmpty())
        return Fails(nullptr, -1, 0, problem);
    QTableWidget *columns = m_ui->grdColumns;
    if (columns->rowCount() == 0)
        return Fails(columns, -1, 0, QStringLiteral("No Field, Please add"));
    for (int row = 0; row < columns->rowCount(); ++row) {
        const QString rowText = QString::number(row + 1);
        const QString name = CellText(columns, row, colFieldName).trimmed();
        if (name.isEmpty())
            return Fails(columns, row, colFieldName,
                         QStringLiteral("Please input Field Name, Row: ") + rowText);
        problem = m_tableCreator->CheckFieldName(name);
        if (!problem.isEmpty())
            return Fails(columns, row, colFieldName, problem + QStringLiteral(" Row: ") + rowText);
        const QString type = CellText(columns, row, colDataType).trimmed();
        if (type.isEmpty())
            return Fails(columns, row, colDataType,
                         QStringLiteral("Please select Data Type, Row: ") + rowText);
        // A primary key tick on a type the creator cannot key is refused before any statement is
        // built.
        if (m_tableCreator->IsNoKeyType(type) && IsTicked(row, colPrimaryKey))
            return Fails(columns, row, colPrimaryKey,
                         QStringLiteral("can not set primary key to data type ") + type);
        // Trimmed names are compared exactly, case included. With "ID" in rows 1 and 3, the
        // message reads: Duplicate column name "ID" at row 1 and row 3.
        for (int earlier = 0; earlier < row; ++earlier)
            if (CellText(columns, earlier, colFieldName).trimmed() == name)
                return Fails(columns, row, colFieldName,
                             QStringLiteral("Duplicate column name \"") + name +
                                 QStringLiteral("\" at row ") + QString::number(earlier + 1) +
                                 QStringLiteral(" and row ") + rowText);
    }
    QTableWidget *indexes = m_ui->grdIndexes;
    // An empty indexes grid passes. An index's column list is only checked for being non-empty and
    // is not matched against the column names.
    for (int row = 0; row < indexes->rowCount(); ++row) {
        const QString rowText = QString::number(row + 1);
        const QString name = CellText(indexes, row, colIndexName).trimmed();
        if (name.isEmpty())
            return Fails(indexes, row, colIndexName,
                         QStringLiteral("Please input Index Name, Row: ") + rowText);
        problem = m_tableCreator->CheckIndexName(name);
        if (!problem.isEmpty())
            return Fails(indexes, row, colIndexName, problem + QStringLiteral(" Row: ") + rowText);
        if (CellText(indexes, row, colIndexColumns).trimmed().isEmpty())
            return Fails(indexes, row, colIndexColumns,
                         QStringLiteral("Please input Columns, Row: ") + rowText);
        for (int earlier = 0; earlier < row; ++earlier)
            if (CellText(indexes, earlier, colIndexName).trimmed() == name)
                return Fails(indexes, row, colIndexName,
                             QStringLiteral("Duplicate index name \"") + name + QStringLiteral("\" at row ") +
                                 QString::number(earlier + 1) + QStringLiteral(" and row ") + rowText);
    }
    return true;
}

std::unique_ptr<TTableInfo> TCreateTableDlg::BuildTableInfo() const
{
    auto info = std::make_unique<TTableInfo>();
    info->Schema = m_ui->cbbSchema->currentText();
    info->TableName = m_ui->edtTableName->text().trimmed();
    info->DefaultsAreExpressions = m_defaultsAreExpressions;
    const QTableWidget *columns = m_ui->grdColumns;
    for (int row = 0; row < columns->rowCount(); ++row) {
        const QString name = CellText(columns, row, colFieldName).trimmed();
        info->FieldNames.Add(name);
        info->FieldTypes.SetValues(name, CellText(columns, row, colDataType).trimmed());
        info->DefaultValues.SetValues(name, CellText(columns, row, colDefault).trimmed());
        // Each tick is stored as a catalog flag text under the column's name, so the creator reads
        // it the same way as a flag read from a database.
        info->NotNullFields.SetValues(name, UBoolText::CatalogFlag(IsTicked(row, colNotNull)));
        info->PrimaryKeyFields.SetValues(name, UBoolText::CatalogFlag(IsTicked(row, colPrimaryKey)));
        info->AutoIncFields.SetValues(name, UBoolText::CatalogFlag(IsTicked(row, colAutoIncrement)));
    }
    const QTableWidget *indexes = m_ui->grdIndexes;
    for (int row = 0; row < indexes->rowCount(); ++row) {
        const QString name = CellText(indexes, row, colIndexName).trimmed();
        info->IndexFields.SetValues(name, CellText(indexes, row, colIndexColumns).trimmed());
        // Anything but exactly UNIQUE, an empty cell included, is built as NON_UNIQUE.
        info->IndexTypes.SetValues(name, CellText(indexes, row, colIndexType) == Unique ? Unique : NonUnique);
    }
    return info;
}

void TCreateTableDlg::pmiViewSQLClick()
{
    m_ui->btnChangeView->setText(QStringLiteral("View SQL"));
    m_ui->pnlDesign->hide();
    m_ui->pnlSql->show();
    // The SQL is built from the grids as they stand, without Validate. The definition is lent to
    // the creator only for Build and is taken back on both the success and the error path.
    try {
        const std::unique_ptr<TTableInfo> info = BuildTableInfo();
        m_tableCreator->SetTableInfo(info.get());
        m_tableCreator->Build();
        m_tableCreator->SetTableInfo(nullptr);
        m_ui->synSql->setPlainText(m_tableCreator->GetSqlText());
    } catch (const Exception &error) {
        m_tableCreator->SetTableInfo(nullptr);
        // On an error the SQL panel keeps whatever text it showed before.
        UUserDialogs::ShowMessage(error.Message(), mtError);
    }
}

void TCreateTableDlg::pmiViewFormClick()
{
    m_ui->btnChangeView->setText(QStringLiteral("View Form"));
    m_ui->pnlDesign->show();
    m_ui->pnlSql->hide();
}

void TCreateTableDlg::CreateTable()
{
    // The creator holds a raw pointer to this definition. Every path clears it before the
    // definition is destroyed: here, in the catch below, and in OKBtnClick for other exceptions.
    const std::unique_ptr<TTableInfo> info = BuildTableInfo();
    m_tableCreator->SetTableInfo(info.get());
    TSqlExecutor *executor = m_tableCreator->GetSqlExecutor();
    bool created = false;
    QString failedIndex;
    QString indexError;
    try {
        TWaitCursor waitCursor;
        // Index statements run only after the table exists. The first index that fails stops the
        // rest, so any later indexes are not attempted.
        created = m_tableCreator->CreateTableOnly();
        if (created) {
            for (const QString &statement : m_tableCreator->GetIndexSqls()) {
                try {
                    // A statement the creator built runs alone, never split at a ";" in a name.
                    executor->ExecuteStatement(statement);
                } catch (const EDatabaseError &error) {
                    failedIndex = statement;
                    indexError = error.Message();
                    break;
                }
            }
        }
    } catch (const EDatabaseError &error) {
        // The database refused the table: the person corrects the definition and tries again.
        m_tableCreator->SetTableInfo(nullptr);
        TLog::Global()->Debug(QStringLiteral("TCreateTableDlg: ") + error.Message());
        UUserDialogs::ShowMessage(QStringLiteral("Table create failed.\r\n") + error.Message(), mtError);
        return;
    }
    // The result form shows either the failing index statement or the whole creator SQL, with an
    // error mark when the table or an index failed.
    m_tableCreator->SetTableInfo(nullptr);
    if (!failedIndex.isEmpty()) {
        // The table is there; the page must see it, and the person must know which index is not.
        m_sqlMessageForm->SetMessage(QStringLiteral("Table ") + info->TableName +
                                         QStringLiteral(" created, but an index create failed: ") +
                                         indexError,
                                     true);
        m_sqlMessageForm->SetSql(failedIndex);
    } else {
        m_sqlMessageForm->SetMessage(
            created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed."), !created);
        m_sqlMessageForm->SetSql(m_tableCreator->GetSqlText());
    }
    m_sqlMessageForm->exec();
    // The flag is set only after the result form closes; a success also closes the dialog with
    // accept.
    m_created = created;
    if (created)
        accept();
}

void TCreateTableDlg::OKBtnClick()
{
    // A view-only dialog just closes and leaves the flag untouched.
    if (m_viewOnly) {
        accept();
        return;
    }
    // The flag is cleared first, so a failed attempt never keeps a true value from before.
    m_created = false;
    if (!Validate())
        return;
    try {
        CreateTable();
    } catch (const Exception &error) {
        m_tableCreator->SetTableInfo(nullptr);
        TLog::Global()->Error(QStringLiteral("TCreateTableDlg.OKBtnClick: ") + error.Message());
        UUserDialogs::ShowMessage(error.Message(), mtError);
    }
}

void TCreateTableDlg::CancelBtnClick()
{
    reject();
}

void TCreateTableDlg::reject()
{
    // Cancel, Escape and the window's close button all reach this override, so each of them leaves
    // Created false.
    m_created = false;
    QDialog::reject();
}
