/*
 * Shows the ordinance policy text and records whether the user accepted it. The constructor makes
 * a policy controller, sheetWillAppear() starts it, and its state changes drive the sheet: the
 * buttons are disabled while loading and enabled with the text once it is loaded. A failure leads
 * to an error sheet and then to closing. Closing and destruction both go through stopController(),
 * and hasBeenAccepted() is true only after accept().
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchOrdinancesPolicySheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/Localization.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchOrdinancesPolicySheet::FamilySearchOrdinancesPolicySheet(
    FamilySearchCoordinator *coordinator, int policyType)
{
    setObjectName(QStringLiteral("FamilySearchOrdinancesPolicySheet"));
    // The signal is connected before anything starts the controller, so its first state change is
    // not missed.
    m_policyController = new FamilySearchOrdinancesPolicyController(coordinator, policyType, this);
    connect(m_policyController, &FamilySearchOrdinancesPolicyController::stateChanged, this,
        &FamilySearchOrdinancesPolicySheet::policyStateDidChange);
    // Called from this constructor, where virtual calls already reach this class's overrides; from
    // a base constructor they would not.
    init();
}

FamilySearchOrdinancesPolicySheet::~FamilySearchOrdinancesPolicySheet()
{
    // Covers a sheet destroyed without having been closed. After sheetWillClose() the pointer is
    // null already and this does nothing.
    stopController();
}

QString FamilySearchOrdinancesPolicySheet::titleForHeader() const
{
    return text("_FamilySearchOrdinancesPolicySheet_Title");
}

QWidget *FamilySearchOrdinancesPolicySheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchOrdinancesPolicySheetContent"));
    content->resize(560, 440);
    auto *layout = new QVBoxLayout(content);
    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range from 0 to 0 makes the bar a busy indicator without a percentage.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    m_outerContentView = new QWidget(content);
    m_outerContentView->setObjectName(QStringLiteral("outerContentView"));
    // While hidden (loading) the lists keep their room, so the buttons stay at the bottom.
    QSizePolicy keepRoom = m_outerContentView->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_outerContentView->setSizePolicy(keepRoom);
    auto *outer = new QVBoxLayout(m_outerContentView);
    outer->setContentsMargins(0, 0, 0, 0);
    m_webView = new QTextBrowser(m_outerContentView);
    m_webView->setObjectName(QStringLiteral("webView"));
    // Links never navigate inside the sheet; nothing outside the text is loaded.
    m_webView->setOpenLinks(false);
    m_webView->setOpenExternalLinks(false);
    connect(m_webView, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { openLinkInBrowser(url); });
    outer->addWidget(m_webView);
    layout->addWidget(m_outerContentView, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_declineButton = new QPushButton(text("_FamilySearchOrdinancesPolicySheet_DeclineButton"), content);
    m_declineButton->setObjectName(QStringLiteral("declineButton"));
    m_declineButton->setAutoDefault(false);
    m_acceptButton = new QPushButton(text("_FamilySearchOrdinancesPolicySheet_AcceptButton"), content);
    m_acceptButton->setObjectName(QStringLiteral("acceptButton"));
    // Return triggers this button, though only once it is enabled.
    m_acceptButton->setDefault(true);
    buttons->addWidget(m_declineButton);
    buttons->addWidget(m_acceptButton);
    layout->addLayout(buttons);
    connect(m_acceptButton, &QPushButton::clicked, this, [this] { accept(); });
    // Declining closes without accepting: no reservation follows.
    connect(m_declineButton, &QPushButton::clicked, this, [this] { close(this); });
    // Neither button can be clicked until the Loaded state enables both, so the user cannot answer
    // before there is a text to read.
    m_acceptButton->setEnabled(false);
    m_declineButton->setEnabled(false);
    return content;
}

bool FamilySearchOrdinancesPolicySheet::openLinkInBrowser(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Only web links go on to the desktop. A file: or mailto: link returns false and opens
    // nothing.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

void FamilySearchOrdinancesPolicySheet::accept()
{
    // Set before closing, so that code run by the closing already reads the right answer from
    // hasBeenAccepted().
    m_hasBeenAccepted = true;
    close(this);
}

void FamilySearchOrdinancesPolicySheet::sheetWillAppear()
{
    // Loading starts only now, when the constructor has finished its work and the state changes
    // have widgets to act on.
    if (m_policyController)
        m_policyController->start();
}

void FamilySearchOrdinancesPolicySheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchOrdinancesPolicySheet"));
}

void FamilySearchOrdinancesPolicySheet::sheetWillClose()
{
    stopController();
}

void FamilySearchOrdinancesPolicySheet::stopController()
{
    if (!m_policyController)
        return;
    // Disconnected first, so that a state change sent out by stop() no longer reaches the sheet.
    // deleteLater() allows for being called from within one of the controller's own signals, and
    // the null pointer makes a second call harmless.
    m_policyController->disconnect(this);
    m_policyController->stop();
    m_policyController->deleteLater();
    m_policyController = nullptr;
}

void FamilySearchOrdinancesPolicySheet::policyStateDidChange(int state)
{
    using C = FamilySearchOrdinancesPolicyController;
    switch (state) {
    case C::Loading:
        if (m_outerContentView)
            m_outerContentView->hide();
        if (m_progressIndicator)
            m_progressIndicator->show();
        m_acceptButton->setEnabled(false);
        m_declineButton->setEnabled(false);
        break;
    case C::Loaded:
        m_outerContentView->show();
        m_progressIndicator->hide();
        m_acceptButton->setEnabled(true);
        m_declineButton->setEnabled(true);
        m_webView->setHtml(m_policyController->htmlString());
        break;
    case C::Failed: {
        FamilySearchCoordinator *coordinator = m_policyController->familySearchCoordinator();
        const Message error = m_policyController->encounteredError();
        // The error sheet may be answered after this sheet is gone, so the closure holds it
        // weakly.
        QPointer<FamilySearchOrdinancesPolicySheet> self = this;
        // With a coordinator the sheet closes when the error sheet calls back, without one at
        // once. Either way m_hasBeenAccepted stays as it was, so a failed load does not count as
        // acceptance.
        if (coordinator)
            coordinator->presentErrorSheetForError(error, nullptr, nullptr, false, [self] {
                if (self)
                    self->close(self);
            });
        else
            close(this);
        break;
    }
    default:
        break;
    }
}
