#pragma once
// The SQL window: SQL typed or loaded, run on one database (the source's or the target's).
// A statement that begins with SELECT or PRAGMA opens its rows in the grid, fetched in
// blocks as the grid scrolls; anything else runs as a script, statement by statement, with
// the running total of affected rows. Errors show in red in the information panel. It
// lives as an MDI child of the main window, or modally for a page's data view.

#include "platform/dac/UDacValue.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QWidget;
class TDacConnection;
class TDacQuery;
class TDBObjectFactory;
class TNumberedDBGrid;
class TSqlEditor;
class TSqlMruList;
class TSqlResultModel;
class TSqlRun;
class TStatementThread;
class TTextViewerForm;

namespace Ui {
class TSqlForm;
}

class TSqlForm : public QWidget
{
    Q_OBJECT

public:
    explicit TSqlForm(QWidget *parent = nullptr);
    ~TSqlForm() override;

    // The database the window runs on; not owned.
    void SetDB(TDBObjectFactory *database);
    TDBObjectFactory *DB() const;
    void SetSql(const QString &text);
    void LoadFile(const QString &fileName);
    // The "Run" action: the selected text when there is a selection, else the whole text.
    // While it runs, the window paints and answers, and a modal window opened meanwhile does
    // not hold the statement up; a second Run meanwhile, from this or any window on the same
    // connection, is refused with a word in the status bar. Returns once the statement has
    // ended.
    void Run();
    bool Running() const { return m_running; }
    // As a window of its own, not an MDI child: runs the text, then shows modally. The
    // caller frees the window.
    int ExecuteModal();
    // The rows of `sql` on `database` in a modal SQL window that is freed when it closes:
    // the data view of a page that has no main window to ask.
    static int ShowDataModal(TDBObjectFactory *database, const QString &sql, QWidget *parent = nullptr);

    // The log's line for a script: its statement count and first words, never the text
    // itself, which may hold a password.
    static QString LogLine(const QString &script);

    TSqlEditor *Editor() const;
    TNumberedDBGrid *Grid() const;
    QPlainTextEdit *Info() const;
    QStatusBar *StatusBar() const;
    TSqlResultModel *ResultModel() const { return m_model; }
    TDacQuery *Query() const;
    bool GridShown() const;
    int ElapsedMilliseconds() const { return m_elapsed; }
    qint64 TotalAffected() const;
    TTextViewerForm *TextViewer() const { return m_textViewer; }

    void actClearExecute();
    void tbLoadClick();
    void tbSaveClick();
    void actCopyGridExecute();
    void actPasteGridExecute();
    // Applies the grid's cached changes; a failure shows in red and keeps them.
    void Post();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The tool bar's groups, the grid's pop-up menu and its navigator, in their order.
    void CreateActions();
    void AddToolButton(QAction *action, const char *name);
    // Open, save and clear the editor's text.
    void CreateFileActions();
    // Run (F8 and F5), and Stop Execute, which stays disabled.
    void CreateRunActions();
    void CreateWrapAction();
    // Font, copy and paste in the grid's pop-up menu.
    void CreateGridActions();
    // First to last, insert, delete, post and cancel on the grid's rows.
    void CreateNavigator();
    // The row, kept within the rows there are, made current in the column already current.
    void MoveToRow(int row);
    // On the statement's thread: runs the prepared text, and reads the first block of its rows
    // and their count.
    void Execute();
    // On the GUI thread once the statement has ended: its rows or its outcome shown.
    void RunEnded();
    TDacConnection *Connection() const;
    void ShowGrid(bool grid);
    void SetInfoColour(const QColor &colour);
    void AppendInfo(const QString &text);
    void ShowError(const QString &message);
    void SqlGridCellClick(const QModelIndex &index);
    void FontClick();
    QString TextToRun() const;
    // The rest of the rows read into the grid, the window answering meanwhile and a modal
    // window opened meanwhile not holding the fetch up; `fetched` runs once the fetch has
    // ended, told whether every row came (false after a read that failed), and not at all
    // when the fetch is refused. Returns once the fetch has ended.
    void FetchAllRows(std::function<void(bool allIn)> fetched = nullptr);
    // On a statement's thread (this window's, or another's that needs the result ended), or
    // on the GUI thread: the query's remaining rows handed to the grid block by block; false
    // when reading them failed.
    bool FetchRest();
    bool RefuseBusy();

    std::unique_ptr<Ui::TSqlForm> m_ui;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_navigator = nullptr;
    QAction *m_actRunSql = nullptr;
    QAction *m_actClear = nullptr;
    QAction *m_actPause = nullptr;
    QAction *m_actCopyGrid = nullptr;
    QAction *m_actPasteGrid = nullptr;
    std::unique_ptr<TSqlRun> m_run;
    std::unique_ptr<TStatementThread> m_statement;
    TSqlResultModel *m_model = nullptr;
    int m_elapsed = 0;
    bool m_running = false;
    // Run is waiting for its statement (its loop may lie under a modal window's).
    bool m_waiting = false;
    QElapsedTimer m_clock;
    QString m_status;
    std::vector<std::vector<TDacValue>> m_firstBlock;
    std::unique_ptr<TSqlMruList> m_sqlFileList;
    TTextViewerForm *m_textViewer = nullptr;
};
