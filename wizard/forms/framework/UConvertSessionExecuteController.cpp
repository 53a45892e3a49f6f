/*
 * Runs a conversion session from the wizard's run page. The base controller binds a progress
 * outputer to the page's output controls. A run checks the source connection and then the
 * target's, clears the output, and hands the session to the executor. The item-set subclass also
 * installs a batch outputer whose kind follows the run package's layout. StartRun reads the
 * session given by SetSession, and the outputer writes into the controls bound by BindUIPackage.
 */
#include "wizard/forms/framework/UConvertSessionExecuteController.h"

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "engine/forms/UGridBatchOutputer.h"
#include "engine/forms/UProgressBatchOutputer.h"
#include "engine/forms/UProgressConvertOutputer.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UConvertTypes.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UGridBatchOutputUIPackage.h"
#include "wizard/forms/framework/UItemMapColumnConfig.h"
#include "wizard/forms/framework/UNItemConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UOutputUIPackage.h"
#include "wizard/forms/framework/UProgressBatchOutputUIPackage.h"

#include <QProgressBar>
#include <QWidget>

QString UConvertSessionExecuteController::StopTitle()
{
    return QStringLiteral("QuillmereConvert Stop");
}

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : m_outputer(std::make_unique<TProgressConvertOutputer>()),
      m_executor(std::make_unique<TConvertSessionExecutor>())
{
    // Wired once here. The executor keeps this raw pointer, which is why the destructor frees the
    // executor before the outputer.
    m_executor->SetOutputer(m_outputer.get());
}

// The executor points at the outputer: it goes first.
TConvertSessionExecuteController::~TConvertSessionExecuteController()
{
    m_executor.reset();
    m_outputer.reset();
}

void TConvertSessionExecuteController::BindUIPackage()
{
    TOutputUIPackage *output = PackageAs<TConvertExecuteUIPackage>()->Output();
    m_outputer->Bind(output->pbConvert, output->lblMessage, output->lblNotify, output->lblPercent,
                     output->memOutput);
    // The output bar stands in for the page: Stop titles whatever top-level window contains it.
    // The QPointer turns null if the bar is destroyed.
    m_runWindow = output->pbConvert;
}

void TConvertSessionExecuteController::SetSession(TConvertSession *session)
{
    m_session = session;
    m_executor->SetSession(session);
}

bool TConvertSessionExecuteController::Run()
{
    if (!TestConnections())
        return false;
    return StartRun();
}

bool TConvertSessionExecuteController::TestConnections()
{
    bool passed = true;
    // A null database object means that side has nothing to check and counts as passed. With both
    // sides null, the result is true.
    if (SourceDBObject != nullptr)
        passed = SourceDBObject->GetDBLogon()->CheckConnection();
    if (passed && TargetDBObject != nullptr)
        passed = TargetDBObject->GetDBLogon()->CheckConnection();
    return passed;
}

bool TConvertSessionExecuteController::StartRun()
{
    // With no session or no misc options, the log file name is empty.
    const TConvertMiscOptions *misc = m_session != nullptr ? m_session->MiscOptions() : nullptr;
    m_outputer->SetLogFileName(misc != nullptr ? misc->LogFile : QString());
    // Clearing before the first message keeps each run's output apart from the previous run's.
    m_outputer->Clear();
    m_outputer->Output(QStringLiteral("Converting..."));
    return m_executor->Execute();
}

void TConvertSessionExecuteController::Stop()
{
    m_executor->Stop();
    // The wizard's window takes the title: the application's display name would also become
    // the title of every message box and window that follows.
    if (m_runWindow != nullptr)
        m_runWindow->window()->setWindowTitle(UConvertSessionExecuteController::StopTitle());
}

TNItemConvertSessionExecuteController::TNItemConvertSessionExecuteController() = default;

// The executor must not keep pointing at the batch outputer freed here.
TNItemConvertSessionExecuteController::~TNItemConvertSessionExecuteController()
{
    Executor()->SetBatchOutputer(nullptr);
}

void TNItemConvertSessionExecuteController::BindUIPackage()
{
    m_package = PackageAs<TNItemConvertExecuteUIPackage>();
    // Detach before replacing: the assignment below frees any earlier batch outputer, and the
    // executor must not point at it in the meantime. This matters when the package is bound twice.
    Executor()->SetBatchOutputer(nullptr);
    m_batchOutputer = NewBatchOutputer();
    Executor()->SetBatchOutputer(m_batchOutputer.get());
    TConvertSessionExecuteController::BindUIPackage();
}

std::unique_ptr<TBatchOutputer> TNItemConvertSessionExecuteController::NewBatchOutputer() const
{
    // HasGrid picks the outputer: a grid outputer that writes per-item state into grdTables, or a
    // progress outputer on the batch bar.
    if (m_package->HasGrid) {
        TGridBatchOutputUIPackage *grid = m_package->GridOutput();
        // When the grid package has no column config, a default-constructed one supplies the four
        // column indexes.
        const TItemMapColumnConfig fallback;
        const TItemMapColumnConfig &columns = grid->ColumnConfig != nullptr ? *grid->ColumnConfig : fallback;
        auto outputer = std::make_unique<TGridBatchOutputer>(columns.SourceColumn, columns.StateColumn,
                                                             columns.RowsColumn, columns.DestColumn);
        outputer->SetGrid(grid->grdTables);
        return outputer;
    }
    TProgressBatchOutputUIPackage *progress = m_package->ProgressOutput();
    // With no session, an empty source type goes to GetItemWord. Otherwise the session's source
    // type picks the word passed to the batch outputer.
    const QString sourceType = Session() != nullptr ? Session()->ConvertTypeOptions()->SourceType : QString();
    auto outputer = std::make_unique<TProgressBatchOutputer>();
    outputer->Bind(progress->pbBatch, progress->lblBatchMessage, progress->lblBatchNotify,
                   progress->lblBatchPercent, UConvertTypes::GetItemWord(sourceType));
    return outputer;
}
