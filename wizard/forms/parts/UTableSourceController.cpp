/*
 * Lets the person pick the source table of a copy. The schema view and the table view fill their
 * combos from the source database's dictionary, and their controllers copy the choices to and from
 * the session options. TTableSourceController owns both sub-controllers and binds them in two
 * steps: SetModel pairs each with its half of the part's options, and InitUIForSubControllers
 * pairs each with its half of the page's controls. A schema change refills the table list. A table
 * change names the source, reports the change and refreshes the read-error line.
 */
#include "wizard/forms/parts/UTableSourceController.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UNameLookup.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/parts/UTableSourceUIPackage.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USourceSchemaOptions.h"
#include "wizard/parts/USourceTableOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {
// The dictionary pointer is dereferenced without a check.
TDBDictionary &SourceDictionary()
{
    return *UPartObjects::SourceDB().GetDBDictionary();
}

// A dictionary with no default schema set falls back to its current schema.
QString DefaultSchema(TDBDictionary &dictionary)
{
    return dictionary.DefaultSchema.isEmpty() ? dictionary.GetCurrentSchema() : dictionary.DefaultSchema;
}

// The index from IndexOf goes straight to the combo, so callers check for a current index below
// zero to tell that the name was missing.
void SelectByName(QComboBox &combo, const QString &name)
{
    combo.setCurrentIndex(UNameLookup::IndexOf(combo, name));
}

// The page's layout keeps the place of a hidden control, so the box takes the combo's cell.
void MoveToPlaceOf(QWidget &widget, QWidget &place)
{
    // A widget with no parent, or with a parent whose layout is not a grid, has no cell to take.
    auto *grid = place.parentWidget() == nullptr
                     ? nullptr
                     : qobject_cast<QGridLayout *>(place.parentWidget()->layout());
    const int index = grid == nullptr ? -1 : grid->indexOf(&place);
    // When either widget is not in the grid, the box is only shifted to the combo's x and keeps
    // its own y.
    if (index < 0 || grid->indexOf(&widget) < 0) {
        widget.move(place.x(), widget.y());
        return;
    }
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // The box gets the combo's row, column and spans. Removing the box before adding it keeps it
    // in the grid only once.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(&widget);
    grid->addWidget(&widget, row, column, rowSpan, columnSpan);
}

QString NotExistsText(const QString &what, const QString &name)
{
    return what + QLatin1Char('"') + name + QLatin1Char('"') + QStringLiteral(" not exists.");
}
} // namespace

TSourceSchemaView::TSourceSchemaView(TSourceSchemaUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary)
{
    RegisterEvent(m_package.cbbSourceSchema, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged);
    RegisterEvent(m_package.chkShowViews, QStringLiteral("OnClick"), &QCheckBox::clicked);
    if (!m_dictionary.SupportsSchema()) {
        m_package.lblSourceSchema->setVisible(false);
        m_package.cbbSourceSchema->setVisible(false);
        MoveToPlaceOf(*m_package.chkShowViews, *m_package.cbbSourceSchema);
    }
    // The events stay detached until the constructor returns, so filling the list and choosing the
    // default schema raise no OnChange.
    TEventGate::TDetached detached(Gate());
    m_package.cbbSourceSchema->clear();
    // The list is filled even for a kind without schemas. An empty list then passes Validate.
    m_package.cbbSourceSchema->addItems(m_dictionary.GetSchemas().ToQStringList());
    SelectByName(*m_package.cbbSourceSchema, DefaultSchema(m_dictionary));
}

bool TSourceSchemaView::Validate()
{
    QComboBox &combo = *m_package.cbbSourceSchema;
    // Empty text is an error only when the list has entries. For example, with two schemas in the
    // list and the text cleared, the check fails and the combo takes focus.
    if (combo.count() > 0 && combo.currentText().isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("choice or input schema name"));
        combo.setFocus();
        return false;
    }
    return true;
}

void TSourceSchemaView::SelectSchema(const QString &name)
{
    if (name.isEmpty())
        return;
    SelectByName(*m_package.cbbSourceSchema, name);
    if (m_package.cbbSourceSchema->currentIndex() < 0)
        UUserDialogs::ShowMessage(NotExistsText(QStringLiteral("Source DB Schema: "), name));
}

TSourceTableView::TSourceTableView(TSourceTableUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary)
{
    // The button is optional, so a page without it gets no connection.
    if (m_package.btnShowSourceTableData != nullptr)
        QObject::connect(m_package.btnShowSourceTableData, &QAbstractButton::clicked,
                         m_package.btnShowSourceTableData, [this] { ShowData(); });
    RegisterEvent(m_package.cbbSourceTable, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged);
    // m_schemaName is still empty here, so the first fill uses the default schema.
    FillTableList();
}

bool TSourceTableView::Validate()
{
    if (m_package.cbbSourceTable->currentText().isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("choice or input table name"));
        m_package.cbbSourceTable->setFocus();
        return false;
    }
    return true;
}

void TSourceTableView::SetSchemaName(const QString &schemaName)
{
    if (schemaName == m_schemaName)
        return;
    m_schemaName = schemaName;
    FillTableList();
}

void TSourceTableView::SetShowViews(bool showViews)
{
    if (showViews == m_showViews)
        return;
    m_showViews = showViews;
    FillTableList();
}

void TSourceTableView::SelectTable(const QString &name)
{
    // Events are detached, so choosing a table here does not raise the view's own change event.
    TEventGate::TDetached detached(Gate());
    SelectByName(*m_package.cbbSourceTable, name);
    if (m_package.cbbSourceTable->currentIndex() < 0)
        UUserDialogs::ShowMessage(NotExistsText(QStringLiteral("Source DB Table: "), name));
}

void TSourceTableView::ShowData()
{
    const QString table = m_package.cbbSourceTable->currentText();
    // When no table is chosen, no window opens.
    if (table.isEmpty())
        return;
    // The statement uses the view's schema. FillTableList has already set that schema to the
    // default when none was given.
    USourceSqlRunner::RunSourceSql(m_dictionary.GetSelectSql(m_schemaName, table));
}

void TSourceTableView::ShowReadError(const QString &message)
{
    QLabel *line = m_package.lblSourceTableError;
    if (line == nullptr)
        return;
    // The text and the tool tip both take the message, and the line shows only when the message is
    // not empty, so an empty message clears the line.
    line->setText(message);
    line->setToolTip(message);
    line->setVisible(!message.isEmpty());
}

void TSourceTableView::FillTableList()
{
    QComboBox &combo = *m_package.cbbSourceTable;
    // The text is read before the clear below, which empties it.
    const QString remembered = combo.currentText();
    // An empty schema is replaced by the default and the default is kept, so SchemaName() then
    // returns the default name.
    if (m_schemaName.isEmpty())
        m_schemaName = DefaultSchema(m_dictionary);
    TStringList names = m_dictionary.GetTableNames(m_schemaName);
    // Views are added after the tables.
    if (m_showViews)
        names.AddStrings(m_dictionary.GetViewNames(m_schemaName));
    TEventGate::TDetached detached(Gate());
    combo.clear();
    combo.addItems(names.ToQStringList());
    SelectByName(combo, remembered);
}

void TSourceSchemaController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    // The cast happens after the base has taken the model, so m_options is the same object seen as
    // schema options.
    m_options = TRttiUtil::Cast<TSourceSchemaOptions>(model);
}

void TSourceSchemaController::BindUIPackage()
{
    m_view = SetView(
        std::make_unique<TSourceSchemaView>(*PackageAs<TSourceSchemaUIPackage>(), SourceDictionary()));
}

void TSourceSchemaController::DoLoadSessionOptions()
{
    TEventGate::TDetached detached(m_view->Gate());
    m_view->SelectSchema(m_options->SchemaName);
    // setChecked does not emit clicked, so restoring the box raises no OnClick.
    m_view->Package().chkShowViews->setChecked(m_options->ShowViews);
}

void TSourceSchemaController::DoSaveSessionOptions()
{
    // currentText is stored, so in an editable combo a typed name is saved exactly as typed.
    m_options->SchemaName = m_view->Package().cbbSourceSchema->currentText();
    m_options->ShowViews = m_view->Package().chkShowViews->isChecked();
}

void TSourceTableController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TSourceTableOptions>(model);
}

void TSourceTableController::BindUIPackage()
{
    m_view =
        SetView(std::make_unique<TSourceTableView>(*PackageAs<TSourceTableUIPackage>(), SourceDictionary()));
    TDataConvertController::BindUIPackage();
}

void TSourceTableController::DoLoadSessionOptions()
{
    TEventGate::TDetached detached(m_view->Gate());
    // The schema and the views flag are set before the table, so the table is picked from the
    // right list. Each setter refills the list only when its value changes.
    m_view->SetSchemaName(m_options->SchemaName);
    m_view->SetShowViews(m_options->ShowViews);
    m_view->SelectTable(m_options->TableName);
}

void TSourceTableController::DoSaveSessionOptions()
{
    // The schema and the views flag come from the view, since the view holds the values the list
    // was filled with.
    m_options->TableName = m_view->Package().cbbSourceTable->currentText();
    m_options->SchemaName = m_view->SchemaName();
    m_options->ShowViews = m_view->ShowViews();
}

TTableSourceController::TTableSourceController()
    : m_schemaController(std::make_unique<TSourceSchemaController>()),
      m_tableController(std::make_unique<TSourceTableController>())
{
    // The schema's sender is dropped because a schema change names no source.
    m_schemaController->OnChange = [this](QObject *) { SchemaChanged(); };
    m_tableController->OnChange = [this](QObject *sender) { TableChanged(sender); };
    AddSubController(m_schemaController.get());
    AddSubController(m_tableController.get());
}

TTableSourceController::~TTableSourceController() = default;

void TTableSourceController::SetModel(TDataConvertModel *model)
{
    TSourceController::SetModel(model);
    m_options = TRttiUtil::Cast<TTableSourceOptions>(model);
    // Each sub-controller gets its half of the part's options, so both read and write the same
    // TTableSourceOptions.
    BindSubControllers({{m_schemaController.get(), m_options->SchemaOptions()},
                        {m_tableController.get(), m_options->TableOptions()}});
}

void TTableSourceController::InitUIForSubControllers()
{
    auto *package = PackageAs<TTableSourceUIPackage>();
    // The page's controls are paired the same way: the schema package with the schema controller
    // and the table package with the table controller.
    BindSubControllers({{m_schemaController.get(), package->SchemaPackage()},
                        {m_tableController.get(), package->TablePackage()}});
}

void TTableSourceController::SchemaChanged()
{
    // The values come from the schema options, not from the combo. When only the views flag
    // changes, only SetShowViews refills the list.
    const TSourceSchemaOptions &schema = *m_options->SchemaOptions();
    m_tableController->TableView()->SetSchemaName(schema.SchemaName);
    m_tableController->TableView()->SetShowViews(schema.ShowViews);
}

void TTableSourceController::TableChanged(QObject *sender)
{
    // The source is named from the table options, not from the combo.
    m_options->SetSourceName(m_options->TableOptions()->TableName);
    NotifyChange(sender);
    // This runs on every table change, so a new choice replaces or clears the earlier message.
    ShowReadError();
}

void TTableSourceController::DoLoadSessionOptions()
{
    ShowReadError();
}

void TTableSourceController::ShowReadError()
{
    // The open error outranks the sample error: when both are set, only the open error is shown,
    // after the table's text.
    QString failure = m_options->SampleError();
    if (!m_options->SampleOpenError().isEmpty())
        failure = QStringLiteral("Can not read table ") + m_options->GetTableText() + QStringLiteral(": ") +
                  m_options->SampleOpenError();
    // Only a message with text is logged, but the view is told in every case, so an empty message
    // hides the line.
    if (!failure.isEmpty())
        TLog::Global()->Info(failure);
    m_tableController->TableView()->ShowReadError(failure);
}

void TTableSourceController::SetSourceItem(const QString &itemName)
{
    // SelectTable raises no change event, so TableChanged would not name the source. The source is
    // named here directly.
    m_options->SetSourceName(itemName);
    m_tableController->TableView()->SelectTable(itemName);
}
