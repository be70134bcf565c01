#pragma once

#include "app/FunctionPanes/Edit/WebSearch/BaseSearchEngine.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class Person;

// The search fields of the web search: the site to search (remembered as
// "selectedSearchEngineIndex", the Canadian archives at first) and the seven values, filled from the
// person. Fields the chosen site cannot use are disabled but keep their text, and the search still
// carries it.
class WebSearchPane_SearchParameters : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    static constexpr int defaultSearchEngineIndex = 7;
    static constexpr char selectedSearchEngineIndexKey[] = "selectedSearchEngineIndex";

    explicit WebSearchPane_SearchParameters(FunctionPaneContainerView *functionPaneContainerView);
    ~WebSearchPane_SearchParameters() override;

    const BaseSearchEngine *currentSearchEngine() const;
    void searchEngineChanged();
    SearchInformation searchDictionary() const;
    void searchNow();
    // No person empties the fields.
    void fillInfoFromPerson(Person *person);

    QComboBox *searchEnginesPopUpButton() const { return m_engines; }
    QLineEdit *field(const char *key) const;
    QPushButton *searchButton() const { return m_searchButton; }

    bool manuallyCreateContentView() override;
    QVariant classDefaultValueForKey(const QString &key) const override;
    QString subViewDisplayName() const override;
    int backgroundMode() const override { return 0; }

private:
    QPointer<QComboBox> m_engines;
    QList<std::pair<QString, QPointer<QLineEdit>>> m_fields;
    QPointer<QPushButton> m_searchButton;
};
