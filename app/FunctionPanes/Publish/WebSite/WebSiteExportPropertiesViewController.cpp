/*
 * Turns a theme's property groups into a fixed-size widget of titled boxes and passes the edits
 * made there on to the themes manager. PropertiesView works in passes: it creates the editors,
 * finds the widest, sizes each box from its content and then places boxes and reset button by
 * hand. Editors read their starting value and the common control width from this controller and
 * report back through propertyChangedForKey. Changing, removing and resetting share one order: the
 * manager's values are replaced first, then the export controller is marked as needing an update,
 * and the pane refreshes the preview last.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertyView.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr char kTable[] = "CoreWebSiteExport";

// The editor class of each type; an item of another type gets none.
QString editorClassForType(const QString &type)
{
    // The names on the right must be those under which the editors' file registers its classes. An
    // unknown type gives an empty string, on which PropertiesView skips the item.
    static const QHash<QString, QString> classes = {
        {QStringLiteral("Color"), QStringLiteral("WebSiteExportColorPropertyView")},
        {QStringLiteral("ColorWithAlpha"), QStringLiteral("WebSiteExportColorWithAlphaPropertyView")},
        {QStringLiteral("Integer"), QStringLiteral("WebSiteExportIntegerPropertyView")},
        {QStringLiteral("Float"), QStringLiteral("WebSiteExportFloatPropertyView")},
        {QStringLiteral("Image"), QStringLiteral("WebSiteExportImagePropertyView")},
        {QStringLiteral("Option"), QStringLiteral("WebSiteExportOptionPropertyView")},
    };
    return classes.value(type);
}
} // namespace

WebSiteExportPropertiesViewController::WebSiteExportPropertiesViewController(
    WebSiteExportThemesManager *themesManager, WebSiteExportPreviewPane *previewPane)
    : m_themesManager(themesManager)
    , m_previewPane(previewPane)
{
    // The editors made in this call already ask the controller for its manager and sizes, so those
    // members have to be set before it, as the initialisers do.
    if (m_themesManager)
        m_view = PropertiesView(WebSiteExportThemesManager::propertiesForTheme(m_themesManager->theme()));
}

WebSiteExportPropertiesViewController::~WebSiteExportPropertiesViewController()
{
    // Takes the boxes and editors with it, since they are children of the view. If a parent widget
    // has deleted the view before, the guarded pointer is null and nothing happens.
    delete m_view;
}

// Heights of 20, 20 and 30 give 70, plus two gaps of 5, plus one margin of 5 for the top: 85. An
// empty list gives just the margin.
qreal WebSiteExportPropertiesViewController::boxContentViewHeightForEditorHeights(const QList<qreal> &heights)
{
    qreal height = 0;
    for (qreal h : heights)
        height += h;
    if (!heights.isEmpty())
        height += (heights.size() - 1) * propertySpacing;
    return height + boxContentViewMargin;
}

qreal WebSiteExportPropertiesViewController::boxContentViewHeightForGroupViewDictionary(
    const GroupRecord &group) const
{
    // An editor that has been deleted meanwhile adds neither its height nor a gap.
    QList<qreal> heights;
    for (const QPointer<WebSiteExportPropertyView> &view : group.propertyViews) {
        if (view)
            heights.append(view->neededSize().height());
    }
    return boxContentViewHeightForEditorHeights(heights);
}

// The returned widget has no parent. The constructor keeps it in m_view, which the destructor
// deletes; any other caller has to take care of it.
QWidget *WebSiteExportPropertiesViewController::PropertiesView(const QVariantList &groups)
{
    if (groups.isEmpty())
        return nullptr;
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("WebSiteExportPropertiesView"));
    m_groups.clear();
    m_allPropertyViews.clear();
    for (const QVariant &entry : groups) {
        const QVariantMap group = entry.toMap();
        GroupRecord record;
        record.groupBox = new QGroupBox(L(kTable, group.value(QStringLiteral("GroupName")).toString()), root);
        record.contentView = new QWidget;
        // The layout only fits the box around the content view. The editors inside that view are
        // in no layout and get their places further down.
        auto *boxLayout = new QVBoxLayout(record.groupBox);
        const int margin = int(boxContentViewMargin);
        boxLayout->setContentsMargins(margin, margin, margin, margin);
        boxLayout->addWidget(record.contentView);
        for (const QVariant &itemEntry : group.value(QStringLiteral("GroupItems")).toList()) {
            const QVariantMap item = itemEntry.toMap();
            const QString name = editorClassForType(item.value(QStringLiteral("Type")).toString());
            if (name.isEmpty())
                continue;
            auto *editor = ClassRegistry::create<WebSiteExportPropertyView, QVariantMap,
                WebSiteExportPropertiesViewController *>(name, item, this);
            if (!editor)
                continue;
            // A refused editor found a type in the item that is not its own and has made no
            // control. It is dropped before it enters the lists, so it takes part in no
            // measurement.
            if (editor->isRefused()) {
                delete editor;
                continue;
            }
            editor->setParent(record.contentView);
            record.propertyViews.append(editor);
            m_allPropertyViews.append(editor);
        }
        m_groups.append(record);
    }

    auto *reset = new QPushButton(L(kTable, "_WebSiteExport_Properties_Reset_To_Theme_Defaults"), root);
    reset->setObjectName(QStringLiteral("resetToThemeDefaultsButton"));
    // The size is needed now, because the total height and the button's place are worked out from
    // it.
    reset->adjustSize();
    connect(reset, &QPushButton::clicked, this, &WebSiteExportPropertiesViewController::resetToThemeDefaults);
    m_resetButton = reset;

    // This needs its own pass: the width is shared by the editors of all the boxes, so it is known
    // only when the last one has been made.
    m_maxPropertyViewWidth = 0;
    for (const QPointer<WebSiteExportPropertyView> &view : std::as_const(m_allPropertyViews))
        m_maxPropertyViewWidth = std::max<qreal>(m_maxPropertyViewWidth, view->neededSize().width());

    // Each box from its content; its editors top-down, every one as wide as the widest.
    m_neededTotalHeight = 0;
    int boxWidth = 0;
    for (const GroupRecord &record : std::as_const(m_groups)) {
        const qreal height = boxContentViewHeightForGroupViewDictionary(record);
        // The content gets its fixed size before the box is adjusted below, because the box takes
        // its size from its layout and so from this view.
        record.contentView->setFixedSize(int(m_maxPropertyViewWidth), int(height));
        // Editors of 20, 20 and 30 land at 5, 30 and 55. The last one ends at 85, exactly the
        // content height computed for them.
        qreal y = boxContentViewMargin;
        for (const QPointer<WebSiteExportPropertyView> &view : record.propertyViews) {
            const int h = view->neededSize().height();
            view->setGeometry(0, int(y), int(m_maxPropertyViewWidth), h);
            y += h + propertySpacing;
        }
        record.groupBox->adjustSize();
        record.groupBox->resize(record.groupBox->sizeHint());
        m_neededTotalHeight += record.groupBox->height();
        boxWidth = std::max(boxWidth, record.groupBox->width());
    }
    // Two boxes of 100 and a button of 30 give 200 + 10 for the borders + 10 between the boxes,
    // then 10 + 30 for the button: 260. The second box ends at 215 and the button starts at 225.
    // The placing below uses the same constants, so both must change together.
    m_neededTotalHeight += 2 * border + (m_groups.size() - 1) * groupSpacing;
    m_neededTotalHeight += groupSpacing + reset->height();

    const int width =
        int(2 * border) + std::max(boxWidth, int(2 * boxContentViewMargin + m_maxPropertyViewWidth));
    // A button wider than the boxes widens only the root; the boxes keep the width computed above.
    root->setFixedSize(std::max(width, reset->width() + int(2 * border)), int(m_neededTotalHeight));
    qreal y = border;
    for (const GroupRecord &record : std::as_const(m_groups)) {
        record.groupBox->setGeometry(int(border), int(y), width - int(2 * border), record.groupBox->height());
        y += record.groupBox->height() + groupSpacing;
    }
    reset->move(root->width() / 2 - reset->width() / 2, int(m_neededTotalHeight - border) - reset->height());
    return root;
}

// An invalid value is ignored and does not remove the property; propertyRemovedForKey is for that.
// The change lives only in the manager here and is stored when the pane saves its settings.
void WebSiteExportPropertiesViewController::propertyChangedForKey(const QString &key, const QVariant &value)
{
    if (!value.isValid() || key.isEmpty() || !m_themesManager)
        return;
    QVariantMap values = m_themesManager->currentPropertyValues();
    values.insert(key, value);
    m_themesManager->setCurrentPropertyValues(values);
    if (WebSiteExportController *controller = m_themesManager->webSiteExportController())
        controller->setNeedsUpdate(true);
    if (m_previewPane)
        m_previewPane->updatePreview();
}

void WebSiteExportPropertiesViewController::propertyRemovedForKey(const QString &key)
{
    if (!m_themesManager)
        return;
    QVariantMap values = m_themesManager->currentPropertyValues();
    values.remove(key);
    m_themesManager->setCurrentPropertyValues(values);
    // The stored value is cleared along with the one in the map. Otherwise the pane would load it
    // again the next time it fills the manager from its settings.
    if (m_previewPane) {
        const QString stored = m_previewPane->keyForSavingInPaneUserDefaults(m_themesManager->theme(), key);
        if (!stored.isEmpty())
            m_previewPane->setValueForKey(QVariant(), stored);
    }
    if (WebSiteExportController *controller = m_themesManager->webSiteExportController())
        controller->setNeedsUpdate(true);
    if (m_previewPane)
        m_previewPane->updatePreview();
}

void WebSiteExportPropertiesViewController::resetToThemeDefaults()
{
    // Each editor clears its own stored value and, where it has one to show, returns to the
    // default. The manager's map is emptied only after the loop, so a value that an editor reports
    // while it is being reset does not stay behind, and the preview is refreshed once at the end.
    for (const QPointer<WebSiteExportPropertyView> &view : std::as_const(m_allPropertyViews)) {
        if (view)
            view->resetToThemeDefaults();
    }
    if (!m_themesManager)
        return;
    m_themesManager->setCurrentPropertyValues({});
    if (WebSiteExportController *controller = m_themesManager->webSiteExportController())
        controller->setNeedsUpdate(true);
    if (m_previewPane)
        m_previewPane->updatePreview();
}
