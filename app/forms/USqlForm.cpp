/*
 * Runs SQL from an editor against the window's database and shows the outcome: either a result in
 * the numbered grid, or messages, affected counts and times in the info pane. The statement, and
 * any reading of the remaining rows, runs through TStatementThread while the GUI thread waits in
 * WaitForEnd. Meanwhile the connection's wait hook calls the thread's Pause at the message-pump
 * interval, and any widget work from the thread is posted back through OnGui. m_running and
 * m_waiting mark a run or fetch in progress; RefuseBusy and closeEvent turn away a second run or a
 * close while one is marked. ExecuteModal lends the form to a dialog for a one-off look at data.
 */
#include "app/forms/USqlForm.h"

#include "app/forms/UDefinedValuesParser.h"
#include "app/forms/UNumberedDBGrid.h"
#include "app/forms/USqlMruList.h"
#include "app/forms/USqlResultModel.h"
#include "app/forms/USqlRun.h"
#include "app/forms/UStatementThread.h"
#include "app/forms/UTextViewerForm.h"
#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/USqlLogText.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/UFileUtil.h"
#include "foundation/UStringUtil.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/USqlEditor.h"
#include "foundation/forms/UWaitCursor.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "ui_USqlForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString SqlFilter = QStringLiteral("Sql file (*.sql)");
const QString BusyText = QStringLiteral("A statement is still running on this connection: wait until it ends.");

QString Seconds(qint64 milliseconds)
{
    // Example: 1500 ms gives "1.5".
    return QString::number(static_cast<double>(milliseconds) / 1000.0);
}

bool IsTextField(TFieldType type)
{
    // Fields whose clicked cell opens the text viewer with the value as text.
    return type == ftMemo || type == ftWideMemo || type == ftOraClob || type == ftFmtMemo;
}

bool IsBinaryField(TFieldType type)
{
    // Fields whose clicked cell opens the text viewer with the value in hex.
    return type == ftVarBytes || type == ftBytes || type == ftBlob || type == ftOraBlob;
}

} // namespace

TSqlForm::TSqlForm(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TSqlForm>()), m_run(std::make_unique<TSqlRun>()),
      m_statement(std::make_unique<TStatementThread>()), m_sqlFileList(std::make_unique<TSqlMruList>())
{
    m_ui->setupUi(this);
    m_model = new TSqlResultModel(this);
    m_ui->SqlGrid->setModel(m_model);
    m_textViewer = new TTextViewerForm(this);
    m_textViewer->setObjectName(QStringLiteral("TextViewerForm"));
    // A drop or a create on this connection would be blocked by the pending result (SQLite:
    // "database table is locked"): the grid then reads the rest first, keeping every row.
    // That statement may be another window's, on its own thread: the rows are read there and
    // handed to the grid's model on the GUI thread, block by block.
    m_run->Query().OnEndRead = [this] {
        FetchRest();
        m_run->Query().Close();
    };
    // The value prompt for a defined name is parented to this form.
    m_run->AskValue = [this](const QString &name) { return TDefinedValuesParser::AskValue(name, this); };
    // These come from the statement's thread: the widgets are changed on the GUI thread.
    m_run->OnFailure = [this](const QString &message) {
        m_statement->OnGui([this, message] { ShowError(message); });
    };
    m_run->OnStatementError = [this](const QString &message) {
        m_statement->OnGui([this, message] {
            AppendInfo(message);
            AppendInfo(QString());
            SetInfoColour(Qt::red);
            ShowGrid(false);
        });
    };
    m_run->OnProgress = [this](qint64 total) {
        m_statement->OnGui([this, total] {
            // The whole info text is replaced by the running count; RunEnded later removes this
            // single line.
            m_ui->memInfo->setPlainText(QStringLiteral("Executing... ") + QString::number(total) +
                                        QStringLiteral(" Affected"));
        });
        // Between statements too the window has its turn, the connection busy meanwhile.
        if (TDacConnection *connection = Connection())
            connection->LetWait();
    };
    CreateActions();
    ShowGrid(false);
    m_ui->layRight->setStretchFactor(m_ui->splSql, 1);
    m_ui->splSql->setStretchFactor(0, 1);
    // The splitter's second pane gets twice the first's share of any extra height.
    m_ui->splSql->setStretchFactor(1, 2);
    connect(m_ui->SqlGrid, &TNumberedDBGrid::CellClicked, this, &TSqlForm::SqlGridCellClick);
}

TSqlForm::~TSqlForm()
{
    // A statement still at work ends first: its calls reach these widgets.
    m_statement->RunToEnd();
    // m_run, which holds the query, is destroyed before the Qt children such as m_model, so the
    // grid and model let go of it here first.
    m_ui->SqlGrid->setModel(nullptr);
    m_model->SetQuery(nullptr);
}

void TSqlForm::CreateActions()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setOrientation(Qt::Vertical);
    // The vertical tool bar goes first in the main layout, ahead of the rest of the window.
    m_ui->layMain->insertWidget(0, m_toolBar);
    CreateFileActions();
    CreateRunActions();
    CreateWrapAction();
    CreateGridActions();
    CreateNavigator();
}

void TSqlForm::AddToolButton(QAction *action, const char *name)
{
    m_toolBar->addAction(action);
    // The tool button behind each action gets a name, so that it can be found by that name.
    m_toolBar->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
}

void TSqlForm::CreateFileActions()
{
    auto *load =
        new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Open"), this);
    load->setToolTip(QStringLiteral("Open Sql File"));
    connect(load, &QAction::triggered, this, &TSqlForm::tbLoadClick);
    AddToolButton(load, "tbLoad");
    auto *save =
        new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"), this);
    save->setToolTip(QStringLiteral("Save Sql"));
    connect(save, &QAction::triggered, this, &TSqlForm::tbSaveClick);
    AddToolButton(save, "tbSave");
    m_actClear =
        new QAction(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Clear"), this);
    m_actClear->setObjectName(QStringLiteral("actClear"));
    m_actClear->setToolTip(QStringLiteral("Clear Text"));
    connect(m_actClear, &QAction::triggered, this, &TSqlForm::actClearExecute);
    AddToolButton(m_actClear, "tbClear");
}

void TSqlForm::CreateRunActions()
{
    m_actRunSql = new QAction(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Run"), this);
    m_actRunSql->setObjectName(QStringLiteral("actRunSql"));
    m_actRunSql->setToolTip(QStringLiteral("Execute"));
    m_actRunSql->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    // The shortcuts work while focus is anywhere inside this form, not across the main window.
    m_actRunSql->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_actRunSql, &QAction::triggered, this, &TSqlForm::Run);
    AddToolButton(m_actRunSql, "tbRun");
    // F8 and F5 run from anywhere in the window, the editor above all.
    addAction(m_actRunSql);
    m_actPause =
        new QAction(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("Stop Execute"), this);
    m_actPause->setObjectName(QStringLiteral("actPause"));
    m_actPause->setToolTip(QStringLiteral("Stop Fetch"));
    m_actPause->setEnabled(false);
    AddToolButton(m_actPause, "tbBreak");
}

void TSqlForm::CreateWrapAction()
{
    auto *wrap = new QAction(QStringLiteral("Wrap"), this);
    wrap->setCheckable(true);
    wrap->setToolTip(QStringLiteral("Word Wrap"));
    connect(wrap, &QAction::toggled, this, [this](bool down) { m_ui->edtSql->SetWordWrap(down); });
    AddToolButton(wrap, "btnWrap");
    // The action starts unchecked and setting that raises no toggled signal, so the editor is set
    // to match here.
    m_ui->edtSql->SetWordWrap(false);
}

void TSqlForm::CreateGridActions()
{
    m_actCopyGrid = new QAction(QStringLiteral("Copy"), this);
    m_actCopyGrid->setObjectName(QStringLiteral("actCopyGrid"));
    m_actCopyGrid->setToolTip(QStringLiteral("Copy From Grid"));
    connect(m_actCopyGrid, &QAction::triggered, this, &TSqlForm::actCopyGridExecute);
    m_actPasteGrid = new QAction(QStringLiteral("Paste"), this);
    m_actPasteGrid->setObjectName(QStringLiteral("actPasteGrid"));
    m_actPasteGrid->setToolTip(QStringLiteral("Paste To Grid"));
    connect(m_actPasteGrid, &QAction::triggered, this, &TSqlForm::actPasteGridExecute);
    auto *pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    pmGrid->addAction(QStringLiteral("Font"), this, &TSqlForm::FontClick);
    pmGrid->addAction(m_actCopyGrid);
    pmGrid->addAction(m_actPasteGrid);
    m_ui->SqlGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->SqlGrid, &QWidget::customContextMenuRequested, pmGrid,
            [this, pmGrid](const QPoint &position) {
                // For a scroll area the requested position is in viewport coordinates, hence the
                // viewport's mapToGlobal.
                pmGrid->popup(m_ui->SqlGrid->viewport()->mapToGlobal(position));
            });
}

void TSqlForm::MoveToRow(int row)
{
    if (m_model->rowCount() == 0)
        return;
    TNumberedDBGrid *grid = m_ui->SqlGrid;
    // Out-of-range rows land on an end: Prior from row 0 asks for -1 and stays on 0; with no
    // current index row() is -1, so Next goes to row 0.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    // Rows just read or inserted are laid out first: the scroll bar's range would
    // otherwise still end at the rows before them, and the row chosen stay out of view.
    grid->doItemsLayout();
    grid->setCurrentIndex(m_model->index(row, std::max(grid->currentIndex().column(), 0)));
}

void TSqlForm::CreateNavigator()
{
    m_navigator = new QToolBar(m_ui->pnlGrid);
    m_navigator->setObjectName(QStringLiteral("dbnvgr1"));
    m_ui->layGrid->insertWidget(0, m_navigator);
    auto addNavigator = [this](QStyle::StandardPixmap icon, const QString &hint, const char *name,
                               auto handler) {
        QAction *action = m_navigator->addAction(style()->standardIcon(icon), hint);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, handler);
    };
    TNumberedDBGrid *grid = m_ui->SqlGrid;
    addNavigator(QStyle::SP_MediaSkipBackward, QStringLiteral("First record"), "nbFirst",
                 [this] { MoveToRow(0); });
    addNavigator(QStyle::SP_MediaSeekBackward, QStringLiteral("Prior record"), "nbPrior",
                 [this, grid] { MoveToRow(grid->currentIndex().row() - 1); });
    addNavigator(QStyle::SP_MediaSeekForward, QStringLiteral("Next record"), "nbNext",
                 [this, grid] { MoveToRow(grid->currentIndex().row() + 1); });
    addNavigator(QStyle::SP_MediaSkipForward, QStringLiteral("Last record"), "nbLast",
                 [this] { FetchAllRows([this](bool) { MoveToRow(m_model->rowCount() - 1); }); });
    grid->FetchAll = [this](std::function<void()> allIn) {
        FetchAllRows([allIn = std::move(allIn)](bool all) {
            // The grid's callback runs only when every row is in, never after a refusal or a
            // failure.
            if (all && allIn)
                allIn();
        });
    };
    addNavigator(QStyle::SP_FileDialogNewFolder, QStringLiteral("Insert record"), "nbInsert", [this] {
        const int row = m_model->InsertRow();
        // A negative answer from InsertRow leaves the current row where it is.
        if (row >= 0)
            MoveToRow(row);
    });
    addNavigator(QStyle::SP_TrashIcon, QStringLiteral("Delete record"), "nbDelete",
                 [this, grid] { m_model->DeleteRow(grid->currentIndex().row()); });
    addNavigator(QStyle::SP_DialogApplyButton, QStringLiteral("Post edit"), "nbPost", [this] { Post(); });
    addNavigator(QStyle::SP_DialogCancelButton, QStringLiteral("Cancel edit"), "nbCancel",
                 [this] { m_model->CancelUpdates(); });
}

TSqlEditor *TSqlForm::Editor() const
{
    return m_ui->edtSql;
}

TNumberedDBGrid *TSqlForm::Grid() const
{
    return m_ui->SqlGrid;
}

QPlainTextEdit *TSqlForm::Info() const
{
    return m_ui->memInfo;
}

QStatusBar *TSqlForm::StatusBar() const
{
    return m_ui->SqlStatusBar;
}

bool TSqlForm::GridShown() const
{
    return !m_ui->pnlGrid->isHidden();
}

void TSqlForm::SetDB(TDBObjectFactory *database)
{
    m_run->SetDB(database);
}

TDBObjectFactory *TSqlForm::DB() const
{
    return m_run->DB();
}

TDacQuery *TSqlForm::Query() const
{
    return &m_run->Query();
}

qint64 TSqlForm::TotalAffected() const
{
    return m_run->TotalAffected();
}

void TSqlForm::SetSql(const QString &text)
{
    QString sql = text;
    const TDBObjectFactory *database = m_run->DB();
    const bool access = database != nullptr &&
                        database->GetName().compare(QStringLiteral("Access"), Qt::CaseInsensitive) == 0;
    // For Access, the first "[" and the first "]" after it are dropped: "select * from [T]"
    // becomes "select * from T". Any later brackets are kept.
    if (access && sql.startsWith(QStringLiteral("select * from ["), Qt::CaseInsensitive)) {
        sql.remove(sql.indexOf(QLatin1Char('[')), 1);
        const qsizetype close = sql.indexOf(QLatin1Char(']'));
        if (close >= 0)
            sql.remove(close, 1);
    }
    m_ui->edtSql->setPlainText(sql);
}

void TSqlForm::LoadFile(const QString &fileName)
{
    QString text = UFileUtil::LoadTextFile(fileName);
    // Line ends become LF and a single trailing one is dropped: "a\r\nb\r\n" loads as "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_ui->edtSql->setPlainText(text);
}

QString TSqlForm::TextToRun() const
{
    QString selected = m_ui->edtSql->textCursor().selectedText();
    if (selected.isEmpty())
        return m_ui->edtSql->toPlainText();
    // selectedText marks line breaks with Unicode separators, which the statement text must not
    // contain.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return selected;
}

void TSqlForm::ShowGrid(bool grid)
{
    m_ui->pnlGrid->setVisible(grid);
    m_ui->pnlInfo->setVisible(!grid);
}

void TSqlForm::SetInfoColour(const QColor &colour)
{
    QPalette colours = m_ui->memInfo->palette();
    colours.setColor(QPalette::Text, colour);
    m_ui->memInfo->setPalette(colours);
}

void TSqlForm::AppendInfo(const QString &text)
{
    m_ui->memInfo->appendPlainText(text);
}

void TSqlForm::ShowError(const QString &message)
{
    AppendInfo(message);
    SetInfoColour(Qt::red);
    ShowGrid(false);
}

QString TSqlForm::LogLine(const QString &script)
{
    return USqlLogText::Summary(script);
}

bool TSqlForm::RefuseBusy()
{
    const TDBObjectFactory *database = m_run->DB();
    const TDacConnection *connection = database != nullptr ? database->GetConnection() : nullptr;
    // Busy when this form is running, or when its connection is busy with a statement from any
    // window.
    if (!m_running && (connection == nullptr || !connection->Busy()))
        return false;
    m_ui->SqlStatusBar->showMessage(BusyText);
    return true;
}

void TSqlForm::FetchAllRows(std::function<void(bool allIn)> fetched)
{
    if (RefuseBusy())
        return;
    // With nothing left to read, the callback runs at once with true and no thread is started.
    if (!m_model->canFetchMore()) {
        if (fetched)
            fetched(true);
        return;
    }
    m_running = true;
    m_actRunSql->setEnabled(false);
    TWaitCursor waitCursor;
    // As a statement's run: the rows are read on the statement's thread, so that a modal
    // window opened meanwhile does not halt the fetch, and the window has its turn at each
    // of the database's waits and between blocks.
    if (TDacConnection *connection = Connection())
        connection->SetWaitHook([this] { m_statement->Pause(); }, UAppServices::MessagePumpIntervalMs);
    // Together with m_running this keeps closeEvent from tearing the form down while WaitForEnd
    // still has it on the stack; the guard clears it on every way out.
    m_waiting = true;
    const auto waited = qScopeGuard([this] { m_waiting = false; });
    // The flag is shared by the thread's work and the end callback; it stays false when FetchRest
    // fails.
    auto allIn = std::make_shared<bool>(false);
    m_statement->Start([this, allIn] { *allIn = FetchRest(); },
                       [this, allIn, fetched = std::move(fetched)] {
                           if (TDacConnection *connection = Connection())
                               connection->SetWaitHook(nullptr);
                           m_running = false;
                           m_actRunSql->setEnabled(true);
                           if (fetched)
                               fetched(*allIn);
                       });
    // Blocks here until the fetch has ended, so the grid's copy or move to the last row only goes
    // on afterwards.
    m_statement->WaitForEnd();
}

bool TSqlForm::FetchRest()
{
    try {
        TDacQuery &query = m_run->Query();
        // Each block is read on the statement's thread; the loop ends at Eof, or when the query is
        // closed.
        while (query.Active() && !query.Eof()) {
            // The rows sit in a shared pointer so that the posted callable can move them into the
            // model instead of copying them.
            auto block =
                std::make_shared<std::vector<std::vector<TDacValue>>>(TSqlResultModel::ReadBlock(query));
            // The grid takes each block on the GUI thread, as it would from its own fetch.
            m_statement->OnGui([this, block] { m_model->AddBlock(std::move(*block)); });
        }
        return true;
    } catch (const Exception &error) {
        const QString message = error.Message();
        m_statement->OnGui([this, message] {
            // The rows read so far stay in the grid beside the error.
            AppendInfo(message);
            SetInfoColour(Qt::red);
            // The info pane is shown without hiding the grid, so both stay in view.
            m_ui->pnlInfo->setVisible(true);
        });
        return false;
    }
}

TDacConnection *TSqlForm::Connection() const
{
    TDBObjectFactory *database = m_run->DB();
    return database != nullptr ? database->GetConnection() : nullptr;
}

void TSqlForm::Run()
{
    if (RefuseBusy())
        return;
    if (m_run->DB() == nullptr) {
        m_ui->memInfo->setPlainText(QStringLiteral("No database to run on: log on first."));
        SetInfoColour(Qt::red);
        ShowGrid(false);
        return;
    }
    m_running = true;
    m_actRunSql->setEnabled(false);
    // The clock starts before Begin and Prepare, so the time shown includes them.
    m_elapsed = 0;
    m_clock.start();
    m_ui->SqlStatusBar->clearMessage();
    m_ui->memInfo->setPlainText(QStringLiteral("Executing..."));
    SetInfoColour(palette().color(QPalette::Text));
    ShowGrid(false);
    // Seen before the statement starts, however long it then takes.
    QCoreApplication::processEvents();
    TWaitCursor waitCursor;
    // The grid and model let go of the previous result before the query is reused for the new
    // text.
    m_ui->SqlGrid->setModel(nullptr);
    m_model->SetQuery(nullptr);
    m_status.clear();
    m_firstBlock.clear();
    try {
        m_run->Begin(TextToRun());
        m_run->Prepare();
    } catch (const Exception &error) {
        // Nothing leaves the window: what the layer raised is shown as a statement's error.
        ShowError(error.Message());
        // After a failed Prepare, RunEnded still clears the running state and enables Run again;
        // the pane then shows the error, then the affected count and the seconds.
        RunEnded();
        return;
    }
    // The statement runs on a thread of its own, so that a modal window opened meanwhile (its
    // own event loop) does not halt it; the window has its turn at each of the database's
    // waits, and Run returns once the statement has ended.
    if (TDacConnection *connection = Connection())
        connection->SetWaitHook([this] { m_statement->Pause(); }, UAppServices::MessagePumpIntervalMs);
    m_waiting = true;
    const auto waited = qScopeGuard([this] { m_waiting = false; });
    m_statement->Start([this] { Execute(); }, [this] { RunEnded(); });
    m_statement->WaitForEnd();
}

void TSqlForm::Execute()
{
    try {
        m_run->RunPrepared();
        TDacQuery &query = m_run->Query();
        if (query.Active()) {
            // The first block is there before the window shows; the rest comes as the grid scrolls.
            m_firstBlock = TSqlResultModel::ReadBlock(query);
            // The count is a statement of its own, and may take as long: "Executing..." stays.
            m_status = m_run->RecordCountText();
        }
    } catch (const Exception &error) {
        const QString message = error.Message();
        m_statement->OnGui([this, message] { ShowError(message); });
    }
}

void TSqlForm::RunEnded()
{
    if (TDacConnection *connection = Connection())
        connection->SetWaitHook(nullptr);
    QTextCursor first(m_ui->memInfo->document()->firstBlock());
    first.select(QTextCursor::BlockUnderCursor);
    // Going one character past the first line takes its line break too, so no blank line is left
    // at the top.
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    first.removeSelectedText();
    TDacQuery &query = m_run->Query();
    if (query.Active()) {
        m_model->SetQuery(&query, TSqlRun::UpdatingTableOf(query.SQL()));
        // The model takes the query first, then the block read on the thread, before the grid is
        // attached again.
        m_model->AddBlock(std::move(m_firstBlock));
        m_ui->SqlGrid->setModel(m_model);
        ShowGrid(true);
        m_ui->SqlGrid->FitColumns();
        // Example: a count text followed by 1234 ms shows as that text, then "1.234 second(s)".
        m_ui->SqlStatusBar->showMessage(m_status + Seconds(m_clock.elapsed()) + QStringLiteral(" second(s)"));
    } else {
        m_ui->SqlGrid->setModel(m_model);
        // Without a result, the time goes to the info pane instead of the status bar.
        m_elapsed = static_cast<int>(m_clock.elapsed());
        ShowGrid(false);
        AppendInfo(QString::number(m_run->TotalAffected()) + QStringLiteral(" Affected"));
        AppendInfo(Seconds(m_elapsed) + QStringLiteral(" seconds. "));
    }
    // Emptied on both paths, so no block from this run is left for the next one.
    m_firstBlock.clear();
    m_running = false;
    m_actRunSql->setEnabled(true);
}

void TSqlForm::Post()
{
    TDBObjectFactory *database = m_run->DB();
    // Nothing is posted without a database or without pending changes in the model.
    if (database == nullptr || !m_model->HasChanges())
        return;
    try {
        // The SQL dialect is chosen by the database's name and lives only for this apply.
        const std::unique_ptr<TDBHelper> dialect = TDBObjectFactory::CreateDBHelper(database->GetName());
        m_model->ApplyUpdates(*database->GetConnection(), *dialect);
    } catch (const Exception &error) {
        // The grid stays, with its changes, beside the error.
        AppendInfo(error.Message());
        AppendInfo(QString());
        SetInfoColour(Qt::red);
        m_ui->pnlInfo->setVisible(true);
    }
}

void TSqlForm::SqlGridCellClick(const QModelIndex &index)
{
    const TFieldType type = m_model->FieldType(index.column());
    if (!IsTextField(type) && !IsBinaryField(type))
        return;
    const TDacValue &value = m_model->Value(index.row(), index.column());
    QString text;
    // Bytes, or any binary field, show in hex; a binary field whose value arrives as a string is
    // encoded as UTF-8 first.
    if (value.GetKind() == TDacValue::vkBytes || IsBinaryField(type))
        text = UStringUtil::BytesToHex(value.GetKind() == TDacValue::vkBytes ? value.AsBytes()
                                                                             : value.AsString().toUtf8());
    else
        text = value.AsString();
    m_textViewer->ShowText(text);
}

void TSqlForm::actClearExecute()
{
    m_ui->edtSql->clear();
}

void TSqlForm::tbLoadClick()
{
    const QString fileName =
        UFileDialogs::OpenFileName(QStringLiteral("Open Sql File"), QString(), SqlFilter);
    if (fileName.isEmpty())
        return;
    try {
        LoadFile(fileName);
        // The file joins the recent list only once it has loaded.
        m_sqlFileList->AddFile(fileName);
    } catch (const Exception &error) {
        UUserDialogs::ShowMessage(error.Message(), mtError);
    }
}

void TSqlForm::tbSaveClick()
{
    // An empty editor is never saved.
    if (m_ui->edtSql->toPlainText().isEmpty())
        return;
    QString fileName = UFileDialogs::SaveFileName(QStringLiteral("Save Sql"), QString(), SqlFilter);
    if (fileName.isEmpty())
        return;
    // A name without an extension gets ".sql": "query" becomes "query.sql", while "a.txt" is kept
    // as it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".sql");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_ui->edtSql->toPlainText().toUtf8()) < 0 ||
        !file.commit()) {
        UUserDialogs::ShowMessage(QStringLiteral("Cannot save \"") + fileName + QStringLiteral("\": ") +
                                      file.errorString(),
                                  mtError);
        return;
    }
    m_sqlFileList->AddFile(fileName);
    UUserDialogs::ShowMessage(QStringLiteral("Sql File \"") + fileName + QStringLiteral("\" Saved"));
}

void TSqlForm::FontClick()
{
    bool chosen = false;
    // The grid's font changes only when the dialog is accepted.
    const QFont font = QFontDialog::getFont(&chosen, m_ui->SqlGrid->font(), this);
    if (chosen)
        m_ui->SqlGrid->setFont(font);
}

void TSqlForm::actCopyGridExecute()
{
    TWaitCursor waitCursor;
    m_ui->SqlGrid->CopySelection();
}

void TSqlForm::actPasteGridExecute()
{
    const QModelIndex current = m_ui->SqlGrid->currentIndex();
    // The clipboard text goes into the current cell through the model; with no current cell,
    // nothing happens.
    if (current.isValid())
        m_model->setData(current, QGuiApplication::clipboard()->text());
}

int TSqlForm::ExecuteModal()
{
    // A window of its own: the form moves into a dialog for as long as it shows, then goes
    // back to its caller.
    QDialog host(parentWidget());
    host.setObjectName(QStringLiteral("SqlFormDialog"));
    host.setWindowTitle(windowTitle());
    host.setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog is at least 624 by 442, or larger when the form already is.
    const QSize size = this->size().expandedTo(QSize(624, 442));
    QWidget *previousParent = parentWidget();
    // Adding the form to the dialog's layout reparents it into the dialog.
    layout->addWidget(this);
    host.resize(size);
    // The statement runs, and Run blocks, before the dialog shows, so the result is already there
    // when the window appears.
    Run();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        host.move(screen->availableGeometry().center() - host.rect().center());
    show();
    const int result = host.exec();
    layout->removeWidget(this);
    // The form goes back to the parent it had, which also hides it there.
    setParent(previousParent);
    return result;
}

int TSqlForm::ShowDataModal(TDBObjectFactory *database, const QString &sql, QWidget *parent)
{
    auto form = std::make_unique<TSqlForm>(parent);
    form->SetDB(database);
    form->SetSql(sql);
    // The form is deleted once the dialog closes; the answer is the dialog's result code.
    return form->ExecuteModal();
}

void TSqlForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the form shows, typing goes straight to the SQL editor.
    m_ui->edtSql->setFocus();
}

void TSqlForm::closeEvent(QCloseEvent *event)
{
    // The statement, or the wait for it, is below this event: the window stays until it has
    // ended.
    if (m_running || m_waiting) {
        // The close is refused with a message while a run or fetch is under way; the form stays
        // open.
        m_ui->SqlStatusBar->showMessage(BusyText);
        event->ignore();
        return;
    }
    m_ui->SqlGrid->setModel(nullptr);
    m_model->SetQuery(nullptr);
    // Closing drops the result and closes the query, freeing the connection for other windows.
    m_run->Query().Close();
    // The grid gets its now empty model back, so a reopened form has one to show.
    m_ui->SqlGrid->setModel(m_model);
    QWidget::closeEvent(event);
}
