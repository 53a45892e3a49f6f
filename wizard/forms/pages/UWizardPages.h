#pragma once
// The page forms of the copy wizards. Each page is the wizard frame (step list, Back, Next,
// Cancel) with its own Designer form in the frame's work panel; the part packages find the
// form's controls by name, and the parts that bind them fill and read them.

#include "foundation/forms/UAccessibleNames.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QLayout>
#include <memory>

class TConvertSession;

namespace Ui {
class OpenTableDlg;
class OpenQueryDlg;
class SelectSourceDBSchemaDlg;
class SetTableDlg;
class SelectDestDBSchemaDlg;
class ItemMapDlg;
class SimpleSummaryDlg;
class PreviewSummaryDlg;
} // namespace Ui

// The source page of a table: schema, table and up to ten of its rows.
class TOpenTableDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TOpenTableDlg(QWidget *parent = nullptr);
    ~TOpenTableDlg() override;

private:
    std::unique_ptr<Ui::OpenTableDlg> m_form;
};

// The source page of a query: the SQL editor with its word-wrap switch and "Show Data".
class TOpenQueryDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TOpenQueryDlg(QWidget *parent = nullptr);
    ~TOpenQueryDlg() override;

private:
    std::unique_ptr<Ui::OpenQueryDlg> m_form;
};

// The first page of the set wizards: the schema and the tables to include. Always first,
// so it has no Back.
class TSelectSourceDBSchemaDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TSelectSourceDBSchemaDlg(QWidget *parent = nullptr);
    ~TSelectSourceDBSchemaDlg() override;

private:
    std::unique_ptr<Ui::SelectSourceDBSchemaDlg> m_form;
};

// The target page of one table: schema, table, load type and the column map.
class TSetTableDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TSetTableDlg(QWidget *parent = nullptr);
    ~TSetTableDlg() override;

private:
    std::unique_ptr<Ui::SetTableDlg> m_form;
};

// The target page of a schema copy: the target schema and how its tables are written.
class TSelectDestDBSchemaDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TSelectDestDBSchemaDlg(QWidget *parent = nullptr);
    ~TSelectDestDBSchemaDlg() override;

private:
    std::unique_ptr<Ui::SelectDestDBSchemaDlg> m_form;
};

// Which source item goes into which target item, and, during a run, how each one went.
class TItemMapDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TItemMapDlg(QWidget *parent = nullptr);
    ~TItemMapDlg() override;

private:
    std::unique_ptr<Ui::ItemMapDlg> m_form;
};

// The summary with the rows selection, errors to allow and log file.
class TSimpleSummaryDlg final : public TSummaryDlg
{
    Q_OBJECT
public:
    explicit TSimpleSummaryDlg(QWidget *parent = nullptr);
    ~TSimpleSummaryDlg() override;
    void ShowSummary(TConvertSession &session) override;

private:
    std::unique_ptr<Ui::SimpleSummaryDlg> m_form;
};

// The summary of a copy into one table, with a preview of the rows as they will arrive.
class TPreviewSummaryDlg final : public TSummaryDlg
{
    Q_OBJECT
public:
    explicit TPreviewSummaryDlg(QWidget *parent = nullptr);
    ~TPreviewSummaryDlg() override;
    void ShowSummary(TConvertSession &session) override;

private:
    std::unique_ptr<Ui::PreviewSummaryDlg> m_form;
};

namespace UWizardPages {
// Sets the form up in the page's work panel.
template <typename TForm> void SetUpWorkForm(TWizardDlg *page, TForm &form)
{
    auto *work = new QWidget(page->WorkPanel());
    form.setupUi(work);
    page->WorkPanel()->layout()->addWidget(work);
    UAccessibleNames::NameFromLabels(work);
}
} // namespace UWizardPages
