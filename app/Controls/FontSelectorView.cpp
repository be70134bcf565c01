/*
 * Shows a font stored as text under a key path and lets the user change it through one QFontDialog
 * shared by the program. A pick in the dialog goes to the object in panelTarget(), by its
 * invokable method changeFont, and from there through storeFont() into the model and back into the
 * text field. Opening the panel makes the view its target, replacing the former one. Code that
 * sets the dialog's font itself must clear the target meanwhile, because the dialog reports such a
 * change like a pick by the user.
 */
#include "app/Controls/FontSelectorView.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "platform/KeyValueCoding.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {
// Function-local, so that it exists at its first use; the QPointer turns null when the target is
// destroyed.
QPointer<QObject> &panelTarget()
{
    static QPointer<QObject> target;
    return target;
}
} // namespace

FontSelectorView::FontSelectorView(QWidget *parent)
    : QWidget(parent)
    , m_defaultFontForReset(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_fontNameTextField = new QLineEdit(this);
    m_fontNameTextField->setObjectName(QStringLiteral("fontNameTextField"));
    m_fontNameTextField->setReadOnly(true);
    m_fontNameTextField->setFocusPolicy(Qt::NoFocus);
    auto *choose = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_FontSelectorView_ChooseFont")), this);
    choose->setObjectName(QStringLiteral("openFontPanelButton"));
    auto *reset =
        new QPushButton(ApplicationTexts::mainTableText(QStringLiteral("_FontSelectorView_ResetFont")), this);
    reset->setObjectName(QStringLiteral("resetFontButton"));
    layout->addWidget(m_fontNameTextField, 1);
    layout->addWidget(choose);
    layout->addWidget(reset);
    connect(choose, &QPushButton::clicked, this, &FontSelectorView::openFontPanel);
    connect(reset, &QPushButton::clicked, this, &FontSelectorView::resetFont);
}

FontSelectorView::~FontSelectorView()
{
    // Only the current target may clear itself; another view may have taken over the panel since.
    if (panelTarget() == this)
        panelTarget() = nullptr;
}

void FontSelectorView::setObjectToGetCurrentFont(KeyValueCoding *object)
{
    m_object = object;
    updateFontName();
}

void FontSelectorView::setKeyPathToGetCurrentFont(const QString &keyPath)
{
    m_keyPath = keyPath;
    updateFontName();
}

QString FontSelectorView::displayText(const QFont &font)
{
    QString name = font.family();
    const QString style = QFontDatabase::styleString(font);
    // A plain style adds nothing: a bold font of size 12.7 in the family "Arial" gives "Arial Bold
    // (12)", a regular one "Arial (12)".
    if (!style.isEmpty() && style != QLatin1String("Regular") && style != QLatin1String("Normal"))
        name += QLatin1Char(' ') + style;
    const int size = int(std::trunc(BRDrawing_FontsHelper::sizeOfPlattformFont(font)));
    return QStringLiteral("%1 (%2)").arg(name).arg(size);
}

// Runs after either setter, so the object and the key path can be set in any order; until both are
// present the field keeps its text.
void FontSelectorView::updateFontName()
{
    if (!m_object || m_keyPath.isEmpty())
        return;
    const QFont font =
        BRDrawing_FontsHelper::plattformFontFromString(m_object->valueForKeyPath(m_keyPath).toString());
    m_fontNameTextField->setText(displayText(font));
}

QFontDialog *FontSelectorView::sharedFontPanel()
{
    static QPointer<QFontDialog> panel;
    // Made at first use, and again if the dialog was deleted in between.
    if (!panel) {
        panel = new QFontDialog;
        // A window without a parent: it goes with the application.
        qAddPostRoutine([] { delete panel.data(); });
        panel->setObjectName(QStringLiteral("FontPanel"));
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // The panel applies as the user picks, like a floating panel; there is nothing to confirm.
        panel->setOption(QFontDialog::NoButtons, true);
        QObject::connect(panel, &QFontDialog::currentFontChanged, panel, [](const QFont &font) {
            // Called by name, so that a target need not be a FontSelectorView; without a target
            // the pick is dropped.
            if (QObject *target = panelTarget())
                QMetaObject::invokeMethod(target, "changeFont", Q_ARG(QFont, font));
        });
    }
    return panel;
}

FontSelectorView *FontSelectorView::fontPanelTarget()
{
    return qobject_cast<FontSelectorView *>(panelTarget().data());
}

QObject *FontSelectorView::fontPanelTargetObject()
{
    return panelTarget();
}

void FontSelectorView::setFontPanelTarget(QObject *target)
{
    panelTarget() = target;
}

void FontSelectorView::setPanelFont(const QFont &font)
{
    const QPointer<QObject> target = panelTarget();
    panelTarget() = nullptr;
    sharedFontPanel()->setCurrentFont(font);
    // The target is put back afterwards, so the user's next pick still reaches it.
    panelTarget() = target;
}

void FontSelectorView::openFontPanel()
{
    QFontDialog *panel = sharedFontPanel();
    // Showing this view's font must not write it back as a change.
    panelTarget() = nullptr;
    if (m_object && !m_keyPath.isEmpty())
        panel->setCurrentFont(
            BRDrawing_FontsHelper::plattformFontFromString(m_object->valueForKeyPath(m_keyPath).toString()));
    panelTarget() = this;
    panel->show();
    panel->raise();
}

void FontSelectorView::changeFont(const QFont &font)
{
    storeFont(font);
}

void FontSelectorView::resetFont()
{
    storeFont(m_defaultFontForReset);
}

void FontSelectorView::storeFont(const QFont &font)
{
    if (!m_object || m_keyPath.isEmpty())
        return;
    m_object->setValueForKeyPath(BRDrawing_FontsHelper::stringFromPlattformFont(font), m_keyPath);
    // Read back from the object, so the field shows what was stored rather than what was picked.
    updateFontName();
}
