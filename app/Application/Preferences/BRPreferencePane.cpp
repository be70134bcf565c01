/*
 * Gives a preference pane its view and offers subclasses helpers for building one in code. loadNib
 * takes the view from the interface file or, failing that, from manuallyCreateContentView, and
 * then lets awakeFromNib run. The name and file name must be set before loadNib, which reads both.
 * Controls made by the bound helpers are tied directly to the user defaults, so a pane needs no
 * code to carry their values.
 */
#include "app/Application/Preferences/BRPreferencePane.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/Nib.h"
#include "platform/Widgets/NibCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

KW_REGISTER_CLASS(BRPreferencePane, BRPreferencePane)

BRPreferencePane::BRPreferencePane() = default;

BRPreferencePane::~BRPreferencePane()
{
    // The weak pointer is null if the view was already deleted along with a parent, and deleting
    // null does nothing.
    delete m_contentView;
}

void BRPreferencePane::setContentView(QWidget *view)
{
    m_contentView = view;
}

QWidget *BRPreferencePane::window() const
{
    // A view that is not in a window yet is its own window: that is none for the pane.
    QWidget *window = m_contentView ? m_contentView->window() : nullptr;
    return window != m_contentView ? window : nullptr;
}

void BRPreferencePane::loadNib()
{
    if (m_nibName.isEmpty() || m_nibLoaded)
        return;
    // Set before any work, so a later or nested call returns above and the view is built at most
    // once.
    m_nibLoaded = true;
    if (const auto nib = NibCache::nibNamed(m_nibName, NibCache::QuietlyMissingFile)) {
        QWidget *root = nib->instantiate(this, nullptr, Nib::DeferAwakeFromNib);
        if (root) {
            Nib::sendAwakeFromNib(this, root);
            // The file's widget named "contentView" is the view; a file without one gives its root.
            if (!m_contentView) {
                m_contentView = root;
            } else if (m_contentView != root) {
                // Taken out of the root first, because deleting the root would delete its children
                // too.
                m_contentView->setParent(nullptr);
                root->deleteLater();
            }
            return;
        }
    }
    // Reached when the file is missing or gives no root. The view is stored before awakeFromNib so
    // that an override can already use it.
    m_contentView = manuallyCreateContentView();
    awakeFromNib();
}

QWidget *BRPreferencePane::makePaneView(const QString &objectName)
{
    auto *view = new QWidget;
    view->setObjectName(objectName);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    return view;
}

QString BRPreferencePane::text(const char *key)
{
    return L(PreferencePaneKeys::PreferencePanesTable, key);
}

QCheckBox *BRPreferencePane::boundCheckBox(QWidget *parent, const QString &title, const char *key)
{
    auto *box = new QCheckBox(title, parent);
    box->setObjectName(QLatin1String(key));
    Binding::bind(box, QStringLiteral("value"), UserDefaults::standardUserDefaults(), QLatin1String(key));
    return box;
}

QComboBox *BRPreferencePane::boundPopUp(QWidget *parent, const char *key,
    std::initializer_list<std::pair<const char *, int>> items, int absentValue)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(QLatin1String(key));
    popup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The titles here are keys looked up in the panes' table, whereas boundCheckBox shows its
    // title as given.
    for (const auto &[title, value] : items)
        popup->addItem(text(title), value);
    Binding::Options options;
    options.nullPlaceholder = absentValue;
    Binding::bind(popup, QStringLiteral("selectedTag"), UserDefaults::standardUserDefaults(),
        QLatin1String(key), options);
    return popup;
}

QWidget *BRPreferencePane::manuallyCreateContentView()
{
    QWidget *view = makePaneView(m_nibName);
    auto *title = new QLabel(m_paneName, view);
    title->setObjectName(QStringLiteral("paneTitle"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    view->layout()->addWidget(title);
    // The preferences window takes the larger of size hint and minimum, so a short name still gets
    // a pane of 400 by 120.
    view->setMinimumSize(400, 120);
    return view;
}
