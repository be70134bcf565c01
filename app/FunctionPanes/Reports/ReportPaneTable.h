#pragma once

#include <QList>
#include <QString>

// What each report pane answers its base, one row per pane, so that a pane class is only its name.
// The book's report items read the same rows to make a generator's options presenter.
struct ReportPaneRow
{
    enum class Base { Person, Family, Fullsize };
    enum class Subject { None, Person, Family, BaseObjects };

    const char *paneClassName;
    const char *category; // "Reports" or "ListReports"
    Base base;
    const char *generatorClassName;
    Subject subject;
    const char *presenterClassName; // "OptionsPresenter" for the panes that add no code to their file
    const char *optionsNibName;
    const char *titleKey;
    const char *titleTable; // the text table of the title
    const char *iconName;
    const char *handoffIdentifier;
    int widthLimit; // of a continuous page; 0: as wide as the view
    bool regeneratesOnScopeChange;
    const char *nameForSavingPreferences; // none: the class name

    QString paneName() const { return QString::fromLatin1(paneClassName); }
    QString preferencesName() const
    {
        return QString::fromLatin1(nameForSavingPreferences ? nameForSavingPreferences : paneClassName);
    }
};

namespace ReportPaneTable {
// Every report pane, the category "Reports" first, each category in the order of its functions.
const QList<ReportPaneRow> &rows();
// The row of a pane class, or none.
const ReportPaneRow *rowForPane(const QString &paneClassName);
// The row of the pane of a generator class, or none.
const ReportPaneRow *rowForGenerator(const QString &generatorClassName);
} // namespace ReportPaneTable
