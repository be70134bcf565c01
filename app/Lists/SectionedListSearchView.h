#pragma once

#include "app/Controls/ExternalViewWidget.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class KeyValueCoding;
class ManagedObjectContext;
class QLineEdit;
class QToolButton;

// The search bar above an object list: a magnifier, the search field, a clear button while there is
// text, and small buttons at the right, the first of which opens the list's search options. Every
// keystroke goes to the search options at once, which narrow the list. The options are kept in the
// host's preferences object under their own keys.
class SectionedListSearchView : public QWidget, public OptionsSavingDelegateProtocol
{
    Q_OBJECT
public:
    SectionedListSearchView(KeyValueCoding *objectForHandlingPreferences,
        SectionedListBaseSearchOptions *searchOptions, ManagedObjectContext *context,
        QWidget *parent = nullptr);
    ~SectionedListSearchView() override;
    void teardown();

    static constexpr int rightButtonsHeight = 16;
    static constexpr QSize clearButtonSize() { return {16, 16}; }
    static constexpr QSize border() { return {2, 2}; }
    static constexpr QSize spacing() { return {4, 4}; }
    static constexpr QSize searchIconSize() { return {21, 21}; }
    int minimalHeight() const;

    QLineEdit *textField() const { return m_textField; }
    QToolButton *clearButton() const { return m_clearButton; }
    QToolButton *optionsButton() const { return m_optionsButton; }
    double searchIconFraction() const { return m_searchIconFraction; }
    QRect searchIconRect() const;
    SectionedListBaseSearchOptions *searchOptions() const { return m_searchOptions; }

    QString searchString() const;
    void clearSearchString();
    void searchStringChanged();
    // Called with the view after each change of the text.
    void setAction(std::function<void(SectionedListSearchView *)> action) { m_action = std::move(action); }
    bool shouldMakeSearchFieldFirstResponder() const { return m_shouldMakeFirstResponder; }
    void setShouldMakeSearchFieldFirstResponder(bool make) { m_shouldMakeFirstResponder = make; }

    void addRightButton(QToolButton *button);
    int layoutRightButtons();
    void layoutSearchViewSubViews();

    BaseOptionsController *optionsController() const { return m_optionsController; }
    void setOptionsController(BaseOptionsController *controller);
    void openOptionsWidget(QWidget *sender);
    void openOptionsAttachedToView(QWidget *view);
    // The interface file of the options view for the entity of the search options; none when the
    // entity has no search options view.
    QString nibName() const;
    static QString nibNameForEntityName(const QString &entityName);
    // Shows the search options of controller (its presenter made from nibName on first use) in a
    // popover attached to view, kept in widget (made with widgetParent on first use). Answers false
    // when there is nothing to show.
    static bool showSearchOptionsAttachedToView(BaseOptionsController *controller, const QString &nibName,
        QWidget *view, QPointer<ExternalViewWidget> &widget, QObject *widgetParent);
    ExternalViewWidget *optionsWidget() const { return m_optionsWidget; }

    QVariant loadValueForKey(const QString &key) override;
    void saveValue(const QVariant &value, const QString &key) override;
    void optionsDidChangeForOptionsController(BaseOptionsController *controller) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ManagedObjectContext> m_context;
    KeyValueCoding *m_preferences = nullptr;
    QList<QPointer<QToolButton>> m_rightButtons;
    QLineEdit *m_textField = nullptr;
    QToolButton *m_clearButton = nullptr;
    QToolButton *m_optionsButton = nullptr;
    QImage m_searchIcon;
    double m_searchIconFraction = 0.5;
    std::function<void(SectionedListSearchView *)> m_action;
    QPointer<SectionedListBaseSearchOptions> m_searchOptions;
    QPointer<BaseOptionsController> m_optionsController;
    QPointer<ExternalViewWidget> m_optionsWidget;
    bool m_shouldMakeFirstResponder = false;
    bool m_tornDown = false;
};
