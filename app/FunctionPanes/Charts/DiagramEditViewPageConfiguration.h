#pragma once

#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"

#include <QPointer>

class DiagramEditView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class WindowDocument;

// The sidebar pane that cuts the chart into printed pages: pages across and down, empty pages left
// out, page numbers, cut marks, the overlap of neighbouring pages, and a warning while the chart
// needs more pages than asked for.
class DiagramEditViewPageConfiguration : public DiagramEditViewSidebarBaseContentView
{
    Q_OBJECT
public:
    static constexpr int maximumPagesCount = 50;
    static constexpr int maximumPageOverlapPoints = 72;

    explicit DiagramEditViewPageConfiguration(DiagramEditView *editView);

    void hasBeenAddedAsContentView() override;
    QString displayName() const override;

    // Told by the window when the container's pages changed: refreshes the warning.
    void pagesHaveBeenUpdated();
    // The controls show the chart's page settings again (after an undo, say).
    void loadControlsFromContainer();

    // Actions of the controls.
    void pagesCountDidChange();
    void sizeToFitAndCenterOnPages();
    void pageSetup();
    void omitEmptyPagesCheckBoxDidChange();
    void printPageNumbersCheckBoxDidChange();
    void printCutMarksCheckBoxDidChange();
    void printPageOverlapSliderDidChange();

    DiagramEditView *editView() const { return m_editView; }
    QComboBox *pagesCountXPopupButton() const { return m_pagesCountXPopupButton; }
    QComboBox *pagesCountYPopupButton() const { return m_pagesCountYPopupButton; }
    QPushButton *sizeToFitAndCenterOnPagesButton() const { return m_sizeToFitAndCenterOnPagesButton; }
    QPushButton *pageSetupButton() const { return m_pageSetupButton; }
    QCheckBox *omitEmptyPagesCheckBox() const { return m_omitEmptyPagesCheckBox; }
    QCheckBox *printPageNumbersCheckBox() const { return m_printPageNumbersCheckBox; }
    QCheckBox *printCutMarksCheckBox() const { return m_printCutMarksCheckBox; }
    QSlider *printPageOverlapSlider() const { return m_printPageOverlapSlider; }
    QLabel *warningLabel() const { return m_warningLabel; }
    QLabel *warningIconView() const { return m_warningIconView; }

    // Fills a menu with the page counts 1 to 50, each with its number as data.
    static void fillPageCountMenu(QComboBox *menu);

private:
    void zoomToFit();
    void showPageOverlap();
    WindowDocument *document() const;

    QPointer<DiagramEditView> m_editView;
    QComboBox *m_pagesCountXPopupButton = nullptr;
    QComboBox *m_pagesCountYPopupButton = nullptr;
    QPushButton *m_sizeToFitAndCenterOnPagesButton = nullptr;
    QPushButton *m_pageSetupButton = nullptr;
    QCheckBox *m_omitEmptyPagesCheckBox = nullptr;
    QCheckBox *m_printPageNumbersCheckBox = nullptr;
    QCheckBox *m_printCutMarksCheckBox = nullptr;
    QSlider *m_printPageOverlapSlider = nullptr;
    QLabel *m_printPageOverlapValueLabel = nullptr;
    QLabel *m_warningLabel = nullptr;
    QLabel *m_warningIconView = nullptr;
};
