/*
 * Runs a four-page conversion wizard (source, target, summary, run) on the memory sessions, with
 * stub parts and pages that record in order, in the shared StubCalls list, what the framework asks
 * of them. TStubSessionFactory joins everything together. Its NewDlg builds one-edit pages for
 * "Source" and "Dest", and its RegisterForms replaces the summary and run pages. Its
 * RegisterClasses maps the "Table" source and destination kinds, and the framework class names, to
 * the stubs. TStubWizard appends the pages and binds each package to its page. Each controller's
 * BindUIPackage then wraps the bound edit in a TStubEditView, and that view's Validate decides
 * whether Next moves on. StubCalls, FailSave, DuringRun and Failure are static, so whatever one
 * case sets stays set for the next until a test clears it.
 */
#pragma once
// A wizard of four stub pages (source, target, summary, run) over the memory sessions: stub
// source and destination parts with one edit each, a stub field map, preview, rows-selection,
// misc and run controllers that record what the framework asks of them. The product's pages
// and parts stand on the same seams.

#include "engine/model/UConvertSession.h"
#include "foundation/UException.h"
#include "foundation/UUserDialogs.h"
#include "tests/support/TMemorySession.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertSessionExecuteController.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UConvertWizard.h"
#include "wizard/forms/framework/UDestController.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UPreviewController.h"
#include "wizard/forms/framework/USourceController.h"
#include "wizard/forms/framework/USourceUIPackage.h"
#include "wizard/forms/framework/UWizardDlg.h"
#include "wizard/forms/pages/UPreviewSummaryDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// What the stubs saw, in order.
inline QStringList &StubCalls()
{
    // A function-local static, so every stub appends to the same list, and entries persist for the
    // whole program until a caller clears them.
    static QStringList calls;
    return calls;
}

class TStubSourceUIPackage : public TSourceUIPackage
{
    QM_OBJECT(UStubSourceUIPackage, TStubSourceUIPackage)
public:
    void Bind(QWidget *form) override
    {
        // Looks the edit up by object name; the "Source" page from TStubSessionFactory::NewDlg
        // names its edit edtSourceTable, and that shared name is the only link between page and
        // package.
        edtSourceTable = UUIPackage::FindControl<QLineEdit>(form, QStringLiteral("edtSourceTable"));
    }
    QLineEdit *edtSourceTable = nullptr;
};

class TStubEditView : public TDataConvertView
{
    QM_OBJECT(UStubEditView, TStubEditView)
public:
    explicit TStubEditView(QLineEdit *edit) : Edit(edit)
    {
        // The edit's textChanged reaches the framework as the view's "OnChange" event; the
        // controllers detach the gate when they set the text themselves.
        RegisterEvent(edit, QStringLiteral("OnChange"), &QLineEdit::textChanged);
    }
    bool Validate() override
    {
        // Text of only spaces counts as empty, so "  " fails. The warning names the edit, focus
        // returns to it, and false keeps the wizard's Next on this page.
        if (Edit->text().trimmed().isEmpty()) {
            UUserDialogs::ShowMessage(Edit->objectName() + QStringLiteral(": please enter a table."),
                                      mtWarning);
            Edit->setFocus();
            return false;
        }
        return true;
    }
    QLineEdit *Edit;
};

class TStubSourceController : public TSourceController
{
    QM_OBJECT(UStubSourceController, TStubSourceController)
public:
    void BindUIPackage() override
    {
        // The view keeps the package's edit pointer from this moment, so the package must already
        // be bound to the page; otherwise edtSourceTable is still nullptr.
        m_view = SetView(std::make_unique<TStubEditView>(PackageAs<TStubSourceUIPackage>()->edtSourceTable));
    }
    void DoLoadSessionOptions() override
    {
        // The gate is detached for this scope, so loading the model's table into the edit is not
        // taken as a person's change.
        TEventGate::TDetached detached(m_view->Gate());
        m_view->Edit->setText(Options()->Table);
    }
    // Trims before saving, so " ORDERS " is stored as "ORDERS".
    void DoSaveSessionOptions() override { Options()->SetSourceName(m_view->Edit->text().trimmed()); }
    // Sets only the model; the edit shows the new name at the next load.
    void SetSourceItem(const QString &itemName) override { Options()->SetSourceName(itemName); }
    // The session's source model must be a TMemorySourceOptions for this cast to hold.
    TMemorySourceOptions *Options() const { return TRttiUtil::Cast<TMemorySourceOptions>(Model()); }

private:
    TStubEditView *m_view = nullptr;
};

class TStubDestUIPackage : public TPartUIPackage
{
    QM_OBJECT(UStubDestUIPackage, TStubDestUIPackage)
public:
    void Bind(QWidget *form) override
    {
        edtDestTable = UUIPackage::FindControl<QLineEdit>(form, QStringLiteral("edtDestTable"));
    }
    QLineEdit *edtDestTable = nullptr;
};

class TStubDestController : public TDestController
{
    QM_OBJECT(UStubDestController, TStubDestController)
public:
    void BindUIPackage() override
    {
        m_view = SetView(std::make_unique<TStubEditView>(PackageAs<TStubDestUIPackage>()->edtDestTable));
    }
    void DoLoadSessionOptions() override
    {
        TEventGate::TDetached detached(m_view->Gate());
        m_view->Edit->setText(Options()->Table);
    }
    void DoSaveSessionOptions() override
    {
        // While FailSave is set, every save throws, including the one that SourceChanged makes on
        // its own.
        if (FailSave)
            throw Exception(QStringLiteral("disk full"));
        Options()->Table = m_view->Edit->text().trimmed();
    }
    // static inline: one switch serves every instance and stays set until a test clears it.
    static inline bool FailSave = false;
    // Proposes the source table as the target, as a table destination does.
    void SourceChanged() override
    {
        StubCalls() << QStringLiteral("dest.SourceChanged");
        const QString current = m_view->Edit->text();
        // Overwrites only an empty edit, or one still holding the last proposal. With source
        // ORDERS the edit becomes "ORDERS_COPY". If the source then changes to ITEMS while the
        // edit still reads ORDERS_COPY, it becomes "ITEMS_COPY". A name the person typed is left
        // alone, and nothing happens without source options.
        if ((current.isEmpty() || current == m_proposal) && SourceOptions() != nullptr) {
            m_proposal = SourceOptions()->GetItemName() + QStringLiteral("_COPY");
            TEventGate::TDetached detached(m_view->Gate());
            m_view->Edit->setText(m_proposal);
            // Saves at once, so the model's Table matches the edit before any Next; with FailSave
            // set the exception leaves this method.
            DoSaveSessionOptions();
        }
    }
    // Records the target table, so a test can see which table the run page's View button asked
    // for.
    void View() override { StubCalls() << QStringLiteral("dest.View ") + Options()->Table; }
    TMemoryDestOptions *Options() const { return TRttiUtil::Cast<TMemoryDestOptions>(Model()); }

private:
    TStubEditView *m_view = nullptr;
    QString m_proposal;
};

class TStubFieldMapController : public TFieldMapController
{
    QM_OBJECT(UStubFieldMapController, TStubFieldMapController)
public:
    // Maps nothing; it only records the notifications, so tests can check when and in what order
    // they arrive.
    void SourceChanged() override { StubCalls() << QStringLiteral("fieldMap.SourceChanged"); }
    void DestChanged() override { StubCalls() << QStringLiteral("fieldMap.DestChanged"); }
};

class TStubPreviewController : public TPreviewController
{
    QM_OBJECT(UStubPreviewController, TStubPreviewController)
public:
    // The index is ignored.
    void SelectField(int) override {}
    void SourceChanged() override { StubCalls() << QStringLiteral("preview.SourceChanged"); }
    void FieldMapChanged(QObject *) override { StubCalls() << QStringLiteral("preview.FieldMapChanged"); }
};

// Adds nothing to the base class; the factory hands one out for both the rows-selection and misc
// controller names.
class TStubPlainController : public TDataConvertController
{
    QM_OBJECT(UStubPlainController, TStubPlainController)
};

class TStubExecuteController : public TConvertSessionExecuteController
{
    QM_OBJECT(UStubExecuteController, TStubExecuteController)
public:
    bool Run() override
    {
        // Joins the description's CRLF lines with "; ", so one entry holds the whole description,
        // e.g. "A\r\nB" is recorded as "run A; B".
        StubCalls() << QStringLiteral("run ") +
                           Session()->Description().replace(QStringLiteral("\r\n"), QStringLiteral("; "));
        // Lets a test act while Run is under way, e.g. click the run page's buttons.
        if (DuringRun)
            DuringRun();
        // Raises only after the call is recorded and DuringRun has run; an empty Failure lets the
        // run succeed.
        if (!Failure.isEmpty())
            throw Exception(Failure);
        return true;
    }
    void Stop() override { StubCalls() << QStringLiteral("stop"); }
    // What the run does meanwhile (a person's clicks), and a failure to raise.
    static inline std::function<void()> DuringRun;
    static inline QString Failure;
};

// A page whose work panel holds one edit.
class TStubEditPage : public TWizardDlg
{
public:
    explicit TStubEditPage(const QString &editName)
    {
        // Parented to the work panel, so Qt deletes the edit with the page.
        Edit = new QLineEdit(WorkPanel());
        Edit->setObjectName(editName);
        auto *label = new QLabel(QStringLiteral("&Table:"), WorkPanel());
        // The buddy makes the "&Table:" mnemonic (Alt+T) move focus to the edit.
        label->setBuddy(Edit);
        // The cast relies on the work panel's layout being a QGridLayout.
        auto *layout = static_cast<QGridLayout *>(WorkPanel()->layout());
        layout->addWidget(label, 0, 0);
        layout->addWidget(Edit, 0, 1);
        // Stretching the empty row below keeps the label and edit at the top.
        layout->setRowStretch(1, 1);
    }
    QLineEdit *Edit;
};

class TStubSummaryPage : public TSummaryDlg
{
public:
    TStubSummaryPage()
    {
        Summary = new QLabel(WorkPanel());
        Summary->setObjectName(QStringLiteral("lblSummary"));
        static_cast<QGridLayout *>(WorkPanel()->layout())->addWidget(Summary, 0, 0);
    }
    // The summary is the session description as given, line breaks included.
    void ShowSummary(TConvertSession &session) override { Summary->setText(session.Description()); }
    QLabel *Summary;
};

class TStubRunPage : public TConvertDlg
{
public:
    TStubRunPage()
    {
        auto *layout = static_cast<QGridLayout *>(WorkPanel()->layout());
        Stop = new QPushButton(QStringLiteral("Stop"), WorkPanel());
        Stop->setObjectName(QStringLiteral("btnStop"));
        // Stop stays disabled until BeginRun makes the page busy.
        Stop->setEnabled(false);
        View = new QPushButton(QStringLiteral("View"), WorkPanel());
        View->setObjectName(QStringLiteral("btnView"));
        Save = new QPushButton(QStringLiteral("Save Session"), WorkPanel());
        Save->setObjectName(QStringLiteral("btnSaveSession"));
        layout->addWidget(Stop, 0, 0);
        layout->addWidget(View, 0, 1);
        layout->addWidget(Save, 0, 2);
        // Next is hidden because the run page is the last page.
        NextButton()->hide();
        // Each click goes to the matching page handler with this page as the argument.
        connect(Stop, &QPushButton::clicked, this, [this] { OnStop(this); });
        connect(View, &QPushButton::clicked, this, [this] { OnView(this); });
        connect(Save, &QPushButton::clicked, this, [this] { OnSaveSession(this); });
    }
    void BeginRun() override
    {
        StubCalls() << QStringLiteral("BeginRun");
        SetBusy(true);
    }
    void EndRun() override
    {
        StubCalls() << QStringLiteral("EndRun");
        SetBusy(false);
    }
    // While busy, Stop is the only enabled control; View, Save, Back and Cancel are disabled.
    // EndRun passes false and reverses each one.
    void SetBusy(bool busy)
    {
        Stop->setEnabled(busy);
        View->setEnabled(!busy);
        Save->setEnabled(!busy);
        BackButton()->setEnabled(!busy);
        CancelButton()->setEnabled(!busy);
    }
    QPushButton *Stop;
    QPushButton *View;
    QPushButton *Save;
};

class TStubSessionFactory : public TMemorySessionFactory
{
public:
    std::unique_ptr<QObject> NewDlg(const QString &itemType, const QString &dlgType) override
    {
        // The edit names given here must match the names the stub packages look up in Bind.
        if (dlgType == QLatin1String("Source"))
            return std::make_unique<TStubEditPage>(QStringLiteral("edtSourceTable"));
        if (dlgType == QLatin1String("Dest"))
            return std::make_unique<TStubEditPage>(QStringLiteral("edtDestTable"));
        return TMemorySessionFactory::NewDlg(itemType, dlgType);
    }
    // Every convert type gets the stub field map, whatever its options.
    std::unique_ptr<TObject> NewFieldMapController(const TConvertTypeOptions &) override
    {
        return std::make_unique<TStubFieldMapController>();
    }

protected:
    void RegisterForms() override
    {
        // Forms registered under these names stand for the summary and run pages.
        RegisterForm(QStringLiteral("TPreviewSummaryDlg"),
                     [] { return std::make_unique<TStubSummaryPage>(); });
        RegisterForm(QStringLiteral("TOutputDlg"), [] { return std::make_unique<TStubRunPage>(); });
    }
    void RegisterClasses() override
    {
        // The base and forms registrations come first, and the "Table" kind entries below then
        // name the stub classes.
        TMemorySessionFactory::RegisterClasses();
        UWizardFormsClassInit::RegisterClasses(*this);
        TRttiUtil::RegisterClass<TStubSourceUIPackage>();
        TRttiUtil::RegisterClass<TStubSourceController>();
        TRttiUtil::RegisterClass<TStubDestUIPackage>();
        TRttiUtil::RegisterClass<TStubDestController>();
        namespace Kind = UConvertSessionObjectFactory;
        RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceUIPackage,
                                QStringLiteral("StubSourceUIPackage"));
        RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceController,
                                QStringLiteral("StubSourceController"));
        RegisterDestTypeClass(QStringLiteral("Table"), Kind::DestUIPackage,
                              QStringLiteral("StubDestUIPackage"));
        RegisterDestTypeClass(QStringLiteral("Table"), Kind::DestController,
                              QStringLiteral("StubDestController"));
        // One lambda serves two names; each call makes a new controller.
        const auto plain = [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubPlainController>();
        };
        RegisterFrameworkClass(QStringLiteral("TConvertRowsSelectController"), plain);
        RegisterFrameworkClass(QStringLiteral("TConvertMiscController"), plain);
        RegisterFrameworkClass(
            QStringLiteral("TConvertSessionExecuteController"),
            [](const TFrameworkClassArgs &) { return std::make_unique<TStubExecuteController>(); });
        RegisterFrameworkClass(QStringLiteral("TGridPreviewController"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubPreviewController>();
        });
        // The preview and field-map packages are bare TPartUIPackage objects with no controls
        // bound.
        const auto package = [](const TFrameworkClassArgs &) { return std::make_unique<TPartUIPackage>(); };
        RegisterFrameworkClass(QStringLiteral("TGridPreviewUIPackage"), package);
        RegisterFrameworkClass(QStringLiteral("TFieldMapUIPackage"), package);
    }
};

// The table-to-table wizard of stub pages: the source page is only ever first, each page's
// Next checks its part before moving on.
class TStubWizard : public TConvertWizard
{
public:
    using TConvertWizard::TConvertWizard;
    // Set by CreateSourceDialogs; nullptr until then.
    TStubEditPage *SourceDialog = nullptr;

protected:
    void CreateSourceDialogs() override
    {
        // The cast holds because NewDlg returns a TStubEditPage for "Source".
        SourceDialog =
            static_cast<TStubEditPage *>(AppendDialog(TypeOptions()->SourceType, QStringLiteral("Source")));
        // Back is hidden because the source page is only ever first.
        HideBackButton(SourceDialog);
        // Moves on only when the source controller validates; on failure the view has already
        // warned and refocused the edit.
        SourceDialog->OnNext = [this](TWizardDlg *page) {
            if (ViewConfiguration()->SourceSetController()->ValidateSessionOptions())
                ShowNext(page);
        };
    }
    // This wizard has no item-map page.
    void CreateItemMapDialog() override {}
    void FillSteps() override
    {
        // Each step is written as "Title=Description", one step for each of the four pages.
        MutableSteps().Add(QStringLiteral("Source Table=Choose the table to copy"));
        MutableSteps().Add(QStringLiteral("Target Table=Choose where it goes"));
        MutableSteps().Add(QStringLiteral("Summary=Check the copy"));
        MutableSteps().Add(QStringLiteral("Convert=Run the copy"));
    }
    void BindDialogs() override
    {
        // The packages find their controls by object name on these pages, which must exist by this
        // point.
        UIPackage()->SourceArea()->Bind(SourceDialog);
        UIPackage()->DestArea()->Bind(DestDialog());
        UIPackage()->Execute()->Bind(RunDialog());
    }
    // Applies the same gate as the source page, but through the destination controller.
    void DestNext(TWizardDlg *page) override
    {
        if (ViewConfiguration()->DestSetController()->ValidateSessionOptions())
            ShowNext(page);
    }
};
