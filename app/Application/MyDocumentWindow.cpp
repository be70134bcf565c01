/*
 * Shows a document's name, location and record counts, and turns menu choices and window closing
 * into calls on that document. updateFromDocument copies the document's state into the widgets; it
 * runs at construction and each time the File menu is about to open. The document is held by a
 * weak pointer, which is tested before use because the document can be deleted while the window
 * still exists.
 */
#include "app/Application/MyDocumentWindow.h"

#include "app/Application/MyDocument.h"
#include "app/Application/MyDocumentController.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

MyDocumentWindow::MyDocumentWindow(MyDocument *document)
    : m_document(document)
{
    setObjectName(QStringLiteral("MyDocumentWindow"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(40, 40, 40, 40);
    // Spare height is shared 1 to 2 between this stretch and the one below the labels: 300 spare
    // pixels put 100 above the texts and 200 below.
    layout->addStretch(1);
    m_nameLabel = new QLabel(central);
    m_nameLabel->setObjectName(QStringLiteral("databaseNameLabel"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_nameLabel->font();
    // A default font of 10 points gives a name of 18 points.
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    m_nameLabel->setFont(font);
    layout->addWidget(m_nameLabel);
    m_detailLabel = new QLabel(central);
    m_detailLabel->setObjectName(QStringLiteral("databaseDetailLabel"));
    m_detailLabel->setAlignment(Qt::AlignCenter);
    m_detailLabel->setWordWrap(true);
    m_detailLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_detailLabel);
    layout->addStretch(2);
    setCentralWidget(central);

    QMenu *file = menuBar()->addMenu(text("_MyDocumentWindow_FileMenu"));
    QAction *importGedcom = file->addAction(text("_MyDocumentWindow_ImportGedcomMenuItem"));
    // Importing goes to the shared document controller, not to this window's document, and does
    // nothing when there is no such controller.
    connect(importGedcom, &QAction::triggered, this, [] {
        if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
            controller->importGedcomFile();
    });
    file->addSeparator();
    m_saveAction = file->addAction(text("_MyDocumentWindow_SaveMenuItem"));
    m_saveAction->setObjectName(QStringLiteral("saveDocument"));
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, [this] {
        if (m_document)
            m_document->saveDocument();
    });
    QAction *closeAction = file->addAction(text("_MyDocumentWindow_CloseMenuItem"));
    closeAction->setShortcut(QKeySequence::Close);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    connect(file, &QMenu::aboutToShow, this, &MyDocumentWindow::updateFromDocument);
    resize(720, 480);
    updateFromDocument();
}

void MyDocumentWindow::updateFromDocument()
{
    if (!m_document)
        return;
    setWindowTitle(m_document->displayName());
    setWindowModified(m_document->isDocumentEdited());
    m_nameLabel->setText(m_document->displayName());
    ManagedObjectContext *context = m_document->managedObjectContext();
    // Without an open package both counts are shown as 0.
    const int persons = context ? context->personCountInContext() : 0;
    const int families = context ? context->familyCountInContext() : 0;
    // Each arg call fills the lowest-numbered marker left, so persons take the lower number and
    // families the next, wherever a translation places them.
    QString detail = text("_MyDocumentWindow_DatabaseIsOpen").arg(persons).arg(families);
    detail += QLatin1Char('\n')
        + (m_document->isUntitled() ? text("_MyDocumentWindow_NotYetSaved") : m_document->fileURL());
    if (m_document->isDocumentEdited())
        detail += QLatin1Char('\n') + text("_MyDocumentWindow_UnsavedChanges");
    m_detailLabel->setText(detail);
    m_saveAction->setEnabled(m_document->validateMenuItem(QStringLiteral("saveDocument")));
}

void MyDocumentWindow::closeEvent(QCloseEvent *event)
{
    // A window whose document is gone or already closed has nobody left to ask, so it closes at
    // once.
    if (!m_document || m_document->isClosed()) {
        event->accept();
        return;
    }
    // The document decides: it may ask to save first.
    event->ignore();
    // The callback holds its own weak pointer and uses neither the window nor the event, so it
    // still works if the answer comes after this method has returned and the document may be gone.
    QPointer<MyDocument> document = m_document;
    document->canCloseDocument([document](bool shouldClose) {
        if (document && shouldClose)
            document->close();
    });
}
