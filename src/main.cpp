// main.cpp: the entry point.
#include "mainwindow.h"

int main(int argc, char* argv[])
{
    return runProgram(argc, argv);
}
