/*
 * Wires the folder destination page. The folder half edits a folder and an encoding and loads and
 * saves TDestFolderOptions. The container pairs it with a format-specific half that the session
 * factory makes for the destination type. The container's Init must run before SetModel and
 * InitUIForSubControllers, because both hand options and packages to the sub-controllers Init
 * creates; the package's Init likewise adds the format package. Source changes pass through the
 * container to the format half only.
 */
#include "wizard/forms/parts/UFolderContainController.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UFileDialogs.h"
#include "wizard/forms/parts/UFileDestController.h"
#include "wizard/parts/UDestFolderOptions.h"
#include "wizard/parts/UFileExportOptions.h"
#include "wizard/parts/UFolderContainOptions.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

namespace Kind = UConvertSessionObjectFactory;

void TDestFolderUIPackage::Bind(QWidget *form)
{
    // GetControl is used for the required edit and combo and FindControl for the optional browse
    // button. The view checks that button for nullptr.
    edtDataFolder = UUIPackage::GetControl<QLineEdit>(form, QStringLiteral("edtDataFolder"));
    btnDataFolder = UUIPackage::FindControl<QToolButton>(form, QStringLiteral("btnDataFolder"));
    cbbEncoding = UUIPackage::GetControl<QComboBox>(form, QStringLiteral("cbbEncoding"));
}

TDestFolderView::TDestFolderView(TDestFolderUIPackage &package) : m_package(package)
{
    // A page that lists its own encodings keeps them; only an empty list gets the writers' set.
    if (m_package.cbbEncoding->count() == 0)
        m_package.cbbEncoding->addItems(TDestFileView::Encodings());
    // The default folder is shown and created at once, so the proposed destination exists before
    // the person browses. mkpath also succeeds when the folder already exists.
    const QString folder = TDestFolderOptions::DefaultFolder();
    m_package.edtDataFolder->setText(folder);
    QDir().mkpath(folder);
    // Typing a folder and choosing an encoding are both reported under the one OnChange name.
    RegisterEvent(m_package.edtDataFolder, QStringLiteral("OnChange"), &QLineEdit::textChanged);
    RegisterEvent(m_package.cbbEncoding, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged);
    // The button is the lambda's context, so the connection ends when the button is destroyed.
    if (m_package.btnDataFolder != nullptr)
        QObject::connect(m_package.btnDataFolder, &QToolButton::clicked, m_package.btnDataFolder,
                         [this] { Browse(); });
}

QString TDestFolderView::Folder() const
{
    return m_package.edtDataFolder->text();
}

void TDestFolderView::SetFolder(const QString &folder)
{
    m_package.edtDataFolder->setText(folder);
}

QString TDestFolderView::Encoding() const
{
    return m_package.cbbEncoding->currentText();
}

void TDestFolderView::SetEncoding(const QString &encoding)
{
    // findText gives -1 for an encoding that is not in the list, and that index clears the
    // selection rather than keeping the old one.
    m_package.cbbEncoding->setCurrentIndex(m_package.cbbEncoding->findText(encoding));
}

void TDestFolderView::Browse()
{
    const QString chosen = UFileDialogs::ExistingDirectory(QStringLiteral("Data Folder"), Folder());
    // An empty answer leaves the folder as it is. A chosen path is shown with the platform's
    // separators.
    if (!chosen.isEmpty())
        SetFolder(QDir::toNativeSeparators(chosen));
}

void TDestFolderController::SetModel(TDataConvertModel *model)
{
    TDestController::SetModel(model);
    // The base records the model first; the cast then gives the typed options that load and save
    // use.
    m_options = TRttiUtil::Cast<TDestFolderOptions>(model);
}

void TDestFolderController::BindUIPackage()
{
    // The view reads the bound package's controls, so it is made before the base's binding.
    // SetView takes the view and returns a pointer to it.
    m_view = SetView(std::make_unique<TDestFolderView>(*PackageAs<TDestFolderUIPackage>()));
    TDestController::BindUIPackage();
}

void TDestFolderController::DoLoadSessionOptions()
{
    // Events stay detached while the controls are filled, so the values set here do not report an
    // OnChange as if the person had edited them.
    TEventGate::TDetached detached(m_view->Gate());
    m_view->SetFolder(m_options->Folder);
    m_view->SetEncoding(m_options->Encoding);
}

void TDestFolderController::DoSaveSessionOptions()
{
    m_options->Folder = m_view->Folder();
    m_options->Encoding = m_view->Encoding();
}

// The folder package is added at construction. The format package waits for Init, which needs the
// factory.
TFolderContainUIPackage::TFolderContainUIPackage(const QString &destType)
    : m_destType(destType), m_folderPackage(AddPart(std::make_unique<TDestFolderUIPackage>()))
{}

void TFolderContainUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    // A repeated Init does not add a second format package.
    if (m_fileExportPackage == nullptr)
        m_fileExportPackage =
            AddPart(factory.NewDestPart<TPartUIPackage>(m_destType, Kind::FileExportUIPackage));
}

TFolderContainController::TFolderContainController(const QString &destType) : m_destType(destType) {}

TFolderContainController::~TFolderContainController() = default;

void TFolderContainController::Init(TConvertSessionObjectFactory &factory)
{
    // A repeated Init keeps the halves already made and registered.
    if (m_folderController != nullptr)
        return;
    // Neither half reports its changes: the container is saved with the page.
    m_folderController = std::make_unique<TDestFolderController>();
    AddSubController(m_folderController.get());
    m_fileExportController =
        factory.NewDestPart<TFileExportController>(m_destType, Kind::FileExportController);
    AddSubController(m_fileExportController.get());
}

void TFolderContainController::SetModel(TDataConvertModel *model)
{
    TDestSetContainController::SetModel(model);
    m_options = TRttiUtil::Cast<TFolderContainOptions>(model);
    // Each half gets its own section of the container's options. Both controllers must already
    // exist from Init.
    BindSubControllers({{m_folderController.get(), m_options->FolderOptions()},
                        {m_fileExportController.get(), m_options->FileExportOptions()}});
}

void TFolderContainController::InitUIForSubControllers()
{
    auto *package = PackageAs<TFolderContainUIPackage>();
    // Each half is handed its own package. The format package is null unless the package's Init
    // has run.
    BindSubControllers({{m_folderController.get(), package->FolderPackage()},
                        {m_fileExportController.get(), package->FileExportPackage()}});
}

void TFolderContainController::SourceChanged(TSourceOptions *sourceOptions)
{
    // Only the format half hears of the source; the folder half does not depend on it.
    m_fileExportController->SourceChanged(sourceOptions);
}
