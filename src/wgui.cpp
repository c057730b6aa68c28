// wgui.cpp: the control panel.
#include "wgui.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <initializer_list>

namespace {

// The press or release that a button answers with an immediate repaint().
bool repaintsAtOnce(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return !key->isAutoRepeat() && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select);
    }
    default:
        return false;
    }
}

} // namespace

WGUI::WGUI(QWidget* parent, const char* name)
    : FMain(parent, name)
{
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {cbFill, cbChangeColor, pbColor}) {
        button->installEventFilter(this);
        connect(button, &QAbstractButton::released, button, [button] { button->setUpdatesEnabled(true); });
    }
    followToggles(cbFill, &WGUI::fillSent, &WGUI::changeFill);
    followToggles(cbChangeColor, &WGUI::coloredDepthSent, &WGUI::changeColoredDepth);
}

// Assistive technology's Toggle action checks a box without clicking it, and
// the figure must follow the box all the same. A click sends its change at
// once, after the box has repainted, so that one frame shows both; a toggle
// is looked at once the event loop turns, and sent only if no click has
// sent it by then.
void WGUI::followToggles(QAbstractButton* box, bool WGUI::*sent, void (WGUI::*change)(bool))
{
    connect(box, &QAbstractButton::toggled, this, [this, box, sent, change] {
        QMetaObject::invokeMethod(
            this,
            [this, box, sent, change] {
                if (box->isChecked() == this->*sent)
                    return;
                this->*sent = box->isChecked();
                emit(this->*change)(this->*sent);
            },
            Qt::QueuedConnection);
    });
}

// A button repaints itself at once when pressed and again when released,
// before it emits clicked; each repaint composes and swaps the whole window,
// GL view included, for a few pixels, and the click's own frame follows
// right after. Holding the button's updates while it handles the event
// folds its new look into the next frame: the one the view draws for the
// click, or the one the event loop composes next. The hold ends when the
// button emits released, or once the event has been handled.
bool WGUI::eventFilter(QObject* watched, QEvent* event)
{
    if (repaintsAtOnce(event)) {
        auto* button = static_cast<QWidget*>(watched);
        button->setUpdatesEnabled(false);
        // Queued ahead of the low-priority update request the button posts,
        // so that its repaint joins that request's frame.
        QMetaObject::invokeMethod(
            button, [button] { button->setUpdatesEnabled(true); }, Qt::QueuedConnection);
    }
    return FMain::eventFilter(watched, event);
}

void WGUI::slider1_valueChanged(int val)
{
    emit changeDepth(static_cast<unsigned char>(val));
}

void WGUI::cbFill_clicked()
{
    fillSent = cbFill->isChecked();
    emit changeFill(fillSent);
}

void WGUI::cbChangeColor_clicked()
{
    coloredDepthSent = cbChangeColor->isChecked();
    emit changeColoredDepth(coloredDepthSent);
}

void WGUI::pbColor_clicked()
{
    // Always opens at white, whatever colour the figure has now.
    const QColor color = QColorDialog::getColor(Qt::white, nullptr);
    // Cancelled: keep the figure and the button as they are.
    if (!color.isValid())
        return;

    QPalette palette = pbColor->palette();
    palette.setColor(QPalette::Button, color);
    pbColor->setPalette(palette);
    emit changeColor(color);
}
