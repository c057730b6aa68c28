// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// keeplibrariesloaded.cpp: preloaded into the tests of the sanitizer build,
// and so into every program they start.
//
// The GL driver and some of Qt's libraries are loaded with dlopen() and
// unloaded with dlclose() when the display closes at exit. Memory they still
// point to from their own globals then looks leaked to LeakSanitizer, and as
// the code that allocated it is gone, the report cannot name it and no
// suppression can match it. Keeping every library loaded until the process
// ends treats them like the libraries linked at start: what their globals hold
// is reachable, and any true leak is reported with its library's name.
extern "C" int dlclose(void*)
{
    return 0;
}
