/*
 * Lays out a diagram of kinship boxes from two constant tables, gives the boxes check boxes or
 * depth fields, and paints it. Controls write to the options through bindings on the presenter's
 * bindings controller, while painting reads the same options back through the options controller,
 * so the colours follow the stored values and not the widgets. Layout needs both the wake-up and a
 * presenter before it can make controls, and either may come first. The rectangle and control
 * arrays are all indexed by the numeric value of a path.
 */
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPanePathOptionsView.h"

#include "app/Controls/Stepper.h"
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportOptionsPresenter.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"

#include <QCheckBox>
#include <QPainter>
#include <QSpinBox>

#include <cmath>

KW_REGISTER_CLASS(KinshipAnalyzerReportPanePathOptionsView, QWidget, QWidget *)

namespace {
using Path = KinshipAnalyzerReportGenerator::Path;
using Generator = KinshipAnalyzerReportGenerator;

constexpr qreal columnStep = 177; // a box's width and the gap of 12
// A box's height of 40 and the same gap of 12.
constexpr qreal rowStep = 52;

// One box: where it stands from the root's origin, its caption, and its control (a check box with
// its title, or a depth; none for the root).
struct Box
{
    // Also the index of the box in the rectangle and control arrays, so its value must stay below
    // boxCount.
    Path path;
    // Offsets are between top left corners, with negative values to the left and upwards.
    // UnclesAndAunts at 259.5 stands one column plus half a box to the right, 177 + 82.5, and
    // UnclesAndAuntsInLaw one column further, 436.5.
    qreal dx;
    qreal dy;
    const char *identifierKey;
    const char *checkBoxTitleKey; // none: a depth control, or the root
};

// Joins the shared key prefix to a name as adjacent literals, so the table stays constexpr and
// holds plain pointers.
#define KW_KINSHIP_KEY(name) "_KinshipAnalyzerReportPanePathOptionsView_" name

// In the order the boxes are laid out and drawn.
constexpr Box boxes[] = {
    {Path::RootPerson, 0, 0, KW_KINSHIP_KEY("RootPersonIdentifier"), nullptr},
    {Path::Partner, -columnStep, 0, KW_KINSHIP_KEY("PartnerIdentifier"),
        KW_KINSHIP_KEY("PartnerEnabledCheckBoxTitle")},
    {Path::Parents, 0, -rowStep, KW_KINSHIP_KEY("ParentsIdentifier"),
        KW_KINSHIP_KEY("ParentsEnabledCheckBoxTitle")},
    {Path::Grandparents, 0, -2 * rowStep, KW_KINSHIP_KEY("GrandparentsDepthIdentifier"), nullptr},
    {Path::ParentsInLaw, -columnStep, -rowStep, KW_KINSHIP_KEY("ParentsInLawIdentifier"),
        KW_KINSHIP_KEY("ParentsInLawEnabledCheckBoxTitle")},
    {Path::GrandparentsInLaw, -columnStep, -2 * rowStep, KW_KINSHIP_KEY("GrandparentsInLawDepthIdentifier"),
        nullptr},
    {Path::Children, 0, rowStep, KW_KINSHIP_KEY("ChildrenIdentifier"),
        KW_KINSHIP_KEY("ChildrenEnabledCheckBoxTitle")},
    {Path::Grandchildren, 0, 2 * rowStep, KW_KINSHIP_KEY("GrandchildrenDepthIdentifier"), nullptr},
    {Path::ChildrenInLaw, -columnStep, rowStep, KW_KINSHIP_KEY("ChildrenInlawIdentifier"),
        KW_KINSHIP_KEY("ChildrenInLawEnabledCheckBoxTitle")},
    {Path::GrandchildrenInLaw, -columnStep, 2 * rowStep, KW_KINSHIP_KEY("GrandchildrenInLawDepthIdentifier"),
        nullptr},
    {Path::BrothersAndSisters, columnStep, 0, KW_KINSHIP_KEY("BrothersAndSistersIdentifier"),
        KW_KINSHIP_KEY("BrothersAndSistersEnabledCheckBoxTitle")},
    {Path::BrothersAndSistersInLaw, -2 * columnStep, 0, KW_KINSHIP_KEY("BrothersAndSistersInLawIdentifier"),
        KW_KINSHIP_KEY("BrothersAndSistersInLawEnabledCheckBoxTitle")},
    {Path::NephewsAndNeicesInLaw, -2 * columnStep, rowStep,
        KW_KINSHIP_KEY("NephewsAndNeicesInLawDepthIdentifier"), nullptr},
    {Path::NephewsAndNeices, columnStep, rowStep, KW_KINSHIP_KEY("NephewsAndNeicesDepthIdentifier"), nullptr},
    {Path::UnclesAndAunts, 259.5, -rowStep, KW_KINSHIP_KEY("UnclesAndAuntsDepthIdentifier"), nullptr},
    {Path::UnclesAndAuntsInLaw, 436.5, -rowStep, KW_KINSHIP_KEY("UnclesAndAuntsInLawIdentifier"),
        KW_KINSHIP_KEY("UnclesAndAuntsInLawEnabledCheckBoxTitle")},
    {Path::SiblingsOfUnclesAndAunts, 2 * columnStep, 0,
        KW_KINSHIP_KEY("SiblingsOfUnclesAndAuntsDepthIdentifier"), nullptr},
};

#undef KW_KINSHIP_KEY

// The joining lines, drawn under the boxes in this order.
constexpr std::pair<Path, Path> lines[] = {
    {Path::RootPerson, Path::Partner},
    {Path::RootPerson, Path::Parents},
    {Path::Parents, Path::Grandparents},
    {Path::Partner, Path::ParentsInLaw},
    {Path::ParentsInLaw, Path::GrandparentsInLaw},
    {Path::RootPerson, Path::Children},
    {Path::Children, Path::Grandchildren},
    {Path::Children, Path::ChildrenInLaw},
    {Path::Grandchildren, Path::GrandchildrenInLaw},
    {Path::RootPerson, Path::BrothersAndSisters},
    {Path::BrothersAndSisters, Path::NephewsAndNeices},
    {Path::BrothersAndSistersInLaw, Path::NephewsAndNeicesInLaw},
    {Path::Partner, Path::BrothersAndSistersInLaw},
    {Path::Parents, Path::UnclesAndAunts},
    {Path::UnclesAndAunts, Path::UnclesAndAuntsInLaw},
    {Path::UnclesAndAunts, Path::SiblingsOfUnclesAndAunts},
};

// The bindings controller is addressed through its selection, so an option named "depth" would be
// bound as "selection.depth".
QString keyPathOf(const char *option)
{
    return QStringLiteral("selection.") + QLatin1String(option);
}

// Looks captions and titles up in the view's own text table.
QString text(const char *key)
{
    return L(
        QString::fromLatin1(KinshipAnalyzerReportPanePathOptionsView::textTable), QString::fromLatin1(key));
}
} // namespace

KinshipAnalyzerReportPanePathOptionsView::KinshipAnalyzerReportPanePathOptionsView(QWidget *parent)
    : QWidget(parent)
{
}

KinshipAnalyzerReportPanePathOptionsView::~KinshipAnalyzerReportPanePathOptionsView()
{
    // Done here, before the QWidget destructor deletes the children, so each control still exists
    // when it is unbound.
    teardown();
}

void KinshipAnalyzerReportPanePathOptionsView::setKinshipAnalyzerReportOptionsPresenter(
    KinshipAnalyzerReportOptionsPresenter *presenter)
{
    // Otherwise the view would go on repainting for the former presenter's options.
    if (m_optionsWatch)
        disconnect(m_optionsWatch);
    m_presenter = presenter;
    // A change of any option may recolour boxes other than the one of the control that made it.
    if (BaseOptionsController *controller = presenter ? presenter->optionsController() : nullptr)
        m_optionsWatch = connect(
            controller, &BaseOptionsController::optionValueDidChange, this, qOverload<>(&QWidget::update));
    // Before the wake-up nothing is laid out here; awakeFromNib then does it with the presenter
    // stored above.
    if (m_awake && presenter)
        calculatePositionsAndGenerateControls();
    update();
}

// If no presenter is set yet, this only computes the rectangles, and the setter makes the controls
// later.
void KinshipAnalyzerReportPanePathOptionsView::awakeFromNib()
{
    m_awake = true;
    calculatePositionsAndGenerateControls();
}

// The width of 157 is the box's 165 less 4 on either side, and the offset of 18 keeps the control
// below the caption. A box at (0, 0) gives (4, 18, 157, 16), which leaves 6 free at the bottom.
QRectF KinshipAnalyzerReportPanePathOptionsView::controlRectInBox(const QRectF &box)
{
    return QRectF(box.x() + 4, box.y() + 18, 157, 16);
}

QColor KinshipAnalyzerReportPanePathOptionsView::colorOfBox(bool enabled)
{
    return enabled ? QColor::fromRgbF(0.75f, 1.0f, 0.75f) : QColor::fromRgbF(1.0f, 0.5f, 0.5f);
}

// Can be called again: the rectangles are computed afresh, existing controls are only moved, and
// absent ones are made if there is a presenter.
void KinshipAnalyzerReportPanePathOptionsView::calculatePositionsAndGenerateControls()
{
    // The root box stands left of the middle because the diagram reaches further to the right. At
    // a width of 1000 the origin is 378, the leftmost box starts at 378 - 354 = 24 and the
    // rightmost ends at 378 + 436.5 + 165 = 979.5, so the margins are nearly equal.
    const qreal x0 = width() / 2.0 - 40 - 82;
    // Half a box height above the middle. The rows are symmetric about the root, so at a height of
    // 300 the boxes run from 26 to 274.
    const qreal y0 = height() / 2.0 - 20;
    for (const Box &box : boxes) {
        const QRectF rect(x0 + box.dx, y0 + box.dy, boxWidth, boxHeight);
        // Stored before the checks below, because painting needs the rectangle of a box without a
        // control too.
        m_rects[size_t(box.path)] = rect;
        // A path without an option gets no control. This has to be settled before the title is
        // looked at, since the root has no title either and would be taken for a depth.
        const char *option = Generator::optionOfPath(box.path);
        // Controls bind to the presenter's bindings controller: without it they wait.
        if (!option || !m_presenter)
            continue;
        const QRectF control = controlRectInBox(rect);
        const size_t index = size_t(box.path);
        if (box.checkBoxTitleKey) {
            if (!m_checkBoxes[index])
                m_checkBoxes[index] = addCheckBoxButtonInRect(control, box.checkBoxTitleKey, option);
            // Redundant for a new check box, but it moves one kept from an earlier layout.
            m_checkBoxes[index]->setGeometry(control.toRect());
        } else {
            // The array slots go in by reference, so the new widgets are stored straight into
            // them. A depth runs from 0 to the maximum the generator gives for the path.
            addStepperIfNeeded(m_steppers[index], m_textFields[index], control, 0,
                Generator::maximumDepthOfPath(box.path), option);
        }
    }
    update();
}

// Needs a presenter, which the caller has checked. The view becomes the parent, and the option's
// name becomes the object name.
QCheckBox *KinshipAnalyzerReportPanePathOptionsView::addCheckBoxButtonInRect(
    const QRectF &rect, const char *titleKey, const char *option)
{
    auto *button = new QCheckBox(text(titleKey), this);
    button->setObjectName(QString::fromLatin1(option));
    button->setGeometry(rect.toRect());
    button->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(8));
    Binding::bind(button, QStringLiteral("value"), m_presenter->UIBindingsController(), keyPathOf(option));
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
    return button;
}

// Makes whichever of the two widgets is missing and then places both. They never talk to each
// other: both are bound to the same key path, and the option is what keeps them in step.
void KinshipAnalyzerReportPanePathOptionsView::addStepperIfNeeded(
    Stepper *&stepper, QSpinBox *&textField, const QRectF &rect, int minimum, int maximum, const char *option)
{
    if (!stepper) {
        stepper = new Stepper(this);
        stepper->setObjectName(QString::fromLatin1(option) + QStringLiteral("Stepper"));
        // The bounds are set before the binding, so a value it brings is held against the right
        // range.
        stepper->setMinimum(minimum);
        stepper->setMaximum(maximum);
        Binding::bind(
            stepper, QStringLiteral("value"), m_presenter->UIBindingsController(), keyPathOf(option));
        stepper->show();
    }
    if (!textField) {
        // A whole-number field within the bounds: fractions cannot be typed, and a number outside the
        // bounds is not taken (the field shows the option again when the editing ends).
        textField = new QSpinBox(this);
        textField->setObjectName(QString::fromLatin1(option) + QStringLiteral("TextField"));
        // The separate stepper takes the place of the spin box's own arrows.
        textField->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // A QSpinBox starts with the range 0 to 99, so this too comes before the binding.
        textField->setRange(minimum, maximum);
        textField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        textField->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(9));
        textField->setFrame(true);
        Binding::bind(
            textField, QStringLiteral("value"), m_presenter->UIBindingsController(), keyPathOf(option));
        textField->show();
    }
    // For a control rectangle at x 4 with width 157, the stepper covers 148 to 158 and the field 7
    // to 144, which leaves a gap of 4 between them.
    stepper->setGeometry(QRectF(rect.x() + rect.width() - 13, rect.y(), 10, rect.height()).toRect());
    textField->setGeometry(QRectF(rect.x() + 3, rect.y(), rect.width() - 20, rect.height()).toRect());
}

// Null as well for a kind whose box holds a depth. An index outside the array throws, because at()
// checks it.
QCheckBox *KinshipAnalyzerReportPanePathOptionsView::checkBoxOfPath(Path path) const
{
    return m_checkBoxes.at(size_t(path));
}

// Null for the root and for a kind that is switched by a check box; the same holds for the number
// field.
Stepper *KinshipAnalyzerReportPanePathOptionsView::stepperOfPath(Path path) const
{
    return m_steppers.at(size_t(path));
}

QSpinBox *KinshipAnalyzerReportPanePathOptionsView::numberFieldOfPath(Path path) const
{
    return m_textFields.at(size_t(path));
}

void KinshipAnalyzerReportPanePathOptionsView::teardown()
{
    if (m_optionsWatch)
        disconnect(m_optionsWatch);
    // Generic because the three arrays hold different widget types.
    const auto release = [](auto &controls) {
        for (auto &control : controls) {
            if (!control)
                continue;
            // The binding goes first, while the control it refers to still exists.
            Binding::unbind(control, QStringLiteral("value"));
            delete control;
            // An empty slot also lets a later layout make the control again.
            control = nullptr;
        }
    };
    release(m_checkBoxes);
    release(m_steppers);
    release(m_textFields);
}

// Gives default options when there is no presenter, when it has been destroyed (the QPointer is
// then null), or when it has no options controller.
KinshipAnalyzerReportGenerator::PathOptions KinshipAnalyzerReportPanePathOptionsView::currentOptions() const
{
    BaseOptionsController *controller = m_presenter ? m_presenter->optionsController() : nullptr;
    if (!controller)
        return {};
    // Read afresh at every drawing, so any one control's change recolours every box.
    return Generator::PathOptions::fromValues(
        [controller](const QString &key) { return controller->valueForKey(key); });
}

// Asks the generator the same question as the painting does, so the answer matches the colour on
// the next repaint.
bool KinshipAnalyzerReportPanePathOptionsView::isPathShownEnabled(Path path) const
{
    return Generator::isPathEnabled(path, currentOptions());
}

void KinshipAnalyzerReportPanePathOptionsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines run from centre to centre, and the filled boxes painted afterwards hide their inner
    // ends, so no edge points need computing.
    for (const auto &[from, to] : lines)
        drawLineFromRect(painter, rectOfPath(from), rectOfPath(to));
    // Read once for the whole pass, so all boxes are coloured from the same state.
    const Generator::PathOptions options = currentOptions();
    for (const Box &box : boxes)
        drawPersonBoxInRect(
            painter, rectOfPath(box.path), box.identifierKey, Generator::isPathEnabled(box.path, options));
}

// Rounding down and adding a half puts the border on pixel centres: a left edge of 378 and one of
// 378.5 both become 378.5.
void KinshipAnalyzerReportPanePathOptionsView::drawPersonBoxInRect(
    QPainter &painter, const QRectF &rect, const char *identifierKey, bool enabled) const
{
    const QColor color = colorOfBox(enabled);
    // On the pixel grid, so the one-point border is sharp.
    const QRectF box(std::floor(rect.x()) + 0.5, std::floor(rect.y()) + 0.5, std::floor(rect.width()),
        std::floor(rect.height()));
    const QPainterPath path = BRDrawing_CGContextPathHelper::roundRectPath(box, 6);
    painter.save();
    // The gradient is a plain fill, so the clip is what gives it rounded corners.
    painter.setClipPath(path);
    // Each channel loses a tenth towards the bottom, so a green of 1.0 ends at 0.9.
    const QColor darker = QColor::fromRgbF(color.redF() * 0.9f, color.greenF() * 0.9f, color.blueF() * 0.9f);
    BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(
        box.topLeft(), box.bottomLeft(), color, darker, &painter);
    // Lifts the clip before the border is drawn, as the clip would cut off the outer half of its
    // stroke.
    painter.restore();
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 1));
    // With a brush set, drawPath would fill over the gradient.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The caption takes the strip above the control, inset by 4 on each side.
    BRDrawing_StringDrawingHelper::drawBlackEmbossedString(&painter, text(identifierKey),
        QRectF(box.x() + 4, box.y() + 3, box.width() - 8, 16),
        BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(10), 1, 5);
}

void KinshipAnalyzerReportPanePathOptionsView::drawLineFromRect(
    QPainter &painter, const QRectF &from, const QRectF &to)
{
    // Keeps the thick grey pen from leaking into later drawing.
    painter.save();
    painter.setPen(QPen(QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.9f), 2));
    painter.drawLine(from.center(), to.center());
    painter.restore();
}
