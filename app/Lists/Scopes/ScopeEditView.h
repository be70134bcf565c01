#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/Model/Scopes/ScopeBaseFilter.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class Scope;
class ScopeEditView;
class ScopeStackView;

class ScopeEditViewDelegateProtocol
{
public:
    virtual ~ScopeEditViewDelegateProtocol() = default;
    // After every edit of the name.
    virtual void settingsChangedInScopeEditView(ScopeEditView *view) = 0;
};

// The text shown in the filter column while the scope has no filters.
class ScopeNoFiltersMessageView : public QWidget
{
    Q_OBJECT
public:
    explicit ScopeNoFiltersMessageView(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {300, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The chooser of a filter value that is a person or a place: the chosen object's name, and a click
// opens the matching picker.
class ScopeFilterBaseObjectSelectionComponentView : public QWidget
{
    Q_OBJECT
public:
    ScopeFilterBaseObjectSelectionComponentView(const std::shared_ptr<ScopeBaseFilter> &filter,
        const QString &componentKey, QWidget *parent = nullptr);
    QLabel *textField() const { return m_textField; }
    void selectBaseObject();
    // The picker while it is open.
    BaseFloatingWidget *selectionWidget() const { return m_widget; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void widgetDidCommit(BaseFloatingWidget *widget);
    void updateText();

    std::shared_ptr<ScopeBaseFilter> m_filter;
    QString m_componentKey;
    QLabel *m_textField = nullptr;
    QPointer<BaseFloatingWidget> m_widget;
};

// One filter of the scope: one control per component, then a delete button.
class ScopeFilterStackView : public QWidget
{
    Q_OBJECT
public:
    ScopeFilterStackView(ScopeStackView *column, const ScopeFilterPointer &filter, QWidget *parent = nullptr);
    const ScopeFilterPointer &filter() const { return m_filter; }
    // The control of a component.
    QWidget *viewForComponentKey(const QString &key) const { return m_componentKeyToView.value(key); }
    void deleteFilter();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeControl(const QString &key);
    void textChanged(const QString &key, const QString &text);

    ScopeFilterPointer m_filter;
    QPointer<ScopeStackView> m_column;
    QHash<QString, QWidget *> m_componentKeyToView;
};

// The column of filter rows, in the order of the scope's filters.
class ScopeStackView : public QWidget
{
    Q_OBJECT
public:
    explicit ScopeStackView(Scope *scope, QWidget *parent = nullptr);
    Scope *scope() const { return m_scope; }
    const QList<ScopeFilterStackView *> &filterStackViews() const { return m_rows; }
    ScopeNoFiltersMessageView *messageView() const { return m_messageView; }

    // New filters go to the top.
    void addFilter(const ScopeFilterPointer &filter);
    // Removes every row (and filter) equal to the given one.
    void deleteFilter(const ScopeFilterPointer &filter);
    void updateView();
    void saveChanges();

private:
    void addRow(const ScopeFilterPointer &filter, int index, bool animated);
    void updateMessage(bool animated);

    Scope *m_scope = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<ScopeFilterStackView *> m_rows;
    ScopeNoFiltersMessageView *m_messageView = nullptr;
};

// The editor of one scope: its name above the scrolling column of its filters. Edits stay in the
// scope until saveChanges or discardChanges.
class ScopeEditView : public QWidget
{
    Q_OBJECT
public:
    explicit ScopeEditView(Scope *scope, QWidget *parent = nullptr);
    ~ScopeEditView() override;

    Scope *scope() const { return m_scope; }
    QLineEdit *scopeNameTextField() const { return m_scopeNameTextField; }
    ScopeStackView *scopeStackView() const { return m_scopeStackView; }
    void setDelegate(ScopeEditViewDelegateProtocol *delegate) { m_delegate = delegate; }

    // One entry per filter the scope offers, with separators where the offer asks.
    void addMenuItemsForAddFilter(QMenu *menu);
    void addScopeFilter(const QString &filterClass, const QString &type);
    bool checkSettings() const;
    void saveChanges();
    void discardChanges();

private:
    Scope *m_scope = nullptr;
    QLineEdit *m_scopeNameTextField = nullptr;
    QScrollArea *m_scrollView = nullptr;
    ScopeStackView *m_scopeStackView = nullptr;
    ScopeEditViewDelegateProtocol *m_delegate = nullptr;
};
