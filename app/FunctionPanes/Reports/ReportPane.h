#pragma once

#include "app/FunctionPanes/Reports/BaseFamilySelectReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/BaseFullsizeReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/BasePersonSelectReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/ReportPaneTable.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include <type_traits>

// A report pane that is only its row of the report pane table: its generator, options presenter and
// file, title, icon, Handoff identifier, width limit, scope observation and name for saving come from
// the row of Pane's class name. A concrete pane is
//
//     class PersonReportPane : public ReportPane<PersonReportPane,
//     BasePersonSelectReportFunctionPaneController>
//     {
//         Q_OBJECT
//     public:
//         using ReportPane::ReportPane;
//     };
//
// with KW_REGISTER_FUNCTION_PANE(PersonReportPane) in its .cpp file. A pane may still override any
// hook (calling the one here).
template<class Pane, class Base>
class ReportPane : public Base
{
public:
    explicit ReportPane(const FunctionPaneDescription &description)
        : Base(description)
    {
        if constexpr (std::is_base_of_v<BaseFullsizeReportFunctionPaneController, Base>)
            if (row() && row()->regeneratesOnScopeChange)
                this->observeScopeChanges();
    }

    // The pane's row; none only for a class missing from the table (logged once by the caller).
    static const ReportPaneRow *row()
    {
        static const ReportPaneRow *const found =
            ReportPaneTable::rowForPane(QString::fromLatin1(Pane::staticMetaObject.className()));
        return found;
    }

    // Class operations.
    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return Base::displayNameOfRowWithDescription(row(), description);
    }
    static QImage displayIconWithDescription(const FunctionPaneDescription &)
    {
        return row() ? BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(row()->iconName)) : QImage();
    }
    static QString handoffFunctionPaneIdentifier()
    {
        return row() ? QString::fromLatin1(row()->handoffIdentifier)
                     : QString::fromLatin1(Pane::staticMetaObject.className());
    }

    // Pane hooks.
    std::unique_ptr<ReportGeneratorClass> reportGeneratorClass() const override
    {
        return row()
            ? ReportGeneratorClass::generatorClassNamed(QString::fromLatin1(row()->generatorClassName))
            : nullptr;
    }
    QString optionsNibName() const override
    {
        return row() ? QString::fromLatin1(row()->optionsNibName) : QString();
    }
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override
    {
        return OptionsPresenter::presenterOfClassNamed(
            row() ? QString::fromLatin1(row()->presenterClassName) : QString(), controller, optionsNibName());
    }
    int maximumReportViewPageWidthForContinousPage() const override { return row() ? row()->widthLimit : 0; }
    QString nameForSavingPreferences() const override
    {
        return row() ? row()->preferencesName() : QString::fromLatin1(Pane::staticMetaObject.className());
    }
    void pathPaneContainerControllerDidFinishAddingPane() override
    {
        Base::pathPaneContainerControllerDidFinishAddingPane();
        this->countPaneUsage();
    }
};

// The person panes hand the row's kind of subject to their generator.
template<class Pane>
class PersonReportPaneOf : public ReportPane<Pane, BasePersonSelectReportFunctionPaneController>
{
public:
    using ReportPane<Pane, BasePersonSelectReportFunctionPaneController>::ReportPane;
    ReportPaneRow::Subject reportSubject() const override
    {
        const ReportPaneRow *row = ReportPane<Pane, BasePersonSelectReportFunctionPaneController>::row();
        return row ? row->subject : ReportPaneRow::Subject::Person;
    }
};
