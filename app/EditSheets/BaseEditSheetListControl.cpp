#include "app/EditSheets/BaseEditSheetListControl.h"

#include "app/Controls/DateCheckTextField.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

QFont systemFontOfSize(qreal points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    return font;
}

// Borderless and without background: the row's stripes show through.
void makePlain(QWidget *widget)
{
    widget->setAutoFillBackground(false);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    widget->setPalette(palette);
}

} // namespace

BaseEditSheetListControl::BaseEditSheetListControl(BaseEditSheetListContentSubViewRowView *row)
    : QWidget(row)
    , m_row(row)
{
    setGeometry(0, 0, 100, 24);
}

BaseEditSheetListContentSubView *BaseEditSheetListControl::listContentSubView() const
{
    return m_row ? m_row->listContentSubView() : nullptr;
}

float BaseEditSheetListControl::baseFontSize() const
{
    BaseEditSheetListContentSubView *list = listContentSubView();
    return list ? list->baseFontSize() : EditSheetGeometry::unadjustedBaseFontSize;
}

float BaseEditSheetListControl::scale() const
{
    BaseEditSheetListContentSubView *list = listContentSubView();
    return list ? list->baseFontSize() / list->unadjustedBaseFontSize() : 1.0f;
}

bool BaseEditSheetListControl::isReadOnly() const
{
    BaseEditSheetListContentSubView *list = listContentSubView();
    return list && list->editSheetViewContentView() && list->editSheetViewContentView()->isInReadOnlyMode();
}

qint64 BaseEditSheetListControl::minimumRequiredHeightForWidth(qint64) const
{
    return qint64(std::trunc(15 * scale() + 9));
}

QRect BaseEditSheetListControl::rectForContent() const
{
    return rect().adjusted(4, 4, -4, -4).translated(0, -1);
}

void BaseEditSheetListControl::setContentWidget(QWidget *widget)
{
    m_contentWidget = widget;
    widget->setGeometry(rectForContent());
}

void BaseEditSheetListControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_contentWidget)
        m_contentWidget->setGeometry(rectForContent());
}

void BaseEditSheetListControl::handOn()
{
    if (m_row)
        m_row->controlDidChangeValue(this);
}

void BaseEditSheetListControl::scrollToVisible()
{
    BaseEditSheetListContentSubView *list = listContentSubView();
    if (list && list->editSheetViewContentView())
        list->editSheetViewContentView()->scrollViewToVisible(this);
}

// ---- text field

EditSheetListTextFieldControl::EditSheetListTextFieldControl(BaseEditSheetListContentSubViewRowView *row)
    : EditSheetListTextFieldControl(row, new QLineEdit)
{
}

EditSheetListTextFieldControl::EditSheetListTextFieldControl(
    BaseEditSheetListContentSubViewRowView *row, QLineEdit *field)
    : BaseEditSheetListControl(row)
    , m_textField(field)
{
    field->setParent(this);
    field->setFrame(false);
    makePlain(field);
    field->setFont(systemFontOfSize(baseFontSize()));
    field->setEnabled(!isReadOnly());
    setContentWidget(field);
    connect(field, &QLineEdit::editingFinished, this, &EditSheetListTextFieldControl::textChanged);
    field->installEventFilter(this);
}

bool EditSheetListTextFieldControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textField && event->type() == QEvent::FocusIn)
        scrollToVisible();
    return BaseEditSheetListControl::eventFilter(watched, event);
}

QVariant EditSheetListTextFieldControl::value() const
{
    return m_textField->text();
}

void EditSheetListTextFieldControl::setValue(const QVariant &value)
{
    // The user's typing wins over a value pushed by a reload.
    if (m_textField->hasFocus())
        return;
    // An empty value counts as none, so clearing an empty cell again sends nothing.
    const QString text = value.toString();
    m_latestValue = text.isEmpty() ? QVariant() : QVariant(text);
    if (m_textField->text() != text)
        m_textField->setText(text);
}

void EditSheetListTextFieldControl::textChanged()
{
    const QString text = m_textField->text();
    if ((!text.isEmpty() && m_latestValue.isValid() && text == m_latestValue.toString())
        || (text.isEmpty() && !m_latestValue.isValid()))
        return;
    handOn();
    scrollToVisible();
    m_latestValue = text.isEmpty() ? QVariant() : QVariant(text);
}

QWidget *EditSheetListTextFieldControl::keyView() const
{
    return m_textField;
}

qint64 EditSheetListTextFieldControl::minimumRequiredHeightForWidth(qint64 width) const
{
    // Every layout of the list asks every cell; measuring text is the costly part of a reload.
    const QString text = m_textField->text().isEmpty() ? QStringLiteral("X") : m_textField->text();
    if (width == m_measuredWidth && text == m_measuredText)
        return m_measuredHeight;
    const QFontMetrics metrics(m_textField->font());
    const QRect bounds = metrics.boundingRect(
        QRect(0, 0, int(std::max<qint64>(1, width - m_measureInset)), 1000), Qt::TextWordWrap, text);
    m_measuredWidth = width;
    m_measuredText = text;
    m_measuredHeight = qint64(std::trunc(bounds.height() + 8));
    return m_measuredHeight;
}

// ---- date

EditSheetListDateControl::EditSheetListDateControl(BaseEditSheetListContentSubViewRowView *row)
    : EditSheetListTextFieldControl(row, new DateCheckTextField(nullptr, true))
{
    m_measureInset = 32;
    DateCheckTextField *field = dateField();
    field->setEnabled(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(baseFontSize());
    field->setFont(mono);
    field->setEditable(!isReadOnly());
    field->setReadOnly(isReadOnly());
    field->setAlphaValueOfPickerButtonUnanimated(0);
    field->setGeometry(fieldRect());
    setAttribute(Qt::WA_Hover);
    connect(field, &DateCheckTextField::datePickerFloatingWidgetIsOpenChanged, this,
        &EditSheetListDateControl::updatePickerButtonForMouse);
}

DateCheckTextField *EditSheetListDateControl::dateField() const
{
    return static_cast<DateCheckTextField *>(m_textField);
}

void EditSheetListDateControl::resizeEvent(QResizeEvent *event)
{
    BaseEditSheetListControl::resizeEvent(event);
    m_textField->setGeometry(fieldRect());
}

QRect EditSheetListDateControl::fieldRect() const
{
    // One point lower than the other cells' fields, and leaving room at the right for the calendar
    // button, which the field places beside itself.
    QRect field = rectForContent().translated(0, 1);
    field.setWidth(std::max(0, field.width() - field.height() - 4));
    return field;
}

void EditSheetListDateControl::showEvent(QShowEvent *event)
{
    EditSheetListTextFieldControl::showEvent(event);
    // The field makes its button when first shown; it stays hidden until the pointer comes.
    if (isReadOnly() || !underMouse())
        dateField()->setAlphaValueOfPickerButtonUnanimated(0);
}

void EditSheetListDateControl::updatePickerButtonForMouse()
{
    if (isReadOnly())
        return;
    if (underMouse())
        dateField()->setAlphaValueOfPickerButton(1);
    else if (!dateField()->datePickerFloatingWidgetIsOpen())
        dateField()->setAlphaValueOfPickerButton(0);
}

void EditSheetListDateControl::enterEvent(QEnterEvent *event)
{
    EditSheetListTextFieldControl::enterEvent(event);
    if (!isReadOnly())
        dateField()->setAlphaValueOfPickerButton(1);
}

void EditSheetListDateControl::leaveEvent(QEvent *event)
{
    EditSheetListTextFieldControl::leaveEvent(event);
    if (!isReadOnly() && !dateField()->datePickerFloatingWidgetIsOpen())
        dateField()->setAlphaValueOfPickerButton(0);
}

// ---- multi-line text

EditSheetListTextControl::EditSheetListTextControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
    , m_textView(new QPlainTextEdit(this))
{
    m_textView->setFrameShape(QFrame::NoFrame);
    makePlain(m_textView);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->document()->setDocumentMargin(0);
    m_textView->setFont(systemFontOfSize(baseFontSize()));
    m_textView->setReadOnly(isReadOnly());
    m_textView->setTabChangesFocus(true);
    setContentWidget(m_textView);
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingValue)
            return;
        handOn();
        if (listContentSubView())
            listContentSubView()->requiredHeightDidChange();
        scrollToVisible();
    });
}

QVariant EditSheetListTextControl::value() const
{
    return m_textView->toPlainText();
}

void EditSheetListTextControl::setValue(const QVariant &value)
{
    const QString text = value.toString();
    if (text == m_textView->toPlainText())
        return;
    m_settingValue = true;
    m_textView->setPlainText(text);
    m_settingValue = false;
}

QWidget *EditSheetListTextControl::keyView() const
{
    return m_textView;
}

qint64 EditSheetListTextControl::minimumRequiredHeightForWidth(qint64 width) const
{
    const QFontMetrics metrics(m_textView->font());
    QString text = m_textView->toPlainText();
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('X');
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, int(std::max<qint64>(1, width)), 10000), Qt::TextWordWrap, text);
    return bounds.height() + 10;
}

void EditSheetListTextControl::setPlaceholder(const QString &placeholder)
{
    m_textView->setPlaceholderText(placeholder);
}

QString EditSheetListTextControl::placeholder() const
{
    return m_textView->placeholderText();
}

// ---- pop-up menu

EditSheetListPopUpButton::EditSheetListPopUpButton(EditSheetListPopUpMenuControl *control, QWidget *parent)
    : QComboBox(parent)
    , m_control(control)
{
}

void EditSheetListPopUpButton::showPopup()
{
    m_control->updateMenuBeforeOpen();
    QComboBox::showPopup();
}

EditSheetListPopUpMenuControl::EditSheetListPopUpMenuControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
    , m_popUpButton(new EditSheetListPopUpButton(this, this))
{
    m_popUpButton->setFrame(false);
    m_popUpButton->setFont(systemFontOfSize(baseFontSize()));
    m_popUpButton->setEnabled(!isReadOnly());
    m_popUpButton->setFocusPolicy(Qt::NoFocus);
    const QRect content = rect().adjusted(4, 2, -4, -2);
    m_popUpButton->setGeometry(content);
    connect(m_popUpButton, &QComboBox::activated, this, [this] { handOn(); });
}

void EditSheetListPopUpMenuControl::setMenu(const QList<EditSheetListMenuItem> &items)
{
    m_items = items;
    m_settingMenu = true;
    m_popUpButton->clear();
    for (const EditSheetListMenuItem &item : items)
        m_popUpButton->addItem(item.title);
    m_settingMenu = false;
}

QVariant EditSheetListPopUpMenuControl::value() const
{
    const int index = m_popUpButton->currentIndex();
    if (index < 0 || index >= m_items.size())
        return QVariant();
    if (m_valueMode == TagMode)
        return m_items.at(index).tag;
    if (m_valueMode == RepresentedObjectMode)
        return m_items.at(index).representedObject;
    return QVariant();
}

void EditSheetListPopUpMenuControl::setValue(const QVariant &value)
{
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const EditSheetListMenuItem &item = m_items.at(index);
        const bool match = m_valueMode == TagMode ? item.tag == value.toInt()
            : m_valueMode == RepresentedObjectMode
            ? BaseEditSheetListContentSubView::isSameObject(item.representedObject, value)
            : false;
        if (match) {
            m_popUpButton->setCurrentIndex(int(index));
            return;
        }
    }
}

bool EditSheetListPopUpMenuControl::itemMatches(
    const EditSheetListMenuItem &item, const EditSheetListMenuItem &remembered) const
{
    if (m_valueMode == TagMode)
        return item.tag == remembered.tag;
    if (m_valueMode == RepresentedObjectMode)
        return BaseEditSheetListContentSubView::isSameObject(
            item.representedObject, remembered.representedObject);
    return false;
}

void EditSheetListPopUpMenuControl::updateMenuBeforeOpen()
{
    if (!m_updateMenuBeforeOpenAction)
        return;
    std::optional<QList<EditSheetListMenuItem>> fresh = m_updateMenuBeforeOpenAction();
    if (!fresh)
        return;
    const int selected = m_popUpButton->currentIndex();
    const std::optional<EditSheetListMenuItem> remembered =
        selected >= 0 && selected < m_items.size() ? std::optional(m_items.at(selected)) : std::nullopt;
    setMenu(*fresh);
    if (!remembered)
        return;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        if (itemMatches(m_items.at(index), *remembered))
            m_popUpButton->setCurrentIndex(int(index));
    }
}

// ---- check box

EditSheetListCheckboxControl::EditSheetListCheckboxControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
    , m_button(new QCheckBox(this))
{
    m_button->setEnabled(!isReadOnly());
    // Not a stop of the keyboard loop, which runs through the texts only.
    m_button->setFocusPolicy(Qt::ClickFocus);
    setContentWidget(m_button);
    connect(m_button, &QCheckBox::clicked, this, [this] { handOn(); });
}

QVariant EditSheetListCheckboxControl::value() const
{
    return m_button->checkState() != Qt::Unchecked;
}

void EditSheetListCheckboxControl::setValue(const QVariant &value)
{
    // Stored states: 0 off, 1 on, -1 mixed.
    const int state = value.toInt();
    const Qt::CheckState checkState = state == 0 ? Qt::Unchecked
        : state < 0                              ? Qt::PartiallyChecked
                                                 : Qt::Checked;
    if (checkState == m_button->checkState())
        return;
    m_button->setTristate(state < 0);
    m_button->setCheckState(checkState);
}

// ---- label

EditSheetListLabelControl::EditSheetListLabelControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
    setFont(systemFontOfSize(baseFontSize()));
}

void EditSheetListLabelControl::setValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        m_icon = QImage();
        setLabelString(value.toString());
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        m_icon = map.value(QStringLiteral("icon")).value<QImage>();
        setLabelString(map.value(QStringLiteral("label")).toString());
    } else {
        m_icon = QImage();
        setLabelString(QString());
    }
    update();
}

void EditSheetListLabelControl::setLabelString(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    if (m_isMultilineAware && listContentSubView())
        listContentSubView()->requiredHeightDidChange();
}

void EditSheetListLabelControl::setIcon(const QImage &icon)
{
    m_icon = icon;
    update();
}

void EditSheetListLabelControl::setHasPlaceholderColoring(bool placeholder)
{
    m_textColor = placeholder ? QColor(Qt::lightGray) : QColor(Qt::black);
    m_iconOpacity = placeholder ? 0.3 : 1.0;
    update();
}

void EditSheetListLabelControl::setLabelFontSize(qreal points)
{
    setFont(systemFontOfSize(points));
    update();
}

void EditSheetListLabelControl::setWraps(bool wraps)
{
    m_wraps = wraps;
    update();
}

QRect EditSheetListLabelControl::textRect() const
{
    QRect content = rectForContent();
    if (!m_icon.isNull())
        content.setLeft(content.left() + int(20 * scale()));
    return content;
}

void EditSheetListLabelControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect text = textRect();
    painter.setPen(m_textColor);
    if (m_wraps)
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
    else
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            fontMetrics().elidedText(m_text, Qt::ElideMiddle, text.width()));
    if (m_icon.isNull())
        return;
    const QRect content = rectForContent();
    // The icon box sits at the top of the content rectangle.
    const QRectF box(content.x(), content.y(), 16, 1.25 * baseFontSize());
    QSizeF fitted = QSizeF(m_icon.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(box.center());
    painter.setOpacity(m_iconOpacity);
    painter.drawImage(target.toAlignedRect(), m_icon);
}

void EditSheetListLabelControl::mousePressEvent(QMouseEvent *event)
{
    if (m_action) {
        m_action(this);
        event->accept();
        return;
    }
    BaseEditSheetListControl::mousePressEvent(event);
}

qint64 EditSheetListLabelControl::minimumRequiredHeightForWidth(qint64 width) const
{
    const int w = int(std::max<qint64>(1, width - (m_icon.isNull() ? 8 : 28)));
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, w, 1000),
        m_wraps ? Qt::TextWordWrap : Qt::TextSingleLine, m_text.isEmpty() ? QStringLiteral("X") : m_text);
    return qint64(std::trunc(bounds.height() + 8));
}

// ---- image

EditSheetListImageControl::EditSheetListImageControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

void EditSheetListImageControl::setValue(const QVariant &value)
{
    m_image = value.value<QImage>();
    update();
}

QRect EditSheetListImageControl::imageRect() const
{
    if (m_image.isNull())
        return QRect();
    const QRect content = rectForContent();
    const QSize fitted = m_image.size().scaled(content.size(), Qt::KeepAspectRatio);
    return QRect(
        content.x() + (content.width() - fitted.width()) / 2, content.y(), fitted.width(), fitted.height());
}

void EditSheetListImageControl::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(imageRect(), m_image);
}

void EditSheetListImageControl::mousePressEvent(QMouseEvent *event)
{
    if (m_action) {
        m_action(this);
        event->accept();
        return;
    }
    BaseEditSheetListControl::mousePressEvent(event);
}

void EditSheetListImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_action) {
        event->accept();
        return;
    }
    BaseEditSheetListControl::mouseReleaseEvent(event);
}
