// framemeter.h: times one GL view's frames, from the call that asks for a
// frame to that frame being swapped to the screen.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QOpenGLWidget;

struct FrameTiming
{
    double ms = 0;
    // CPU time of the whole process, llvmpipe's threads included, over the
    // same span: the work done, less sensitive than ms to other load.
    double cpuMs = 0;
    // Frames drawn by our code (program or floor) and frames the window
    // composed and swapped, between the request and the end of the timing.
    unsigned long drawn = 0;
    int composed = 0;
    bool swapped = false;
};

class FrameMeter : public QObject
{
    Q_OBJECT

public:
    explicit FrameMeter(QOpenGLWidget* view);

    // Runs the request and times it to the swap of the first frame drawn
    // after it. A slot of the program swaps before it returns; for input
    // posted to the window the event loop runs until the frame comes.
    FrameTiming time(const std::function<void()>& request);
    // Runs the event loop for a while and counts the frames that come.
    FrameTiming idle(int ms);

private:
    void frameSwapped();
    void begin();
    FrameTiming end(qint64 startedAt, qint64 cpuStartedAt) const;

    QOpenGLWidget* view;
    QElapsedTimer clock;
    qint64 swappedAt = -1;
    qint64 cpuAtSwap = 0;
    int composed = 0;
    unsigned long drawnBefore = 0;
};

// Runs the event loop until the window is on screen and has stopped drawing.
bool showAndSettle(QWidget* window);
// Runs the event loop for the given time.
void runEventLoop(int ms);
