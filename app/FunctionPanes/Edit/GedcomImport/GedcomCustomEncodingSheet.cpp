/*
 * Builds a small sheet with a drop-down of character sets and hands back the one picked as a
 * number, where 0 stands for no choice. The constructor stores the proposed and the previously
 * used encoding, manuallyCreateContentView makes empty controls, and nibDidLoad fills them from
 * the stored values, so the controls must exist by then. Two flags record how the sheet ended, and
 * selectedEncoding combines them with the current item of the drop-down.
 */
#include "app/FunctionPanes/Edit/GedcomImport/GedcomCustomEncodingSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"

#include "platform/Localization.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

GedcomCustomEncodingSheet::GedcomCustomEncodingSheet(
    quint64 proposedEncoding, quint64 previouslyUsedEncoding, QObject *parent)
    : BaseSheet(parent)
    , m_proposedEncoding(proposedEncoding)
    , m_previouslyUsedEncoding(previouslyUsedEncoding)
{
    init();
}

QString GedcomCustomEncodingSheet::titleForHeader() const
{
    return text("_GedcomCustomEncodingSheet_Title");
}

QString GedcomCustomEncodingSheet::localizedStringForEncoding(quint64 encoding)
{
    // ANSEL is checked before the cast because its number, 40, is the sheet's own and not one to
    // look up in the decoder.
    if (encoding == anselEncoding)
        return QStringLiteral("ANSEL");
    return GedcomTextDecoder::nameOfEncoding(GedcomEncoding(encoding));
}

QWidget *GedcomCustomEncodingSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *message = new QLabel(text("_GedcomCustomEncodingSheet_Message"), view);
    message->setObjectName(QStringLiteral("messageTextField"));
    message->setWordWrap(true);
    layout->addWidget(message);

    auto *form = new QFormLayout;
    m_autoDetectedEncodingTextField = new QLabel(view);
    m_autoDetectedEncodingTextField->setObjectName(QStringLiteral("autoDetectedEncodingTextField"));
    form->addRow(text("_GedcomCustomEncodingSheet_AutoDetected"), m_autoDetectedEncodingTextField);
    m_encodingToUsePopupButton = new QComboBox(view);
    m_encodingToUsePopupButton->setObjectName(QStringLiteral("encodingToUsePopupButton"));
    form->addRow(text("_GedcomCustomEncodingSheet_EncodingToUse"), m_encodingToUsePopupButton);
    // The caption is a label of its own, not a plain string, so that nibDidLoad can hide it
    // together with its value.
    m_previousEncodingExplanationTextField =
        new QLabel(text("_GedcomCustomEncodingSheet_PreviousEncoding"), view);
    m_previousEncodingExplanationTextField->setObjectName(
        QStringLiteral("previousEncodingExplanationTextField"));
    m_previousEncodingTextField = new QLabel(view);
    m_previousEncodingTextField->setObjectName(QStringLiteral("previousEncodingTextField"));
    form->addRow(m_previousEncodingExplanationTextField, m_previousEncodingTextField);
    layout->addLayout(form);
    layout->addStretch();

    QPushButton *confirmButton = nullptr;
    QWidget *bar = SheetControls::cancelAndConfirmBar(this, L("CoreCommon", "_Common_ImportButton"),
        QStringLiteral("confirmButton"), 460, &confirmButton, [this] { cancel(); });
    m_confirmButton = confirmButton;
    m_confirmButton->setEnabled(true);
    connect(m_confirmButton, &QPushButton::clicked, this, &GedcomCustomEncodingSheet::confirm);
    setBottomBarContentView(bar);
    // The height is provisional: nibDidLoad replaces it once the texts are set, but keeps the
    // width of 460, which the button bar shares.
    view->resize(460, 180);
    return view;
}

void GedcomCustomEncodingSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    m_autoDetectedEncodingTextField->setText(localizedStringForEncoding(m_proposedEncoding));
    const bool previous = m_previouslyUsedEncoding != 0;
    m_previousEncodingExplanationTextField->setVisible(previous);
    m_previousEncodingTextField->setVisible(previous);
    if (previous)
        m_previousEncodingTextField->setText(localizedStringForEncoding(m_previouslyUsedEncoding));
    // Emptying the list first keeps entries from doubling if this runs again.
    m_encodingToUsePopupButton->clear();
    for (GedcomEncoding encoding : GedcomTextDecoder::availableStringEncodings())
        m_encodingToUsePopupButton->addItem(localizedStringForEncoding(quint64(encoding)), quint64(encoding));
    // The number is stored as quint64 like the others, so findData and selectedEncoding treat
    // ANSEL like any other entry. It comes last: after three decoder encodings it has index 3.
    m_encodingToUsePopupButton->addItem(localizedStringForEncoding(anselEncoding), anselEncoding);
    if (m_proposedEncoding != 0) {
        const int index = m_encodingToUsePopupButton->findData(m_proposedEncoding);
        // findData gives -1 for a proposal that is not in the list; the first entry then stays
        // selected.
        if (index >= 0)
            m_encodingToUsePopupButton->setCurrentIndex(index);
    }
    // As tall as what it shows: without a previous choice its line leaves no gap.
    if (QWidget *view = contentView(); view && view->layout()) {
        QLayout *layout = view->layout();
        // The message wraps, so its height depends on the width; the plain size hint serves only
        // layouts without that dependency.
        const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(view->width())
                                                       : layout->sizeHint().height();
        if (height > 0)
            view->resize(view->width(), height);
    }
}

quint64 GedcomCustomEncodingSheet::selectedEncoding() const
{
    // Until the sheet is cancelled or closed this returns the current item, even if nobody has
    // confirmed it, so read it after closing.
    if (m_hasBeenCanceled || !m_encodingToUsePopupButton)
        return 0;
    return m_encodingToUsePopupButton->currentData().toULongLong();
}

void GedcomCustomEncodingSheet::confirm()
{
    // Must be set before closing, since sheetWillClose takes an unset flag for a cancellation and
    // selectedEncoding would then return 0.
    m_confirmed = true;
    close(m_confirmButton);
}

void GedcomCustomEncodingSheet::cancel()
{
    m_hasBeenCanceled = true;
    close(nullptr);
}

void GedcomCustomEncodingSheet::sheetWillClose()
{
    BaseSheet::sheetWillClose();
    // Escape and the close box end the sheet without a button: that is no choice either.
    if (!m_confirmed)
        m_hasBeenCanceled = true;
}
