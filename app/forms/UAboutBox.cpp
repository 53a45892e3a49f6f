/*
 * Sets up the about dialog from its form at a fixed size, with no help button. TAboutBoxDialog
 * fills it from its texts for one modal showing, and the label of the link row decides what a
 * click on the link opens.
 */
#include "app/forms/UAboutBox.h"

#include "foundation/UFileUtil.h"
#include "ui_UAboutBox.h"

#include <QApplication>
#include <QStyle>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TAboutBox>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(324, 213);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->HyperLink1, &THyperLink::Clicked, this, &TAboutBox::HyperLink1Click);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::HyperLink1Click()
{
    const QString kind = m_ui->HyperType->text();
    const QString caption = m_ui->HyperLink1->text();
    // An empty link text opens nothing.
    if (caption.isEmpty())
        return;
    // Any label other than "Homepage:" or "Support:" leaves the link without an action.
    if (kind == QLatin1String("Homepage:"))
        m_ui->HyperLink1->OpenLink(caption);
    else if (kind == QLatin1String("Support:"))
        m_ui->HyperLink1->OpenLink(QStringLiteral("mailto:") + caption);
}

QString TAboutBoxDialog::ArchitectureSuffix()
{
    return sizeof(void *) == 8 ? QStringLiteral(" (x64)") : QStringLiteral(" (x86)");
}

bool TAboutBoxDialog::Execute(QWidget *parent)
{
    TAboutBox box(parent);
    Ui::TAboutBox &form = box.Form();
    form.ProductName->setText(ProductName + ArchitectureSuffix());
    form.Copyright->setText(Copyright);
    form.Comments->setText(Comments);
    form.HyperType->setText(HyperType);
    form.HyperLink1->setText(URL);
    form.Version->SetFileName(UFileUtil::GetProgramFileName());
    // When the application has no window icon, the style's computer icon is shown instead, so the
    // picture is never blank.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? box.style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    form.ProgramIcon->setPixmap(icon.pixmap(48, 48));
    box.exec();
    return true;
}
