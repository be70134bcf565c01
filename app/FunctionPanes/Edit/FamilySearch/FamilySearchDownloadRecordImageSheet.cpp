/*
 * Downloads the image of a FamilySearch record, shows it scaled to fit and lets the user keep it
 * with a new source or with existing ones. The constructor sets up the download controller,
 * sheetWillAppear() starts it, and each state it signals is turned into visible and hidden widgets
 * by controllerStateDidChange(). Only in the Downloaded state does attachToContainer() act, either
 * at once through the controller or through a source picker whose commit hands over the chosen
 * sources. Closing the sheet ends the picker, the signals and the download, in that order.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchDownloadRecordImageSheet.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Looks a key up in the "FamilySearch" string table. The close button bypasses it because its text
// is in "CoreCommon".
QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchDownloadRecordImageSheet::FamilySearchDownloadRecordImageSheet(const QUrl &urlToDownload,
    FamilySearchCoordinator *coordinator, Person *sourceContainer,
    const FamilySearchRecordResult &recordResult)
    : m_person(sourceContainer)
{
    setObjectName(QStringLiteral("FamilySearchDownloadRecordImageSheet"));
    init();
    m_controller = new FamilySearchRecordsImageDownloadController(
        urlToDownload, coordinator, sourceContainer, recordResult, this);
    // Connected before anything calls start(), so not even the first state change is missed.
    connect(m_controller, &FamilySearchRecordsImageDownloadController::stateChanged, this,
        &FamilySearchDownloadRecordImageSheet::controllerStateDidChange);
}

// Also covers a sheet destroyed without being closed. After a normal close this is a second
// stop(), so stopping twice has to remain harmless.
FamilySearchDownloadRecordImageSheet::~FamilySearchDownloadRecordImageSheet()
{
    if (m_controller)
        m_controller->stop();
}

QString FamilySearchDownloadRecordImageSheet::titleForHeader() const
{
    return text("_FamilySearchDownloadRecordImageSheet_Title");
}

QWidget *FamilySearchDownloadRecordImageSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchDownloadRecordImageSheetContent"));
    content->resize(820, 520);
    auto *layout = new QVBoxLayout(content);
    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    auto *scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    m_imageView = new QLabel(scroll);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setAlignment(Qt::AlignCenter);
    // The scroll area reparents the label to its viewport. The size of the label's parent is
    // therefore the visible room, which the scaling relies on later.
    scroll->setWidget(m_imageView);
    layout->addWidget(scroll, 1);
    m_failureLabel = new QLabel(content);
    m_failureLabel->setObjectName(QStringLiteral("failureLabel"));
    m_failureLabel->setWordWrap(true);
    m_failureLabel->hide();
    layout->addWidget(m_failureLabel);
    auto *buttons = new QHBoxLayout;
    m_attachToContainerPopUpButton =
        new QPushButton(text("_FamilySearchDownloadRecordImageSheet_KeepButton"), content);
    m_attachToContainerPopUpButton->setObjectName(QStringLiteral("attachToContainerPopUpButton"));
    // Keeps this button from taking over the Return key, which is meant for the close button, the
    // default one.
    m_attachToContainerPopUpButton->setAutoDefault(false);
    m_attachToContainerPopUpButton->setEnabled(false);
    auto *menu = new QMenu(m_attachToContainerPopUpButton);
    menu->setObjectName(QStringLiteral("attachToContainerMenu"));
    // The number stored with each action is the tag attachToContainer() receives: 0 for a new
    // source, 1 for picking existing ones. An action added without data would arrive as 0 and
    // create a source.
    menu->addAction(text("_FamilySearchDownloadRecordImageSheet_NewSourceItem"))->setData(0);
    menu->addAction(text("_FamilySearchDownloadRecordImageSheet_AttachToSourcesItem"))->setData(1);
    m_attachToContainerPopUpButton->setMenu(menu);
    connect(menu, &QMenu::triggered, this,
        [this](QAction *action) { attachToContainer(action->data().toInt()); });
    buttons->addWidget(m_attachToContainerPopUpButton);
    buttons->addStretch(1);
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(this); });
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    return content;
}

void FamilySearchDownloadRecordImageSheet::sheetWillAppear()
{
    if (m_controller)
        m_controller->start();
}

// The signals are cut before stop(), so a state change caused by stopping can't reach the widgets
// of a closing sheet. The connection is made only in the constructor, so nothing reconnects it
// afterwards.
void FamilySearchDownloadRecordImageSheet::sheetWillClose()
{
    if (m_sourceSelectionWidget)
        m_sourceSelectionWidget->close();
    if (m_controller) {
        m_controller->disconnect(this);
        m_controller->stop();
    }
}

void FamilySearchDownloadRecordImageSheet::controllerStateDidChange(int state)
{
    using C = FamilySearchRecordsImageDownloadController;
    // Downloading resets what an earlier attempt left, including a failure text. States without a
    // case leave the widgets as they are.
    switch (state) {
    case C::Downloading:
        m_attachToContainerPopUpButton->setEnabled(false);
        m_imageView->hide();
        m_failureLabel->hide();
        m_progressIndicator->show();
        break;
    case C::Downloaded: {
        m_attachToContainerPopUpButton->setEnabled(true);
        m_progressIndicator->hide();
        m_imageView->show();
        // Shown at most as large as the sheet's room: a scan is often thousands of pixels wide.
        const QSize room =
            m_imageView->parentWidget() ? m_imageView->parentWidget()->size() : QSize(800, 460);
        // Only an image larger than the room in at least one direction is scaled; smaller ones are
        // not blown up. With a room of 800 x 460, a scan of 4000 x 3000 becomes 613 x 460, while
        // 600 x 400 stays as it is. The scaled picture is a copy for display, and the controller's
        // image keeps its full size.
        const QImage &image = m_controller->downloadedImage();
        m_imageView->setPixmap(
            QPixmap::fromImage(image.width() > room.width() || image.height() > room.height()
                    ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    : image));
        break;
    }
    case C::Failed:
        // Nothing to keep: the reason stands where the picture would.
        m_progressIndicator->hide();
        m_failureLabel->setText(m_controller->error().text());
        m_failureLabel->show();
        break;
    default:
        break;
    }
}

void FamilySearchDownloadRecordImageSheet::attachToContainer(int tag)
{
    // Checks the state itself instead of relying on the button being disabled, as there may be no
    // image to attach.
    if (!m_controller || m_controller->state() != FamilySearchRecordsImageDownloadController::Downloaded)
        return;
    if (tag == 0) {
        m_controller->createNewSourceInSourceContainer();
        return;
    }
    // Only the picker needs the context, so the person is checked here and not for a new source.
    // Without a living person there is nothing to choose from and the call ends quietly.
    ManagedObjectContext *context =
        m_person && m_person->isAlive() ? m_person->managedObjectContext() : nullptr;
    // One picker at a time: choosing the item again while it is open does nothing.
    if (!context || (m_sourceSelectionWidget && m_sourceSelectionWidget->isOpen()))
        return;
    BaseFloatingWidget *picker = makeSourceSelectionWidget(context);
    if (!picker)
        return;
    m_sourceSelectionWidget = picker;
    // The commit runs later, when the sheet may already be gone. The QPointer is null by then, and
    // the action returns before touching the controller.
    QPointer<FamilySearchDownloadRecordImageSheet> self = this;
    picker->setCommitTargetAndAction(this, [self, context](BaseFloatingWidget *widget) {
        if (!self || !self->m_controller || !widget)
            return;
        // Every source chosen gets the picture, in order: one step to undo.
        UndoManager *undo = context->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        // Entries that are not a Source come back as null from the cast and are skipped. Beginning
        // and ending the group depend on the same pointer, so they stay paired even when the list
        // is empty.
        for (const QVariant &entry : widget->valueForKey(QStringLiteral("selectedSources")).toList())
            if (auto *source = kvcObjectAs<Source>(entry))
                self->m_controller->attachToSource(source);
        if (undo)
            undo->endUndoGrouping();
    });
    picker->showAttachedToView(m_attachToContainerPopUpButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}
