/*
 * Asks the desktop's file manager to show a file or open a folder. Both public functions go
 * through ask, which tries the session bus first and starts xdg-open only when the bus route gives
 * false. Success means that the request was sent or the program started, not that a window
 * appeared.
 */
#include "oska/folders/FileManager.h"

#include <dbus/dbus.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

extern char** environ;

namespace oska::folders
{
namespace
{
constexpr const char* kService = "org.freedesktop.FileManager1";
// Limits the wait for the list of activatable names; the question about the name's owner runs on
// libdbus's own timeout.
constexpr int kBusReplyMs = 1500;

// A private connection has to be closed before its last reference goes. That is right only for
// connections from dbus_bus_get_private; a shared one must not be closed.
struct ConnectionCloser
{
    void operator() (DBusConnection* c) const
    {
        dbus_connection_close (c);
        dbus_connection_unref (c);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref
{
    void operator() (DBusMessage* m) const { dbus_message_unref (m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Whether the bus has the file manager's name now or can start whoever offers it.
bool offersFileManager (DBusConnection* bus)
{
    DBusError error;
    dbus_error_init (&error);
    const bool owned = dbus_bus_name_has_owner (bus, kService, &error);
    // Allowed also when no error was set. A question that failed counts as "no owner", and the
    // search goes on with the names the bus can start.
    dbus_error_free (&error);
    if (owned)
        return true;

    Message ask (dbus_message_new_method_call ("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "ListActivatableNames"));
    if (ask == nullptr)
        return false;
    dbus_error_init (&error);
    Message reply (dbus_connection_send_with_reply_and_block (bus, ask.get(), kBusReplyMs, &error));
    dbus_error_free (&error);
    if (reply == nullptr)
        return false;

    char** names = nullptr;
    int count = 0;
    dbus_error_init (&error);
    if (! dbus_message_get_args (reply.get(), &error, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &names, &count,
                                 DBUS_TYPE_INVALID))
    {
        dbus_error_free (&error);
        return false;
    }
    bool found = false;
    for (int i = 0; i < count && ! found; ++i)
        found = juce::String::fromUTF8 (names[i]) == kService;
    // The array belongs to the caller, so it is freed on this path whether or not the name was
    // found.
    dbus_free_string_array (names);
    return found;
}

// ShowItems or ShowFolders with one address, sent without waiting for the answer.
bool askOverTheBus (const char* method, const juce::String& uri)
{
    // Only a bus the session already has: without one, libdbus may try to start a bus
    // of its own for the display, which is not ours to do.
    const char* address = std::getenv ("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == 0)
        return false;

    DBusError error;
    dbus_error_init (&error);
    // A connection of its own can be closed on return without cutting off other code in the
    // process that uses the shared one.
    Connection bus (dbus_bus_get_private (DBUS_BUS_SESSION, &error));
    dbus_error_free (&error);
    if (bus == nullptr)
        return false;
    // By default libdbus ends the whole process when a bus connection is lost.
    dbus_connection_set_exit_on_disconnect (bus.get(), false);

    if (! offersFileManager (bus.get()))
        return false;

    Message call (dbus_message_new_method_call (kService, "/org/freedesktop/FileManager1", kService, method));
    if (call == nullptr)
        return false;
    const auto text = uri.toStdString();
    const char* item = text.c_str();
    const char* startup = "";
    // libdbus takes an array of strings as the address of a pointer to its first element, hence
    // the extra step from item to items. text has to live until the append is done.
    const char** items = &item;
    if (! dbus_message_append_args (call.get(), DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &items, 1, DBUS_TYPE_STRING,
                                    &startup, DBUS_TYPE_INVALID))
        return false;
    dbus_message_set_no_reply (call.get(), true);
    // Lets the bus start a file manager that is not running, the second case offersFileManager
    // accepts.
    dbus_message_set_auto_start (call.get(), true);
    if (! dbus_connection_send (bus.get(), call.get(), nullptr))
        return false;
    // Sending only queues the message; without the flush, closing the connection on return could
    // drop it.
    dbus_connection_flush (bus.get());
    return true;
}

// xdg-open with the path as its one argument, started straight from the program
// (posix_spawnp: no shell reads the path); a thread of its own reaps it.
bool openWithXdgOpen (const juce::File& folder)
{
    const auto path = folder.getFullPathName().toStdString();
    // The pointers lead into path, which must outlive the spawn, and the list has to end with a
    // null.
    std::vector<char*> argv { const_cast<char*> ("xdg-open"), const_cast<char*> (path.c_str()), nullptr };
    pid_t child = 0;
    if (posix_spawnp (&child, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Without the wait the finished child would stay a zombie. The pid is captured by value
    // because this function returns first.
    std::thread ([child] { int status = 0; (void) waitpid (child, &status, 0); }).detach();
    return true;
}

bool ask (const char* method, const juce::File& target, const juce::File& folderForXdgOpen, juce::String& why)
{
    why.clear();
    if (askOverTheBus (method, fileUri (target)) || openWithXdgOpen (folderForXdgOpen))
        return true;
    why = "NO FILE MANAGER ANSWERS";
    return false;
}
}

juce::String fileUri (const juce::File& file)
{
    const auto bytes = file.getFullPathName().toStdString();
    juce::String uri ("file://");
    // The bytes are taken as unsigned so that those above 127 don't turn negative: a space becomes
    // %20, and "é" becomes %C3%A9, one escape for each of its two bytes.
    for (const unsigned char c : bytes)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
            uri << (char) c;
        else
            uri << '%' << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return uri;
}

bool showInFileManager (const juce::File& item, juce::String& why)
{
    // xdg-open gets the parent because it can only open a folder, not select an item in it.
    return ask ("ShowItems", item, item.getParentDirectory(), why);
}

bool openFolder (const juce::File& folder, juce::String& why)
{
    return ask ("ShowFolders", folder, folder, why);
}
}
