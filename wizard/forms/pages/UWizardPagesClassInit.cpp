/*
 * Fills a session object factory with a maker for each wizard page, keyed by the page's class name
 * as a string, so a page can be asked for by that name. It also registers parameterless makers for
 * the rows-selection and misc controllers.
 */
#include "wizard/forms/pages/UWizardPagesClassInit.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "wizard/forms/pages/UConvertRowsSelectController.h"
#include "wizard/forms/pages/UOpenUrlDlg.h"
#include "wizard/forms/pages/UOutputDlg.h"
#include "wizard/forms/pages/UWizardPages.h"

namespace {
template <typename T> void RegisterPage(TConvertSessionObjectFactory &factory, const char *name)
{
    // Each call of the maker gives a new page of type T with no parent. The Latin-1 name must
    // match exactly the name the page is later requested by.
    factory.RegisterForm(QString::fromLatin1(name), [] { return std::make_unique<T>(); });
}
} // namespace

void UWizardPagesClassInit::RegisterPages(TConvertSessionObjectFactory &factory)
{
    RegisterPage<TOpenTableDlg>(factory, "TOpenTableDlg");
    RegisterPage<TOpenQueryDlg>(factory, "TOpenQueryDlg");
    RegisterPage<TSelectSourceDBSchemaDlg>(factory, "TSelectSourceDBSchemaDlg");
    RegisterPage<TSetTableDlg>(factory, "TSetTableDlg");
    RegisterPage<TSelectDestDBSchemaDlg>(factory, "TSelectDestDBSchemaDlg");
    RegisterPage<TItemMapDlg>(factory, "TItemMapDlg");
    RegisterPage<TSimpleSummaryDlg>(factory, "TSimpleSummaryDlg");
    RegisterPage<TPreviewSummaryDlg>(factory, "TPreviewSummaryDlg");
    RegisterPage<TOutputDlg>(factory, "TOutputDlg");
    RegisterPage<TOutputAllDlg>(factory, "TOutputAllDlg");
    RegisterPage<TOpenUrlDlg>(factory, "TOpenUrlDlg");
    // The framework-class makers ignore their arguments, since both controllers are built with no
    // parameters.
    factory.RegisterFrameworkClass<TConvertRowsSelectController>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TConvertRowsSelectController>(); });
    factory.RegisterFrameworkClass<TConvertMiscController>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TConvertMiscController>(); });
}
