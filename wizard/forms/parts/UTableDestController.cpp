/*
 * Drives the table destination part. The two views fill combo boxes and a grid from the target
 * database's dictionary with events detached, and raise DoChange for the person's edits. The
 * controllers copy between views and options in DoLoadSessionOptions and DoSaveSessionOptions.
 * TTableDestController links the halves: a schema change writes the new schema into the part's
 * options and hands it to the table half, which refills its list while keeping the chosen name. A
 * source change proposes the source's title as the table, and only the table half's changes reach
 * ViewChanged.
 */
#include "wizard/forms/parts/UTableDestController.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UCreateTableCommand.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"
#include "wizard/forms/framework/UNameLookup.h"
#include "wizard/forms/framework/UTargetSqlRunner.h"
#include "wizard/forms/parts/UTableDestUIPackage.h"
#include "wizard/parts/UDestSchemaOptions.h"
#include "wizard/parts/UDestTableOptions.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/UTableDestOptions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

namespace {
// The dictionary is resolved anew on each call; the views keep the reference they are given.
TDBDictionary &TargetDictionary()
{
    return *UPartObjects::TargetDB().GetDBDictionary();
}

// Qt chooses the first item of a list that gets its first items; a filled list here starts
// with no choice, as the person has made none.
void Fill(QComboBox &combo, const QStringList &items)
{
    combo.clear();
    combo.addItems(items);
    combo.setCurrentIndex(-1);
}

bool UsesUpdateKey(const QString &loadType)
{
    // Only these two exact, case-sensitive names need a key; "update" in lower case does not.
    return loadType == QLatin1String("Update") || loadType == QLatin1String("Upsert");
}

// Returns false so Validate can hand the result straight back after showing the message and
// focusing the control.
bool Refused(QWidget *control, const QString &message)
{
    UUserDialogs::ShowMessage(message);
    control->setFocus();
    return false;
}
} // namespace

TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary)
{
    // Registered rather than plainly connected, so the view's gate can hold it back while code
    // fills the combo.
    RegisterEvent(m_package.cbbDestSchema, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged,
                  [this] { UUserDialogs::Guarded([this] { SchemaChange(); }); });
    if (!m_dictionary.SupportsSchema()) {
        m_package.lblDestSchema->setVisible(false);
        m_package.cbbDestSchema->setVisible(false);
    }
    FillSchemas();
}

void TDestSchemaView::FillSchemas()
{
    {
        // The inner scope ends the detachment before SelectSchema, which detaches on its own and
        // then fills the table list.
        TEventGate::TDetached detached(Gate());
        Fill(*m_package.cbbDestSchema, m_dictionary.GetSchemas().ToQStringList());
    }
    SelectSchema(m_dictionary.GetCurrentSchema());
}

void TDestSchemaView::SelectSchema(const QString &name)
{
    QComboBox &combo = *m_package.cbbDestSchema;
    {
        TEventGate::TDetached detached(Gate());
        int index = UNameLookup::IndexOf(combo, name);
        // Among schemas {A, B}, an unknown "X" chooses A, while an empty name keeps index -1 and
        // no schema is chosen.
        if (index < 0 && !name.isEmpty() && combo.count() > 0)
            index = 0;
        combo.setCurrentIndex(index);
    }
    // The grid is refilled after the detached block closes.
    FillTableList();
}

void TDestSchemaView::FillTableList()
{
    QTableWidget *grid = m_package.grdTableList;
    if (grid == nullptr)
        return;
    // Lists the tables of whatever schema text the combo shows; zeroing the rows drops old items,
    // and each name goes into column 0.
    const QStringList names = m_dictionary.GetTableNames(GetSchema()).ToQStringList();
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < names.size(); ++row)
        grid->setItem(row, 0, new QTableWidgetItem(names.at(row)));
}

QString TDestSchemaView::GetSchema() const
{
    return m_package.cbbDestSchema->currentText();
}

void TDestSchemaView::SchemaChange()
{
    {
        // The wait cursor covers only the refill and is gone before DoChange runs its listeners.
        TWaitCursor wait;
        FillTableList();
    }
    DoChange(m_package.cbbDestSchema);
}

TDestTableView::TDestTableView(TDestTableUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary)
{
    RegisterEvent(m_package.btnNewTable, QStringLiteral("OnClick"), &QAbstractButton::clicked,
                  [this] { UUserDialogs::Guarded([this] { NewTableClick(); }); });
    RegisterEvent(m_package.btnRefreshTables, QStringLiteral("OnClick"), &QAbstractButton::clicked,
                  [this] { UUserDialogs::Guarded([this] { RefreshTablesClick(); }); });
    RegisterEvent(m_package.cbbDestTable, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged,
                  [this] { UUserDialogs::Guarded([this] { TableChange(); }); });
    RegisterEvent(m_package.cbbLoadType, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged,
                  [this] { UUserDialogs::Guarded([this] { LoadTypeChange(); }); });
    // The key may also be typed, so every text counts.
    RegisterEvent(m_package.cbbUpdateKey, QStringLiteral("OnChange"), &QComboBox::currentTextChanged,
                  [this] { UUserDialogs::Guarded([this] { DoChange(m_package.cbbUpdateKey); }); });
    // Not registered: showing data is no change of the part.
    if (m_package.btnShowTableData != nullptr)
        QObject::connect(m_package.btnShowTableData, &QAbstractButton::clicked, m_package.btnShowTableData,
                         [this] { UUserDialogs::Guarded([this] { ShowTableDataClick(); }); });
    if (m_package.btnShowTableCount != nullptr)
        QObject::connect(m_package.btnShowTableCount, &QAbstractButton::clicked, m_package.btnShowTableCount,
                         [this] { UUserDialogs::Guarded([this] { ShowTableCountClick(); }); });
    // The creator is made and m_schema starts as the dictionary's current schema before the first
    // FillTables lists it.
    m_creator = std::make_unique<TDestTableCreator>();
    m_schema = m_dictionary.GetCurrentSchema();
    FillTables();
}

TDestTableView::~TDestTableView() = default;

bool TDestTableView::Validate()
{
    // Checks stop at the first failure. Table and load type are tested after trimming, the update
    // key as it stands.
    if (GetTable().trimmed().isEmpty())
        return Refused(m_package.cbbDestTable, QStringLiteral("select table name"));
    if (GetLoadType().trimmed().isEmpty())
        return Refused(m_package.cbbLoadType, QStringLiteral("select load type"));
    if (UsesUpdateKey(GetLoadType()) && GetUpdateKey().isEmpty())
        return Refused(m_package.cbbUpdateKey, QStringLiteral("select update key"));
    return true;
}

void TDestTableView::FillTables()
{
    TEventGate::TDetached detached(Gate());
    // Leaves no table chosen; callers that need the old choice restore it through SetTable.
    Fill(*m_package.cbbDestTable, m_dictionary.GetTableNames(m_schema).ToQStringList());
}

void TDestTableView::SetSchema(const QString &name)
{
    // Names are compared with case, and the same name returns early, keeping the list and the
    // choice.
    if (name == m_schema)
        return;
    m_schema = name;
    // The text is read before the refill clears it; table T chosen under S1 stays chosen under S2
    // only if S2 lists T.
    const QString remembered = GetTable();
    FillTables();
    SetTable(remembered);
}

QString TDestTableView::GetTable() const
{
    return m_package.cbbDestTable->currentText();
}

void TDestTableView::SetTable(const QString &name)
{
    {
        TEventGate::TDetached detached(Gate());
        // Choosing detached keeps TableChange from firing, but the update keys are still rebuilt
        // for the new choice.
        m_package.cbbDestTable->setCurrentIndex(UNameLookup::IndexOf(*m_package.cbbDestTable, name));
    }
    FillUpdateKeys();
}

void TDestTableView::SetTableAndNotify(const QString &name)
{
    SetTable(name);
    // DoChange gets no sender and fires only when the proposed name matched a listed table.
    if (!GetTable().isEmpty())
        DoChange(nullptr);
}

void TDestTableView::FillUpdateKeys()
{
    TEventGate::TDetached detached(Gate());
    QComboBox &keys = *m_package.cbbUpdateKey;
    // Keys and typed text are cleared first, so a table with no choice leaves an empty key.
    keys.clear();
    keys.setEditText(QString());
    if (m_package.cbbDestTable->currentIndex() < 0)
        return;
    const QString table = GetTable();
    // Field names not already among the unique columns are appended, so no column appears twice;
    // unique {ID} and fields {ID, NAME} give ID, NAME.
    QStringList names = m_dictionary.GetUniqueColumns(m_schema, table).ToQStringList();
    const QStringList columns = m_dictionary.GetFieldNames(m_schema, table).ToQStringList();
    for (const QString &column : columns)
        if (!names.contains(column))
            names << column;
    Fill(keys, names);
}

QString TDestTableView::GetLoadType() const
{
    return m_package.cbbLoadType->currentText();
}

void TDestTableView::SetLoadType(const QString &loadType)
{
    {
        TEventGate::TDetached detached(Gate());
        // Chosen detached, so LoadTypeChange does not fire, yet the key's visibility still follows
        // the new type.
        m_package.cbbLoadType->setCurrentIndex(UNameLookup::IndexOf(*m_package.cbbLoadType, loadType));
    }
    ShowUpdateKey();
}

void TDestTableView::ShowUpdateKey()
{
    const bool shown = UsesUpdateKey(GetLoadType());
    m_package.lblUpdateKey->setVisible(shown);
    m_package.cbbUpdateKey->setVisible(shown);
}

QString TDestTableView::GetUpdateKey() const
{
    return m_package.cbbUpdateKey->currentText();
}

void TDestTableView::SetUpdateKey(const QString &name)
{
    TEventGate::TDetached detached(Gate());
    QComboBox &keys = *m_package.cbbUpdateKey;
    keys.setCurrentIndex(UNameLookup::IndexOf(keys, name));
    // An unmatched name also leaves no typed text behind.
    if (keys.currentIndex() < 0)
        keys.setEditText(QString());
}

void TDestTableView::SetSourceOptions(TObject *sourceOptions)
{
    m_creator->SetSourceOptions(sourceOptions);
}

void TDestTableView::TableChange()
{
    // Keys are rebuilt for the new table before listeners hear of the change.
    FillUpdateKeys();
    DoChange(m_package.cbbDestTable);
}

void TDestTableView::LoadTypeChange()
{
    ShowUpdateKey();
    DoChange(m_package.cbbLoadType);
}

void TDestTableView::NewTableClick()
{
    // The creator gets this view's schema on every click, and nothing changes when Execute returns
    // false.
    m_creator->DestSchema = m_schema;
    if (!m_creator->Execute())
        return;
    // The list is refilled so that the new table can be chosen before DoChange.
    FillTables();
    SetTable(m_creator->GetNewTableName());
    DoChange(m_package.btnNewTable);
}

void TDestTableView::RefreshTablesClick()
{
    // Refilling and then restoring the name keeps the choice if the table still exists; no change
    // is raised.
    const QString remembered = GetTable();
    FillTables();
    SetTable(remembered);
}

void TDestTableView::ShowTableDataClick()
{
    // Only a table chosen from the list, with index 0 or above, is queried.
    if (m_package.cbbDestTable->currentIndex() >= 0)
        UTargetSqlRunner::RunTargetSql(m_dictionary.GetSelectSql(m_schema, GetTable()));
}

void TDestTableView::ShowTableCountClick()
{
    if (m_package.cbbDestTable->currentIndex() >= 0)
        UTargetSqlRunner::RunTargetSql(m_dictionary.GetCountSql(m_schema, GetTable()));
}

void TDestSchemaController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TDestSchemaOptions>(model);
}

void TDestSchemaController::BindUIPackage()
{
    // Built against the target dictionary, with SetView taking the view.
    m_view =
        SetView(std::make_unique<TDestSchemaView>(*PackageAs<TDestSchemaUIPackage>(), TargetDictionary()));
}

void TDestSchemaController::DoLoadSessionOptions()
{
    TEventGate::TDetached detached(m_view->Gate());
    // SelectSchema also refills the table grid for the loaded schema.
    m_view->SelectSchema(m_options->DestSchema);
}

void TDestSchemaController::DoSaveSessionOptions()
{
    m_options->DestSchema = m_view->GetSchema();
}

void TDestTableController::SetModel(TDataConvertModel *model)
{
    TDestController::SetModel(model);
    m_options = TRttiUtil::Cast<TDestTableOptions>(model);
}

void TDestTableController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TDestTableView>(*PackageAs<TDestTableUIPackage>(), TargetDictionary()));
    // The view gets the source options held so far; later ones arrive through SetSourceOptions.
    m_view->SetSourceOptions(SourceOptions());
}

void TDestTableController::SetSourceOptions(TSourceOptions *sourceOptions)
{
    TDestController::SetSourceOptions(sourceOptions);
    // Before BindUIPackage there is no view, and the base keeps the options for BindUIPackage to
    // pass on.
    if (m_view != nullptr)
        m_view->SetSourceOptions(sourceOptions);
}

void TDestTableController::DoLoadSessionOptions()
{
    // Schema comes first so the list is right, then the table before the keys it lists, then the
    // load type, which sets the key's visibility.
    TEventGate::TDetached detached(m_view->Gate());
    m_view->SetSchema(m_options->Schema);
    m_view->SetTable(m_options->DestTable);
    m_view->SetLoadType(m_options->LoadType);
    m_view->SetUpdateKey(m_options->UpdateKey);
}

void TDestTableController::DoSaveSessionOptions()
{
    // This half saves no schema; the part's schema handler writes it.
    m_options->DestTable = m_view->GetTable();
    m_options->LoadType = m_view->GetLoadType();
    m_options->UpdateKey = m_view->GetUpdateKey();
    // The person's choice replaces a load type the file could not name.
    if (!m_options->LoadType.isEmpty())
        m_options->InvalidLoadType.clear();
}

void TDestTableController::SchemaChanged(const TDestSchemaOptions &schemaOptions)
{
    // Refills only when the schema differs, keeping the chosen table if the new schema has it.
    m_view->SetSchema(schemaOptions.DestSchema);
}

void TDestTableController::SourceItemChanged()
{
    // Without source options nothing is proposed.
    if (SourceOptions() != nullptr)
        m_view->SetTableAndNotify(SourceOptions()->SourceTitle());
}

TTableDestController::TTableDestController()
    : m_schemaController(std::make_unique<TDestSchemaController>()),
      m_tableController(std::make_unique<TDestTableController>())
{
    // A schema change refills the tables; it changes no target by itself.
    m_schemaController->OnChange = [this](QObject *) {
        // Copies the schema half's DestSchema into the part's options, then tells the table half;
        // the change goes no higher.
        m_options->SetSchema(m_options->SchemaOptions()->DestSchema);
        m_tableController->SchemaChanged(*m_options->SchemaOptions());
    };
    m_tableController->OnChange = [this](QObject *sender) { ViewChanged(sender); };
    AddSubController(m_schemaController.get());
    AddSubController(m_tableController.get());
}

TTableDestController::~TTableDestController() = default;

void TTableDestController::SetModel(TDataConvertModel *model)
{
    TDestController::SetModel(model);
    m_options = TRttiUtil::Cast<TTableDestOptions>(model);
    BindSubControllers({{m_schemaController.get(), m_options->SchemaOptions()},
                        {m_tableController.get(), m_options->TableOptions()}});
}

void TTableDestController::InitUIForSubControllers()
{
    auto *package = PackageAs<TTableDestUIPackage>();
    BindSubControllers({{m_schemaController.get(), package->SchemaPackage()},
                        {m_tableController.get(), package->TablePackage()}});
    // Given after the binding, so the freshly made table view also gets the source options.
    m_tableController->SetSourceOptions(SourceOptions());
}

void TTableDestController::SetSourceOptions(TSourceOptions *sourceOptions)
{
    TDestController::SetSourceOptions(sourceOptions);
    m_tableController->SetSourceOptions(sourceOptions);
}

void TTableDestController::SourceChanged()
{
    m_tableController->SourceItemChanged();
}

void TTableDestController::View()
{
    // Schema and table come from the options, not from the combos.
    UTargetSqlRunner::ShowTargetSqlModal(
        TargetDictionary().GetSelectSql(m_options->GetSchema(), m_options->GetTable()));
}
