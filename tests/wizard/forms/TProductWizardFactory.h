#pragma once
// The product's session factory with its wizard pages and window parts, as the window path
// completes it, for the wizard tests on the SQLite files of the part tests. Parts that other
// pieces of the wizard bring are stood in for by small stubs bound to the same controls of
// the same pages: the table destination, the field map, the preview, the schema choice and
// container of the sets, and the item map's controller. The table and query sources are the
// real parts, bound directly (without the data-showing wrapper).
//
// Each stub checks one thing on Next and says so, and records what the wizard asked of it.

#include "app/UHarrowgateSessionObjectFactory.h"
#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UEventGate.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UDestController.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/framework/UPreviewController.h"
#include "wizard/forms/framework/UUIPackage.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/USourceItemsOptions.h"
#include "wizard/parts/UTableDestOptions.h"

#include <QComboBox>
#include <QStringList>
#include <QTableWidget>

// What the stubs were asked, in order.
inline QStringList &WizardStubCalls()
{
    // A function-local static, so there is one list for the whole process, made on first use.
    // Nothing in this header clears it, so each test clears or reads it itself.
    static QStringList calls;
    return calls;
}

namespace UWizardStubs {
// Stub checks that fail while their text is set: the text is the message.
inline QString &Rejection(const QString &part)
{
    // operator[] inserts an empty text for a part not yet named, so a part that was never set
    // accepts.
    static QHash<QString, QString> rejections;
    return rejections[part];
}
// An empty text accepts with no dialog. For example, with Rejection("itemMap") set to "No maps.",
// the check shows "No maps." as a warning, moves focus to focus if one was given, and returns
// false.
inline bool Accepts(const QString &part, QWidget *focus = nullptr)
{
    const QString message = Rejection(part);
    if (message.isEmpty())
        return true;
    UUserDialogs::ShowMessage(message, mtWarning);
    if (focus != nullptr)
        focus->setFocus();
    return false;
}
} // namespace UWizardStubs

// The target table on the target page.
class TStubTableDestUIPackage : public TPartUIPackage
{
    QM_OBJECT(UStubTableDestUIPackage, TStubTableDestUIPackage)
public:
    void Bind(QWidget *form) override
    {
        cbbDestTable = UUIPackage::FindControl<QComboBox>(form, QStringLiteral("cbbDestTable"));
    }
    QComboBox *cbbDestTable = nullptr;
};

class TStubTableDestView : public TDataConvertView
{
    QM_OBJECT(UStubTableDestView, TStubTableDestView)
public:
    // The combo's currentTextChanged becomes the view's OnChange event, so a change to the table
    // name reaches the wizard through the view.
    explicit TStubTableDestView(QComboBox *combo) : Combo(combo)
    {
        RegisterEvent(combo, QStringLiteral("OnChange"), &QComboBox::currentTextChanged);
    }
    bool Validate() override
    {
        // Text made only of spaces counts as empty, so "   " is refused and the combo gets focus.
        if (Combo->currentText().trimmed().isEmpty()) {
            UUserDialogs::ShowMessage(QStringLiteral("Please choose the target table."), mtWarning);
            Combo->setFocus();
            return false;
        }
        return true;
    }
    QComboBox *Combo;
};

// Proposes the source item's name as the target, as a table destination does. Bound to no
// page in a set of targets, where it only serves View.
class TStubTableDestController : public TDestController
{
    QM_OBJECT(UStubTableDestController, TStubTableDestController)
public:
    void BindUIPackage() override
    {
        // When there is no package or no combo, as in a set of targets, no view is made. The load,
        // save and source-change methods then return at once because m_view stays null.
        auto *package = PackageAs<TStubTableDestUIPackage>();
        if (package == nullptr || package->cbbDestTable == nullptr)
            return;
        m_view = SetView(std::make_unique<TStubTableDestView>(package->cbbDestTable));
        // The view's gate is held detached to the end of the method while the combo is filled. The
        // combo is made editable so a name not yet in the target can be typed, and index -1 leaves
        // it blank.
        TEventGate::TDetached detached(m_view->Gate());
        package->cbbDestTable->setEditable(true);
        package->cbbDestTable->addItems(TargetDBObject->GetDBDictionary()->GetTableNames(QString()).ToQStringList());
        package->cbbDestTable->setCurrentIndex(-1);
    }
    void DoLoadSessionOptions() override
    {
        if (m_view == nullptr)
            return;
        TEventGate::TDetached detached(m_view->Gate());
        // Shows the table name that is stored in the options, with the gate detached.
        m_view->Combo->setCurrentText(Options()->GetTable());
    }
    void DoSaveSessionOptions() override
    {
        if (m_view == nullptr)
            return;
        // The schema is always "main" and the load type always "Replace". The table is the trimmed
        // text, so " orders " is saved as "orders".
        Options()->SetSchema(QStringLiteral("main"));
        Options()->SetTable(m_view->Combo->currentText().trimmed());
        Options()->SetLoadType(QStringLiteral("Replace"));
    }
    void SourceChanged() override
    {
        // The call is logged before the checks, so it appears even when there is no view or no
        // source.
        WizardStubCalls() << QStringLiteral("dest.SourceChanged");
        if (m_view == nullptr || SourceOptions() == nullptr)
            return;
        TEventGate::TDetached detached(m_view->Gate());
        // The source item's name is proposed as the target and saved at once, so the options
        // follow the source without waiting for Next.
        m_view->Combo->setCurrentText(SourceOptions()->GetItemName());
        DoSaveSessionOptions();
    }
    // Logs the stored table after the prefix, for example "dest.View orders".
    void View() override { WizardStubCalls() << QStringLiteral("dest.View ") + Options()->GetTable(); }
    TTableDestOptions *Options() const { return TRttiUtil::Cast<TTableDestOptions>(Model()); }

private:
    TStubTableDestView *m_view = nullptr;
};

// The column map of the target page.
class TStubFieldMapUIPackage : public TPartUIPackage
{
    QM_OBJECT(UStubFieldMapUIPackage, TStubFieldMapUIPackage)
public:
    void Bind(QWidget *form) override
    {
        grdFields = UUIPackage::FindControl<QTableWidget>(form, QStringLiteral("grdFields"));
    }
    QTableWidget *grdFields = nullptr;
};

class TStubTableFieldMapController : public TFieldMapController
{
    QM_OBJECT(UStubTableFieldMapController, TStubTableFieldMapController)
public:
    // The grid is kept only so a rejection can move focus to it.
    void BindUIPackage() override { m_grid = PackageAs<TStubFieldMapUIPackage>()->grdFields; }
    // Logs the check, then accepts unless a "fieldMap" rejection text is set.
    bool DoValidate() override
    {
        WizardStubCalls() << QStringLiteral("fieldMap.Validate");
        return UWizardStubs::Accepts(QStringLiteral("fieldMap"), m_grid);
    }
    // Saving only logs the call and leaves the options untouched.
    void DoSaveSessionOptions() override { WizardStubCalls() << QStringLiteral("fieldMap.Save"); }
    void SourceChanged() override {}
    void DestChanged() override {}

private:
    QTableWidget *m_grid = nullptr;
};

// The preview grid of the summary page.
class TStubPreviewUIPackage : public TPartUIPackage
{
    QM_OBJECT(UStubPreviewUIPackage, TStubPreviewUIPackage)
public:
    void Bind(QWidget *form) override
    {
        grdPreview = UUIPackage::FindControl<QTableWidget>(form, QStringLiteral("grdPreview"));
    }
    QTableWidget *grdPreview = nullptr;
};

class TStubGridPreviewController : public TPreviewController
{
    QM_OBJECT(UStubGridPreviewController, TStubGridPreviewController)
public:
    // The package is looked up, but none of its controls are kept. The preview does nothing except
    // log field-map changes.
    void BindUIPackage() override { PackageAs<TStubPreviewUIPackage>(); }
    void SelectField(int) override {}
    void SourceChanged() override {}
    void FieldMapChanged(QObject *) override { WizardStubCalls() << QStringLiteral("preview.FieldMapChanged"); }
};

// The tables to copy on the source-set page: every table of the source, ticked by the user.
class TStubSchemaChoiceUIPackage : public TPartUIPackage
{
    QM_OBJECT(UStubSchemaChoiceUIPackage, TStubSchemaChoiceUIPackage)
public:
    void Bind(QWidget *form) override
    {
        grdTableList = UUIPackage::FindControl<QTableWidget>(form, QStringLiteral("grdTableList"));
    }
    QTableWidget *grdTableList = nullptr;
};

class TStubSchemaChoiceController : public TDataConvertController
{
    QM_OBJECT(UStubSchemaChoiceController, TStubSchemaChoiceController)
public:
    void BindUIPackage() override
    {
        m_grid = PackageAs<TStubSchemaChoiceUIPackage>()->grdTableList;
        // There is one row per source table, with an empty QString() argument. Column 0 holds an
        // unticked check box and column 1 holds the table name.
        const QStringList tables = SourceDBObject->GetDBDictionary()->GetTableNames(QString()).ToQStringList();
        m_grid->setRowCount(int(tables.size()));
        for (int row = 0; row < tables.size(); ++row) {
            auto *include = new QTableWidgetItem();
            include->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            include->setCheckState(Qt::Unchecked);
            m_grid->setItem(row, 0, include);
            m_grid->setItem(row, 1, new QTableWidgetItem(tables.at(row)));
        }
    }
    // The selected items are replaced by the names of the ticked rows, in grid order. With nothing
    // ticked the list is left empty.
    void DoSaveSessionOptions() override
    {
        WizardStubCalls() << QStringLiteral("choice.Save");
        TStringList &items = Options()->ItemsOptions()->SelectedItems();
        items.Clear();
        for (int row = 0; row < m_grid->rowCount(); ++row)
            if (m_grid->item(row, 0)->checkState() == Qt::Checked)
                items.Add(m_grid->item(row, 1)->text());
    }
    bool DoValidate() override
    {
        // Refuses with a warning and focuses the grid when the options count no items.
        if (Options()->GetItemCount() > 0)
            return true;
        UUserDialogs::ShowMessage(QStringLiteral("Please tick the tables to copy."), mtWarning);
        m_grid->setFocus();
        return false;
    }
    TSchemaChoiceOptions *Options() const { return TRttiUtil::Cast<TSchemaChoiceOptions>(Model()); }

private:
    QTableWidget *m_grid = nullptr;
};

// The target schema of the target-set page.
class TStubSchemaContainUIPackage : public TPartUIPackage
{
    QM_OBJECT(UStubSchemaContainUIPackage, TStubSchemaContainUIPackage)
public:
    void Bind(QWidget *form) override
    {
        cbbDestSchema = UUIPackage::FindControl<QComboBox>(form, QStringLiteral("cbbDestSchema"));
    }
    QComboBox *cbbDestSchema = nullptr;
};

class TStubSchemaContainController : public TDestSetContainController
{
    QM_OBJECT(UStubSchemaContainController, TStubSchemaContainController)
public:
    void BindUIPackage() override
    {
        m_combo = PackageAs<TStubSchemaContainUIPackage>()->cbbDestSchema;
        // Adding items to the empty combo selects the first one, the empty entry. The current text
        // stays empty until "main" is picked, and until then DoValidate refuses.
        m_combo->addItems({QString(), QStringLiteral("main")});
    }
    bool DoValidate() override
    {
        if (!m_combo->currentText().isEmpty())
            return true;
        UUserDialogs::ShowMessage(QStringLiteral("Please choose the target schema."), mtWarning);
        m_combo->setFocus();
        return false;
    }

private:
    QComboBox *m_combo = nullptr;
};

// The item map's checks and its refresh after a run.
class TStubItemMapController : public TItemMapController
{
    QM_OBJECT(UStubItemMapController, TStubItemMapController)
public:
    // The real item-map package class is bound, but nothing of it is kept.
    void BindUIPackage() override { PackageAs<TItemMapUIPackage>(); }
    // Logs the check, then accepts unless an "itemMap" rejection text is set. No control gets
    // focus on a refusal.
    bool DoValidate() override
    {
        WizardStubCalls() << QStringLiteral("itemMap.Validate");
        return UWizardStubs::Accepts(QStringLiteral("itemMap"));
    }
    void SourceChanged() override { WizardStubCalls() << QStringLiteral("itemMap.SourceChanged"); }
    void DestChanged(QObject *) override {}
    // Logged so a test can check that the wizard refreshes the map after a run.
    void AfterConvert() override { WizardStubCalls() << QStringLiteral("itemMap.AfterConvert"); }
};

class TProductWizardFactory : public THarrowgateSessionObjectFactory
{
    QM_OBJECT(UProductWizardFactory, TProductWizardFactory)
public:
    // The window path's completion, then the stand-ins.
    static std::unique_ptr<TProductWizardFactory> New()
    {
        auto factory = TConvertSessionObjectFactory::Create<TProductWizardFactory>();
        UWizardFormsClassInit::RegisterClasses(*factory);
        UWizardFormsClassInit::RegisterPages(*factory);
        factory->RegisterStandIns();
        return factory;
    }
    std::unique_ptr<TObject> NewFieldMapController(const TConvertTypeOptions &typeOptions) override
    {
        // Only a "Table" destination gets the stub field map. Every other destination type gets
        // the product factory's own controller.
        if (typeOptions.DestType == QLatin1String("Table"))
            return std::make_unique<TStubTableFieldMapController>();
        return THarrowgateSessionObjectFactory::NewFieldMapController(typeOptions);
    }

private:
    void RegisterStandIns()
    {
        // These are the six classes that are named by string in the type registrations below, so
        // they go into the RTTI registry first.
        TRttiUtil::RegisterClass<TStubTableDestUIPackage>();
        TRttiUtil::RegisterClass<TStubTableDestController>();
        TRttiUtil::RegisterClass<TStubSchemaChoiceUIPackage>();
        TRttiUtil::RegisterClass<TStubSchemaChoiceController>();
        TRttiUtil::RegisterClass<TStubSchemaContainUIPackage>();
        TRttiUtil::RegisterClass<TStubSchemaContainController>();
        namespace Kind = UConvertSessionObjectFactory;
        // Both source types bind the real parts by composed name, for example
        // "TableSourceUIPackage" and "QuerySourceController".
        for (const QString &type : {QStringLiteral("Table"), QStringLiteral("Query")}) {
            RegisterSourceTypeClass(type, Kind::SourceUIPackage, type + QStringLiteral("SourceUIPackage"));
            RegisterSourceTypeClass(type, Kind::SourceController, type + QStringLiteral("SourceController"));
        }
        // The set choice, the destination and the set container have stubs only for "Table".
        const QString table = QStringLiteral("Table");
        RegisterSourceTypeClass(table, Kind::SourceSetChoiceUIPackage, QStringLiteral("StubSchemaChoiceUIPackage"));
        RegisterSourceTypeClass(table, Kind::SourceSetChoiceController,
                                QStringLiteral("StubSchemaChoiceController"));
        RegisterDestTypeClass(table, Kind::DestUIPackage, QStringLiteral("StubTableDestUIPackage"));
        RegisterDestTypeClass(table, Kind::DestController, QStringLiteral("StubTableDestController"));
        RegisterDestTypeClass(table, Kind::DestSetContainUIPackage, QStringLiteral("StubSchemaContainUIPackage"));
        RegisterDestTypeClass(table, Kind::DestSetContainController,
                              QStringLiteral("StubSchemaContainController"));
        // These framework names are built by lambdas that ignore their arguments and return the
        // stubs.
        RegisterFrameworkClass(QStringLiteral("TFieldMapUIPackage"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubFieldMapUIPackage>();
        });
        RegisterFrameworkClass(QStringLiteral("TGridPreviewUIPackage"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubPreviewUIPackage>();
        });
        RegisterFrameworkClass(QStringLiteral("TGridPreviewController"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubGridPreviewController>();
        });
        RegisterFrameworkClass(QStringLiteral("TNToNItemMapController"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubItemMapController>();
        });
    }
};
