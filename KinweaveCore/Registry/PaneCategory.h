#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "platform/KeyValueCoding.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class PaneCategoryFunction;

// One function category of the registry with its functions in the order they were added.
//
// The user's colour, order of the functions and disabled functions are settings under keys made of
// the category's identifier (see the key functions below), so every copy of the registry (each
// window's, the navigation menu's, the preferences') follows a change made through any of them.
// Observable (key-value observation and signals): "color", "functions" (also when the user's order or
// enabled flags change, since what the category offers changes with them).
class PaneCategory : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString identifier READ identifier)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int order READ order WRITE setOrder)
    Q_PROPERTY(int group READ group WRITE setGroup)
public:
    PaneCategory(const QString &identifier, const QColor &defaultColor, QObject *parent = nullptr);
    ~PaneCategory() override;

    QString identifier() const { return m_identifier; }
    QColor defaultColor() const { return m_defaultColor; }
    // The user's colour, else the default.
    QColor color() const;
    void setColor(const QColor &color);
    void resetToDefaultColor();

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon) { m_icon = icon; }
    int order() const { return m_order; }
    void setOrder(int order) { m_order = order; }
    // Neighbouring categories of one group are joined in the category control.
    int group() const { return m_group; }
    void setGroup(int group) { m_group = group; }

    // Takes ownership; a function made for another category is refused.
    void addFunction(PaneCategoryFunction *function);
    // In the order added (the placeholder first).
    const QList<PaneCategoryFunction *> &functions() const { return m_functions; }
    // In the user's order; functions that cannot be reordered keep their places.
    QList<PaneCategoryFunction *> orderedFunctions() const;
    PaneCategoryFunction *functionWithIdentifier(const QString &identifier) const;
    // Back to the order added, every function enabled.
    void resetOrderAndEnabledFlags();

    // The path the user last had in this category, restored when the category is chosen again.
    FunctionPaneDescriptionList recentSelectedFunctionPaneDescriptions() const { return m_recent; }
    void setRecentSelectedFunctionPaneDescriptions(const FunctionPaneDescriptionList &descriptions)
    {
        m_recent = descriptions;
    }

    // The settings of a category.
    static QString colorUserDefaultsKey(const QString &identifier);
    static QString functionOrderUserDefaultsKey(const QString &identifier);
    static QString disabledFunctionsUserDefaultsKey(const QString &identifier);

    // "functions" and "orderedFunctions" answer lists of the function objects.
    QVariant valueForKey(const QString &key) const override;
    QObject *asQObject() override { return this; }

signals:
    void colorChanged();
    void functionsChanged();

private:
    friend class PaneCategoryFunction;
    bool isFunctionEnabled(const PaneCategoryFunction *function) const;
    void setFunctionEnabled(PaneCategoryFunction *function, bool enabled);
    void setFunctionOrder(PaneCategoryFunction *function, int order);
    void settingChanged(const QString &key);
    void announceFunctionsChange();

    QString m_identifier;
    QColor m_defaultColor;
    QString m_title;
    QImage m_icon;
    int m_order = 0;
    int m_group = 0;
    QList<PaneCategoryFunction *> m_functions;
    FunctionPaneDescriptionList m_recent;
};

// Registries are handed out as lists of shared categories: a window, a menu and a preference pane each
// keep their own copy as long as they need it.
using PaneCategoryList = QList<std::shared_ptr<PaneCategory>>;
