/*
 * Provides the common base of the wizard's pages: a padded vertical layout, a flat background, and
 * helpers for labels and buttons. Labels stack from top to bottom in the order they are added. The
 * controller is held weakly and dropped at teardown, after which mergeController() returns null.
 */
#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

#include "KinweaveCore/Merge/MergeController.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

MergeContentView::MergeContentView(const QRect &frame, MergeController *controller, QWidget *parent)
    : QWidget(parent)
    , m_mergeController(controller)
{
    setGeometry(frame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->setSpacing(12);
}

MergeContentView::~MergeContentView()
{
    MergeContentView::teardown();
}

void MergeContentView::teardown()
{
    m_mergeController = nullptr;
}

QPushButton *MergeContentView::bottomButtonWithTitle(
    const QString &title, std::function<void()> action, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAutoDefault(false);
    // A size hint 70 wide gives a button 90 wide; the height stays as hinted.
    button->resize(button->sizeHint().width() + 20, button->sizeHint().height());
    // The button is also the connection's context, so the stored action is released with it. An
    // empty action makes the click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)]() {
        if (action)
            action();
    });
    return button;
}

void MergeContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}

QLabel *MergeContentView::addHeader(const QString &text, const char *objectName)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    // The cast relies on the constructor's QVBoxLayout; a page that installs another layout type
    // would break it.
    static_cast<QVBoxLayout *>(layout())->addWidget(label);
    return label;
}

QLabel *MergeContentView::addDescription(const QString &text, const char *objectName)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    static_cast<QVBoxLayout *>(layout())->addWidget(label);
    return label;
}
