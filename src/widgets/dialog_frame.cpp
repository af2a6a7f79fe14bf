#include "widgets/dialog_frame.h"

#include "theme/app_theme.h"

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace {

// The border, drawn over the dialog's edge by a child that lets every mouse event through.
class DialogBorder : public QWidget {
public:
    explicit DialogBorder(QDialog *dialog) : QWidget(dialog)
    {
        setObjectName(QStringLiteral("dialogFrameBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(appColors().outline, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Keeps the border over the whole dialog and above every child, and moves the window while the
// left button drags a free spot. The system's own move is asked for first (it snaps and follows
// the system's rules); where the platform has none, the window follows the pointer.
class DialogFrame : public QObject {
public:
    explicit DialogFrame(QDialog *dialog) : QObject(dialog), m_dialog(dialog), m_border(new DialogBorder(dialog))
    {
        dialog->installEventFilter(this);
        placeBorder();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ChildAdded:
        case QEvent::LayoutRequest:
            placeBorder();
            break;
        case QEvent::MouseButtonPress: {
            auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() != Qt::LeftButton)
                break;
            QWindow *window = m_dialog->windowHandle();
            if (window && window->startSystemMove())
                return true;
            m_grab = press->globalPosition().toPoint() - m_dialog->frameGeometry().topLeft();
            m_dragging = true;
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging && (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
                m_dialog->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_grab);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void placeBorder()
    {
        if (!m_border)
            return;
        m_border->setGeometry(m_dialog->rect());
        m_border->raise();
    }

    QDialog *m_dialog;
    QPointer<DialogBorder> m_border;
    QPoint m_grab;
    bool m_dragging = false;
};

} // namespace

void useDialogFrame(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    new DialogFrame(dialog);
}
