/*
 * Connects the query editor to TSourceQueryOptions and nests that controller inside the query
 * source part. The view registers only the Get Fields click as an event, so editor text reaches
 * the model through that event or through ApplyPendingEdits. Load puts the stored SQL into the
 * editor with events detached, and save copies the editor text back as it stands.
 */
#include "wizard/forms/parts/UQuerySourceController.h"

#include "foundation/UUserDialogs.h"
#include "foundation/forms/USqlEditor.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/parts/UQuerySourceUIPackage.h"
#include "wizard/parts/UQuerySourceOptions.h"
#include "wizard/parts/USourceQueryOptions.h"

#include <QAbstractButton>

TSourceQueryView::TSourceQueryView(TSourceQueryUIPackage &package) : m_package(package)
{
    // Only this click is an event; edits in the editor are not registered.
    RegisterEvent(m_package.btnGetFields, QStringLiteral("OnClick"), &QAbstractButton::clicked);
    // A package without a Run button simply has no run action.
    if (m_package.btnRun != nullptr)
        QObject::connect(m_package.btnRun, &QAbstractButton::clicked, m_package.btnRun,
                         [this] { RunQuery(); });
}

bool TSourceQueryView::Validate()
{
    if (m_package.edtSql->toPlainText().trimmed().isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("Please input query."));
        m_package.edtSql->setFocus();
        return false;
    }
    return true;
}

void TSourceQueryView::RunQuery()
{
    const QString sql = m_package.edtSql->toPlainText();
    if (!sql.trimmed().isEmpty())
        USourceSqlRunner::RunSourceSql(sql);
}

void TSourceQueryController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TSourceQueryOptions>(model);
}

void TSourceQueryController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TSourceQueryView>(*PackageAs<TSourceQueryUIPackage>()));
}

namespace {
// The editor keeps its lines apart with its own break; a session read from a file has CR LF.
QString EditorText(QString sql)
{
    return sql.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

void TSourceQueryController::DoLoadSessionOptions()
{
    TEventGate::TDetached detached(m_view->Gate());
    m_view->Package().edtSql->setPlainText(EditorText(m_options->Sql));
}

void TSourceQueryController::ApplyPendingEdits()
{
    TDataConvertController::ApplyPendingEdits();
    // There is nothing to apply before the view exists or while its events are detached.
    if (m_view == nullptr || m_view->Detached())
        return;
    TSqlEditor *editor = m_view->Package().edtSql;
    const QString text = editor->toPlainText();
    // The stored SQL is compared after the same CR LF to LF step the editor received, so a session
    // stored with CR LF does not look edited. Stored "a\r\nb" equals editor text "a\nb", and no
    // change is raised.
    if (text.trimmed().isEmpty() || text == EditorText(m_options->Sql))
        return;
    m_view->DoChange(editor);
}

void TSourceQueryController::DoSaveSessionOptions()
{
    // Saved as the editor holds it, with LF breaks, so a saved and reloaded query compares equal
    // in ApplyPendingEdits.
    m_options->Sql = m_view->Package().edtSql->toPlainText();
}

TQuerySourceController::TQuerySourceController()
    : m_queryController(std::make_unique<TSourceQueryController>())
{
    // Changes of the query half are raised as changes of this source part.
    m_queryController->OnChange = [this](QObject *sender) { NotifyChange(sender); };
    AddSubController(m_queryController.get());
}

TQuerySourceController::~TQuerySourceController() = default;

void TQuerySourceController::SetModel(TDataConvertModel *model)
{
    TSourceController::SetModel(model);
    m_options = TRttiUtil::Cast<TQuerySourceOptions>(model);
    BindSubControllers({{m_queryController.get(), m_options->QueryOptions()}});
}

void TQuerySourceController::InitUIForSubControllers()
{
    BindSubControllers({{m_queryController.get(), PackageAs<TQuerySourceUIPackage>()->QueryPackage()}});
}
