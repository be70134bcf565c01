#pragma once

#include "KinweaveCore/Reports/KinshipAnalyzerReportGenerator.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>

class KinshipAnalyzerReportOptionsPresenter;
class QCheckBox;
class QSpinBox;
class Stepper;

// The options of the kinship report as a small family diagram: a box per kind of relative around
// the person, joined by lines, green while its kind is followed and red otherwise. Every box but the
// person's holds its control: a check box for a switch, or a number field with a stepper for a
// depth, both bound to the option through the presenter's bindings controller.
//
// The boxes are laid out once, when the view wakes from its interface file and knows its presenter,
// centred on the view's size then.
class KinshipAnalyzerReportPanePathOptionsView : public QWidget
{
    Q_OBJECT
public:
    using Path = KinshipAnalyzerReportGenerator::Path;
    static constexpr int boxCount = KinshipAnalyzerReportGenerator::pathCount;
    static constexpr qreal boxWidth = 165;
    static constexpr qreal boxHeight = 40;
    static constexpr char textTable[] = "KinshipAnalyserReportPane";

    explicit KinshipAnalyzerReportPanePathOptionsView(QWidget *parent = nullptr);
    ~KinshipAnalyzerReportPanePathOptionsView() override;

    KinshipAnalyzerReportOptionsPresenter *kinshipAnalyzerReportOptionsPresenter() const
    {
        return m_presenter;
    }
    // The presenter whose options the view edits; the controls are made once both it and the
    // view's wake-up are there.
    void setKinshipAnalyzerReportOptionsPresenter(KinshipAnalyzerReportOptionsPresenter *presenter);

    Q_INVOKABLE void awakeFromNib();
    // Computes the seventeen boxes from the view's size and places (or first makes) their controls.
    void calculatePositionsAndGenerateControls();
    // The box of a kind of relative, in view coordinates.
    QRectF rectOfPath(Path path) const { return m_rects.at(size_t(path)); }
    // Where a box's control sits inside it.
    static QRectF controlRectInBox(const QRectF &box);
    // The colour a box is drawn in: the green of a followed kind or the red of one that is not.
    static QColor colorOfBox(bool enabled);
    // Whether the box of a kind is drawn green now, from the options as the options controller holds
    // them.
    bool isPathShownEnabled(Path path) const;

    // The controls, none before they are made and after teardown.
    QCheckBox *checkBoxOfPath(Path path) const;
    Stepper *stepperOfPath(Path path) const;
    QSpinBox *numberFieldOfPath(Path path) const;

    // Unbinds and destroys every control; a second call finds nothing to do.
    void teardown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCheckBox *addCheckBoxButtonInRect(const QRectF &rect, const char *titleKey, const char *option);
    void addStepperIfNeeded(Stepper *&stepper, QSpinBox *&textField, const QRectF &rect, int minimum,
        int maximum, const char *option);
    void drawPersonBoxInRect(
        QPainter &painter, const QRectF &rect, const char *identifierKey, bool enabled) const;
    static void drawLineFromRect(QPainter &painter, const QRectF &from, const QRectF &to);
    KinshipAnalyzerReportGenerator::PathOptions currentOptions() const;

    QPointer<KinshipAnalyzerReportOptionsPresenter> m_presenter;
    std::array<QRectF, boxCount> m_rects {};
    std::array<QCheckBox *, boxCount> m_checkBoxes {};
    std::array<Stepper *, boxCount> m_steppers {};
    std::array<QSpinBox *, boxCount> m_textFields {};
    QMetaObject::Connection m_optionsWatch;
    bool m_awake = false;
};
