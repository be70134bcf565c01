/*
 * Fetches texts by table and key, and replaces the keys that stand in a tree of widgets by their
 * texts. The single lookups and the walk over the widgets both end in Localization.
 */
#include "app/Controls/ApplicationTexts.h"

#include "platform/Localization.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

QString ApplicationTexts::textOrEmpty(const QString &table, const QString &key)
{
    return Localization::hasText(table, key) ? Localization::text(table, key) : QString();
}

QString ApplicationTexts::mainTableText(const QString &key)
{
    return Localization::text(QString::fromUtf8(mainTable), key);
}

QString ApplicationTexts::mainTableTextOrEmpty(const QString &key)
{
    return textOrEmpty(QString::fromUtf8(mainTable), key);
}

void ApplicationTexts::localizeInterfaceTexts(QWidget *root, const QString &table)
{
    if (!root)
        return;
    const auto localized = [&table](const QString &text) {
        // Other texts pass unchanged, so a second run leaves texts already replaced alone unless
        // they begin with "_" themselves.
        return text.startsWith(QLatin1Char('_')) ? Localization::text(table, text) : text;
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren() returns descendants at every depth, but not root itself.
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(localized(label->text()));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(localized(button->text()));
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            group->setTitle(localized(group->title()));
        else if (auto *popUp = qobject_cast<QComboBox *>(widget)) {
            // Items are renamed in place, which keeps their data and the current choice.
            for (int i = 0; i < popUp->count(); ++i)
                popUp->setItemText(i, localized(popUp->itemText(i)));
        }
        // Outside the chain above, since a widget of any class can carry a tool tip.
        if (!widget->toolTip().isEmpty())
            widget->setToolTip(localized(widget->toolTip()));
    }
}
