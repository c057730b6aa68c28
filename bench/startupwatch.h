// startupwatch.h: lets a start-up probe tell the benchmark, through its
// standard output, when its first frame is on screen and how many frames
// start-up took.
#pragma once

#include <QObject>
#include <QTimer>

class QOpenGLWidget;

// Prints "first-frame" when the view's first frame has been composed into
// the window and swapped to the screen; once no frame has followed for a
// while, prints "drawn <frames drawn> composed <frames put on screen>
// paint-events <paint events the view received> peak-rss-kib <peak memory>"
// and quits the application.
// Gives up with exit status 1 when no frame comes at all. The view owns it.
class StartupWatch : public QObject
{
    Q_OBJECT

public:
    explicit StartupWatch(QOpenGLWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frameSwapped();
    void settled() const;

    QTimer timer;
    int composed = 0;
    int paintEvents = 0;
};
