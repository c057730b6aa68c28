// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// xwindows.h: another program's windows, as the X server has them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace xwindows {

// xcb's replies are malloc()ed.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

using Connection = std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)>;

inline Connection connect(const QString& display)
{
    return {xcb_connect(qPrintable(display), nullptr), xcb_disconnect};
}

inline xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's bytes, whatever its type; empty where the window has none.
inline QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get())};
}

inline QByteArray property(xcb_connection_t* c, xcb_window_t window, const char* name)
{
    return property(c, window, atom(c, name));
}

// A property of 32-bit items, such as a window or a list of flags.
inline QList<quint32> numbers(const QByteArray& value)
{
    QList<quint32> items(value.size() / 4);
    // An empty list has no storage to copy into.
    if (!items.isEmpty())
        std::memcpy(items.data(), value.constData(), size_t(items.size()) * 4);
    return items;
}

// The mapped top-level windows of class `windowClass`: the root's children
// where no window manager runs, as under Xvfb.
inline QList<xcb_window_t> topLevels(xcb_connection_t* c, const QByteArray& windowClass)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    QList<xcb_window_t> found;
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect
            && property(c, children[i], XCB_ATOM_WM_CLASS).split('\0').value(0) == windowClass)
            found << children[i];
    }
    return found;
}

} // namespace xwindows
