// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// subjects.h: what the benchmark times, each in a window of its own on the
// screen: the program's view in the program's window; floor (b), the same GL
// calls from a bare QOpenGLWidget window; floor (d), the same GL calls
// straight into a native GL window held as the program holds its view,
// swapped at once.
#pragma once

#include "figure.h"
#include "framemeter.h"
#include "mainwindow.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class QWindow;
class wGL;

enum SubjectIndex { View, Bare, Native, SubjectCount };
template <typename T> using PerSubject = std::array<T, SubjectCount>;

struct Subject
{
    // In the CSV.
    const char* name = "";
    // Brings the subject to the figure, drawing untimed frames.
    std::function<void(const FigureParameters&)> apply;
    // The request for one timed frame: painted and swapped before it returns.
    std::function<void(const FigureParameters&)> frame;
    // The native window the frames go to.
    std::function<QWindow*()> surface;
    FrameMeter* meter = nullptr;
};

// Builds the program's window as the program does, and the two floors; owns
// them.
class Subjects
{
public:
    Subjects();
    ~Subjects();
    Subjects(const Subjects&) = delete;
    Subjects& operator=(const Subjects&) = delete;

    // Side by side, none covering another, so that every swap copies a whole
    // window to the screen and frames can alternate one by one. Returns why
    // not where they cannot all be shown.
    std::string showAll();
    // The program's window alone, for the parts that need no floor.
    std::string showProgram();
    // Every window off the screen, for other programs' windows.
    void hideAll();

    PerSubject<Subject>& all() { return subjects; }
    QWidget* programWindow() const { return program.get(); }
    wGL* view() const { return programView; }

private:
    std::unique_ptr<MainWindow> program;
    wGL* programView = nullptr;
    std::unique_ptr<QWidget> bare;
    std::unique_ptr<QWidget> native;
    PerSubject<Subject> subjects;
};

// What the window shows on screen now: the X server's copy of its pixels,
// whichever way they got there.
QImage onScreen(QWindow* window);
