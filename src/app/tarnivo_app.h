#pragma once

// src/app: start-up, the root view and the sign-in gate that builds a coach's workspace.

#include "app/signed_in_workspace.h"

#include <QMainWindow>

class AuthGate;
class BackendClient;

// The root view: the one main window of the application. It fixes the title "Vestrel", the theme,
// the Turkish locale with Qt's own Turkish texts, and Qt's standard scroll behaviour (taken over
// unchanged); its home is the sign-in gate.
class TarnivoApp : public QMainWindow {
    Q_OBJECT

public:
    // `waitForSession`: the gate shows nothing until the client has read its kept session (see
    // AuthGate::Start), for a window shown before that.
    explicit TarnivoApp(BackendClient &client, WorkspaceFactory factory = defaultWorkspaceFactory(),
                        QWidget *parent = nullptr, bool waitForSession = false);

    AuthGate *gate() const { return m_gate; }

    static QString applicationTitle();

    // Where a window whose client area is `client` and whose frame adds `frame` lies wholly inside
    // the screen's free area `available`: the client area shrunk to leave room for the frame (never
    // below `minimum`) and moved in so the frame's edges stay on screen.
    static QRect fittedGeometry(const QRect &client, const QMargins &frame, const QRect &available, const QSize &minimum);

    // True once the window has painted its first frame.
    bool hasPainted() const { return m_painted; }

signals:
    // The window's first frame is painted: the window system has mapped and exposed it.
    void firstFramePainted();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Once the window system has given the window its frame, holds the framed window on screen.
    void fitIntoScreen();

    AuthGate *m_gate = nullptr;
    bool m_fitted = false;
    bool m_painted = false;
};

// The application-wide look and language, applied before any window is shown: theme and locale.
void applyApplicationFrame();
