/*
 * Shows web pages below a bar with back, forward, progress and address, and lets text selected on
 * a page be written into the selected person. Searches, typed addresses and the address stored
 * last all pass through loadURL(). The page view reports back through callbacks that keep the bar
 * in step, and its context menu is filled with actions that end in writeBack(). The content view
 * is built with an empty bar, and layOutWebBar() adds the controls later, so code that can run
 * before that checks them for null. On removal the callbacks are cut, and teardown() deletes the
 * controls.
 */
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_WebView.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_SearchParameters.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(WebSearchPane_WebView)

namespace {
namespace K = WebSearchKeys;
// Unlike the other keys, this one names no field of the person; writeBack() answers it by creating
// a note.
constexpr char NoteKey[] = "note";

QString text(const char *key)
{
    return L(K::TextTable, key);
}
} // namespace

WebSearchPane_WebView::WebSearchPane_WebView(FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

WebSearchPane_WebView::~WebSearchPane_WebView() = default;

QString WebSearchPane_WebView::subViewDisplayName() const
{
    return text("_WebSearchPane_WebViewName");
}

bool WebSearchPane_WebView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("webSearchContentView"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_webButtonBar = new ButtonBar(content);
    m_webButtonBar->setObjectName(QStringLiteral("webButtonBar"));
    m_webButtonBar->setFixedHeight(26);
    // The address field takes the width the buttons leave, also when the pane is resized.
    m_webButtonBar->installEventFilter(this);
    layout->addWidget(m_webButtonBar);

    // The engine's part is loaded here, the first time a search pane shows.
    m_webView = WebPageView::create(content);
    // Without a page view a label takes its place, showing the reason or, if none is given, a
    // general text. m_webView then stays null, while the bar and the storing of addresses go on
    // working.
    if (!m_webView) {
        const QString reason = WebPageView::unavailableReason();
        m_unavailableLabel =
            new QLabel(reason.isEmpty() ? text("_WebSearchPane_WebViewMissing") : reason, content);
        m_unavailableLabel->setObjectName(QStringLiteral("webViewUnavailableLabel"));
        m_unavailableLabel->setAlignment(Qt::AlignCenter);
        m_unavailableLabel->setWordWrap(true);
        layout->addWidget(m_unavailableLabel, 1);
    } else {
        m_webView->setObjectName(QStringLiteral("webView"));
        layout->addWidget(m_webView, 1);
        // The callbacks are held by the page view and could run after this controller is gone; the
        // guarded pointer turns such a call into nothing.
        QPointer<WebSearchPane_WebView> self(this);
        m_webView->loadStarted = [self] {
            if (!self)
                return;
            self->updateBackForward();
            // The spinner is made in layOutWebBar(), so a load begun while the content view is
            // being built may find none.
            if (self->m_progressIndicator) {
                self->m_progressIndicator->show();
                self->m_progressIndicator->startAnimation();
            }
        };
        // The argument is ignored: the spinner stops however the load ended.
        m_webView->loadFinished = [self](bool) {
            if (!self)
                return;
            if (self->m_progressIndicator) {
                self->m_progressIndicator->stopAnimation();
                self->m_progressIndicator->hide();
            }
            self->updateBackForward();
        };
        // An empty address is not shown, so the field keeps its last text, but the buttons are
        // brought up to date all the same.
        m_webView->urlChanged = [self](const QUrl &url) {
            if (self && self->m_addressTextField && !url.isEmpty())
                self->m_addressTextField->setText(url.toString());
            if (self)
                self->updateBackForward();
        };
        m_webView->contextMenuProvider = [self](QMenu *menu, const QString &selected) {
            if (self)
                self->fillContextMenu(menu, selected);
        };
    }
    setContentView(content);

    // Coming back to the pane shows the last result again; a form is sent only by a search.
    const QString last = functionPaneDescription()
                             .localFunctionPaneAttribute(QString::fromLatin1(K::LastUsedURLKey))
                             .toString();
    // At this point the address field normally does not exist yet; layOutWebBar() copies the
    // address from the page view once it does.
    if (!last.isEmpty())
        loadURL(QUrl(last));
    return true;
}

void WebSearchPane_WebView::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    // The address field's width is computed from the bar's width at this moment, and again
    // whenever the bar is resized.
    layOutWebBar();
}

void WebSearchPane_WebView::layOutWebBar()
{
    ButtonBar *bar = m_webButtonBar;
    if (!bar)
        return;
    bar->setSpaceBetweenViews(2);
    // Has to be paired with endPopulating() below. eventFilter() leaves the address field alone
    // unless the bar's populating depth is 0.
    bar->beginPopulating();
    // The back button stands for all four controls: they are created together once, and a later
    // call only places them again, with their text and connections kept.
    if (!m_backButton) {
        m_backButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PreviousPageButton")),
                QString(), QString(), this, [this](QWidget *) {
                    if (m_webView)
                        m_webView->back();
                });
        m_backButton->setObjectName(QStringLiteral("backButton"));
        m_backButton->setFixedSize(60, 22);
        m_forwardButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("NextPageButton")),
                QString(), QString(), this, [this](QWidget *) {
                    if (m_webView)
                        m_webView->forward();
                });
        m_forwardButton->setObjectName(QStringLiteral("forwardButton"));
        m_forwardButton->setFixedSize(60, 22);
        m_progressIndicator = new ProgressSpinner;
        m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
        m_progressIndicator->setFixedSize(15, 15);
        // Stays hidden until the page view reports the start of a load.
        m_progressIndicator->hide();
        m_addressTextField = new QLineEdit;
        m_addressTextField->setObjectName(QStringLiteral("addressTextField"));
        m_addressTextField->setPlaceholderText(text("_WebSearchPane_WebView_URLTextFieldPlaceholder"));
        connect(m_addressTextField, &QLineEdit::returnPressed, this,
            &WebSearchPane_WebView::addressTextFieldChanged);
    }
    bar->addView(m_backButton, false, ButtonBar::PositionLeft);
    bar->addView(m_forwardButton, false, ButtonBar::PositionLeft);
    bar->addView(m_progressIndicator, false, ButtonBar::PositionRight);
    // Left and right views must be in the bar before this, because the address field gets what
    // they leave. In a bar 600 wide with 124 taken on the left and 15 on the right, that is 600 -
    // 124 - 15 - 32 = 429. In one 200 wide it would be 29, which is raised to the minimum of 80.
    const int width =
        int(bar->width() - bar->widthOfCurrentLeftViews() - bar->widthOfCurrentRightViews() - 32);
    m_addressTextField->setFixedSize(qMax(80, width), 22);
    bar->addView(m_addressTextField, false, ButtonBar::PositionCenter);
    bar->endPopulating();
    // Makes up for an address loaded before the field existed.
    if (m_webView && m_webView->url().isValid())
        m_addressTextField->setText(m_webView->url().toString());
    updateBackForward();
}

void WebSearchPane_WebView::fitAddressField()
{
    if (!m_webButtonBar || !m_addressTextField)
        return;
    // The same sum as in layOutWebBar(); a change to the margin or the minimum has to be made in
    // both places, or the field would jump at the first resize.
    const int width = int(m_webButtonBar->width() - m_webButtonBar->widthOfCurrentLeftViews()
        - m_webButtonBar->widthOfCurrentRightViews() - 32);
    m_addressTextField->setFixedSize(qMax(80, width), 22);
}

bool WebSearchPane_WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_webButtonBar && event->type() == QEvent::Resize && m_addressTextField
        && m_webButtonBar->populatingDepth() == 0)
        fitAddressField(); // before the bar lays out its views for the new width
    return BaseFunctionPaneContainerSubViewController::eventFilter(watched, event);
}

void WebSearchPane_WebView::updateBackForward()
{
    // With no page view both buttons end up disabled.
    if (m_backButton)
        m_backButton->setEnabled(m_webView && m_webView->canGoBack());
    if (m_forwardButton)
        m_forwardButton->setEnabled(m_webView && m_webView->canGoForward());
}

void WebSearchPane_WebView::loadURL(const QUrl &url, const QByteArray &body, bool post)
{
    // An invalid address changes nothing: the page, the field and the stored address stay as they
    // were.
    if (!url.isValid())
        return;
    if (m_webView)
        m_webView->load(url, body, post);
    if (m_addressTextField)
        m_addressTextField->setText(url.toString());
    // Stored at once, before it is known whether the page loads, and also when there is no page
    // view. Links followed on the page do not come through here, so the stored address stays that
    // of the last search or typed entry.
    functionPaneDescription().setLocalFunctionPaneAttribute(
        QString::fromLatin1(K::LastUsedURLKey), url.toString());
    updateBackForward();
}

void WebSearchPane_WebView::addressTextFieldChanged()
{
    if (!m_addressTextField)
        return;
    QString address = m_addressTextField->text().trimmed();
    if (address.isEmpty())
        return;
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        address.prepend(QLatin1String("https://"));
    // Typed text is read tolerantly: blanks and letters outside ASCII are escaped, "#" starts the
    // fragment.
    loadURL(QUrl(address, QUrl::TolerantMode));
}

Person *WebSearchPane_WebView::currentlySelectedPerson() const
{
    // The selection is read anew at each call, so callers get the person selected now; the result
    // is null when this view is not inside a WebSearchPane.
    auto *pane = qobject_cast<WebSearchPane *>(functionPane());
    return pane ? pane->selectedPerson() : nullptr;
}

void WebSearchPane_WebView::fillContextMenu(QMenu *menu, const QString &selectedText)
{
    BaseFunctionPaneController *pane = functionPane();
    const QString value = selectedText.trimmed();
    // Leaving early adds no items, so a blank selection or a read-only pane leaves the menu as it
    // came.
    if (!menu || value.isEmpty() || !pane || pane->isInReadOnlyMode())
        return;
    const auto add = [this, menu](
                         const char *title, const char *key, const QString &written, const char *name) {
        QAction *item = menu->addAction(text(title));
        item->setObjectName(QString::fromLatin1(name));
        item->setData(written);
        // Key and text are copied into the action, so what gets written is the text selected when
        // the menu was built. Passing this as context drops the connection when the controller is
        // destroyed.
        connect(item, &QAction::triggered, this,
            [this, key = QString::fromLatin1(key), written] { writeBack(key, written); });
    };
    add("_WebSearchPane_WebView_SetAsFirstName", "firstName", value, "setAsFirstName");
    add("_WebSearchPane_WebView_SetAsMiddleName", "nameMiddle", value, "setAsMiddleName");
    add("_WebSearchPane_WebView_SetAsLastName", "lastName", value, "setAsLastName");
    // Date items appear only if the selection reads as a date, and they carry the reformatted
    // text, while the other items carry the trimmed selection.
    if (DateParser::dateFromString(value).isValid()) {
        const QString date = DateParser::reformatDateStringToDefaultFormat(value);
        menu->addSeparator();
        add("_WebSearchPane_WebView_SetAsBirthDate", "birthDate", date, "setAsBirthDate");
        add("_WebSearchPane_WebView_SetAsDeathDate", "deathDate", date, "setAsDeathDate");
    }
    menu->addSeparator();
    add("_WebSearchPane_WebView_SetAsBirthPlace", "birthPlace", value, "setAsBirthPlace");
    add("_WebSearchPane_WebView_SetAsDeathPlace", "deathPlace", value, "setAsDeathPlace");
    menu->addSeparator();
    add("_WebSearchPane_WebView_AddAsNote", NoteKey, value, "addAsNote");
}

void WebSearchPane_WebView::writeBack(const QString &key, const QString &value)
{
    // Person and read-only state are looked up again at the moment of writing, since either may
    // have changed after the menu was filled.
    Person *person = currentlySelectedPerson();
    BaseFunctionPaneController *pane = functionPane();
    if (!person || !person->isAlive() || !pane || pane->isInReadOnlyMode())
        return;
    ManagedObjectContext *context = person->managedObjectContext();
    UndoManager *undo = context ? context->undoManager() : nullptr;
    // The group joins creating a note and setting its text into one undo step. It must be closed
    // below, so no return may be put in between.
    if (undo)
        undo->beginUndoGrouping();
    // A key that matches none of these writes nothing, though the form is still refilled at the
    // end.
    if (key == QLatin1String("firstName"))
        person->setFirstName(value);
    else if (key == QLatin1String("nameMiddle"))
        person->setNameMiddle(value);
    else if (key == QLatin1String("lastName"))
        person->setLastName(value);
    else if (key == QLatin1String("birthDate"))
        person->setBirthDate(value);
    else if (key == QLatin1String("deathDate"))
        person->setDeathDate(value);
    else if (key == QLatin1String("birthPlace"))
        person->setBirthPlace(value);
    else if (key == QLatin1String("deathPlace"))
        person->setDeathPlace(value);
    else if (key == QLatin1String(NoteKey)) {
        if (Note *note = person->createNote())
            note->setText(value);
    }
    if (undo)
        undo->endUndoGrouping();
    if (context)
        context->processPendingChanges();
    // The refill comes last, so the form shows the values the person holds after the change. It
    // covers all seven fields, and text typed there for a search is replaced.
    auto *search = qobject_cast<WebSearchPane *>(pane);
    if (WebSearchPane_SearchParameters *parameters = search ? search->searchParameters() : nullptr)
        parameters->fillInfoFromPerson(person);
}

bool WebSearchPane_WebView::printPage()
{
    if (!m_webView)
        return false;
    // The printer is on the heap because open() returns at once and printing comes later. The
    // finished handler deletes it if the dialog is declined or the page view is gone; otherwise it
    // must live until print() calls back. The dialog deletes itself on closing.
    auto *printer = new QPrinter(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer, m_webView->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<WebPageView> view = m_webView;
    connect(dialog, &QDialog::finished, m_webView, [view, printer](int result) {
        if (result != QDialog::Accepted || !view) {
            delete printer;
            return;
        }
        view->print(printer, [printer](bool) { delete printer; });
    });
    dialog->open();
    // True means that the dialog was opened, not that anything was printed.
    return true;
}

void WebSearchPane_WebView::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    // A page view that outlives this step can then no longer reach the bar or the menu code
    // through its callbacks.
    if (m_webView) {
        m_webView->stop();
        m_webView->contextMenuProvider = nullptr;
        m_webView->loadStarted = nullptr;
        m_webView->loadFinished = nullptr;
        m_webView->urlChanged = nullptr;
    }
}

void WebSearchPane_WebView::teardown()
{
    // The members are guarded pointers: a control already destroyed reads as null, and deleting
    // that does nothing. After this they are all null, so the checks elsewhere still hold.
    delete m_backButton;
    delete m_forwardButton;
    delete m_progressIndicator;
    delete m_addressTextField;
    BaseFunctionPaneContainerSubViewController::teardown();
}
