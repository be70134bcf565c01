#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QImage;
class QMenu;
class ToolbarLongpressNSButton;

// One item of the main window's toolbar: an identifier and the view that shows it, enabled as its
// validation target answers. The three kinds the toolbar uses are made by the factories below.
class ToolbarItemCustomViewValidationToolbarItem : public QObject
{
    Q_OBJECT
public:
    using Validator = std::function<bool(ToolbarItemCustomViewValidationToolbarItem *)>;
    static constexpr int buttonWidth = 34;
    static constexpr int popupWidth = 44;
    static constexpr int itemHeight = 27;

    ToolbarItemCustomViewValidationToolbarItem(
        const QString &identifier, QWidget *view, QObject *parent = nullptr);

    QString itemIdentifier() const { return m_identifier; }
    QWidget *view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // The item and its view take the state the validator answers (enabled without one).
    void validate();
    // The item's view over its label, as window toolbars show them (the view's tool tip becomes the
    // label); the label is named after the item's identifier and "Label".
    QWidget *newLabelledCell(const QString &label) const;

    static ToolbarItemCustomViewValidationToolbarItem *toolbarButtonItem(const QString &identifier,
        const QImage &image, const QString &tooltip, std::function<void()> action, QObject *parent);
    static ToolbarItemCustomViewValidationToolbarItem *toolbarLongPressButtonItem(const QString &identifier,
        const QImage &image, const QString &tooltip, std::function<void()> action,
        std::function<QMenu *()> longPressMenu, QObject *parent);
    // A pull-down button whose menu menuBuilder makes afresh each time it opens.
    static ToolbarItemCustomViewValidationToolbarItem *toolbarPopupItem(const QString &identifier,
        const QImage &image, const QString &tooltip, std::function<QMenu *()> menuBuilder, QObject *parent);

private:
    QString m_identifier;
    QPointer<QWidget> m_view;
    Validator m_validator;
    bool m_enabled = true;
};
