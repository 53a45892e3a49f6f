#pragma once
// The run page's controller: it owns the engine's session executor and the progress outputer
// that writes to the page's bar, labels and output memo, tests both database connections
// before a run, and stops a run. The executor and outputer are made once and reused for
// every run of the wizard; each run clears the output first.
//
// Sessions of several items add a batch outputer: the per-item state in the item-map grid
// when the run page holds one ("grdTables"), otherwise a second progress bar.

#include "wizard/forms/framework/UDataConvertController.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class TBatchOutputer;
class TConvertSession;
class TConvertSessionExecutor;
class TNItemConvertExecuteUIPackage;
class TProgressConvertOutputer;

class TConvertSessionExecuteController : public TDataConvertController
{
    QM_OBJECT(UConvertSessionExecuteController, TConvertSessionExecuteController)
public:
    TConvertSessionExecuteController();
    ~TConvertSessionExecuteController() override;

    // Binds the outputer to the controls of the run package's output part.
    void BindUIPackage() override;
    virtual void SetSession(TConvertSession *session);
    // Tests the connections, then runs; false (nothing run) when a connection check failed.
    virtual bool Run();
    virtual void Stop();

    TConvertSession *Session() const { return m_session; }
    TConvertSessionExecutor *Executor() const { return m_executor.get(); }
    TProgressConvertOutputer *Outputer() const { return m_outputer.get(); }

protected:
    // The source first; a failed source check skips the target's.
    bool TestConnections();
    bool StartRun();

private:
    TConvertSession *m_session = nullptr;
    std::unique_ptr<TProgressConvertOutputer> m_outputer;
    std::unique_ptr<TConvertSessionExecutor> m_executor;
    // A control of the run page: its window is the one Stop titles.
    QPointer<QWidget> m_runWindow;
};

class TNItemConvertSessionExecuteController final : public TConvertSessionExecuteController
{
    QM_OBJECT(UConvertSessionExecuteController, TNItemConvertSessionExecuteController)
public:
    TNItemConvertSessionExecuteController();
    ~TNItemConvertSessionExecuteController() override;

    void BindUIPackage() override;
    TNItemConvertExecuteUIPackage *Package() const { return m_package; }
    TBatchOutputer *BatchOutputer() const { return m_batchOutputer.get(); }

private:
    std::unique_ptr<TBatchOutputer> NewBatchOutputer() const;

    TNItemConvertExecuteUIPackage *m_package = nullptr;
    std::unique_ptr<TBatchOutputer> m_batchOutputer;
};

namespace UConvertSessionExecuteController {
// The title the wizard's window shows after Stop, until something sets another.
QString StopTitle();
} // namespace UConvertSessionExecuteController
