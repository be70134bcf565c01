/*
 * Builds the popover's content in code: a logo, the database's name, two texts and the buttons for
 * deleting and downloading. The popover does no work of its own. Each button calls the matching
 * action on the tile and then closes the popover, while the tile puts its alerts and spinner on
 * its own window. The tile and its database info are held by weak pointers, so the popover can
 * outlive either of them.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesCloudKitAvailableFileWidget.h"

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"
#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

WelcomeWindowDatabasesCloudKitAvailableFileWidget::WelcomeWindowDatabasesCloudKitAvailableFileWidget(
    WelcomeWindowDatabasesDatabaseFileView *fileView)
    : m_fileView(fileView)
    , m_databaseInfo(fileView ? fileView->databaseInfo() : nullptr)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("WelcomeWindowDatabasesCloudKitAvailableFileWidget"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *top = new QHBoxLayout;
    auto *logo = new QLabel(content);
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogoLarge"));
    // The target is counted in pixels: an image of ratio 2 is scaled to fit 80 x 80 pixels, which
    // fill the 40-point label sharply.
    logo->setPixmap(QPixmap::fromImage(image).scaled(
        QSize(40, 40) * image.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(40, 40);
    top->addWidget(logo, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *name = new QLabel(m_databaseInfo ? m_databaseInfo->databaseName() : QString(), content);
    name->setObjectName(QStringLiteral("databaseName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    auto *title = new QLabel(text("_WelcomeWindowDatabasesCloudKitAvailableFileWidget_Title"), content);
    texts->addWidget(title);
    auto *informative =
        new QLabel(text("_WelcomeWindowDatabasesCloudKitAvailableFileWidget_Informative"), content);
    informative->setWordWrap(true);
    // A wrapping label has no firm width of its own; fixing it settles the text's height before
    // the content is measured below.
    informative->setFixedWidth(220);
    texts->addWidget(informative);
    top->addLayout(texts);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_deleteButton =
        new QPushButton(text("_WelcomeWindowDatabasesCloudKitAvailableFileWidget_DeleteButton"), content);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    // The popover is the connection's context, so the lambda is dropped along with it.
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteDatabase(m_deleteButton); });
    buttons->addWidget(m_deleteButton);
    m_downloadButton =
        new QPushButton(text("_WelcomeWindowDatabasesCloudKitAvailableFileWidget_DownloadButton"), content);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    m_downloadButton->setDefault(true);
    connect(m_downloadButton, &QPushButton::clicked, this, [this] { download(m_downloadButton); });
    buttons->addWidget(m_downloadButton);
    layout->addLayout(buttons);
    // The popover takes the content's size as it is: its own, not a new widget's default.
    content->adjustSize();
    content->setFixedSize(content->size());
    setContentView(content);
    nibDidLoad();
}

DatabasesManagerDatabaseInfo *WelcomeWindowDatabasesCloudKitAvailableFileWidget::databaseInfo() const
{
    return m_databaseInfo;
}

// If the tile has gone in the meantime, the button only closes the popover.
void WelcomeWindowDatabasesCloudKitAvailableFileWidget::download(QObject *sender)
{
    if (m_fileView)
        m_fileView->downloadFromCloudKit(sender);
    close();
}

// The tile only opens its confirmation here and returns at once, so the popover closes before the
// user has answered and nothing is deleted yet.
void WelcomeWindowDatabasesCloudKitAvailableFileWidget::deleteDatabase(QObject *sender)
{
    if (m_fileView)
        m_fileView->deleteDatabase(sender);
    close();
}
