'''The desktop portal's Inhibit for the end-to-end tests, as a python-dbusmock
template (dbusmock has none for the portals).

Inhibit(window, flags, options) answers with the path of a Request object, as
xdg-desktop-portal does: /org/freedesktop/portal/desktop/request/SENDER/TOKEN,
SENDER the caller's unique name without the colon and with dots made
underscores, TOKEN the caller's "handle_token" option or one of ours. The
inhibition holds until the caller calls Close() on that object or leaves the
bus. Like the portal, it answers Response(0, {}) on the request after the
reply and refuses unknown flags. On org.freedesktop.DBus.Mock, Inhibitions()
lists those held: (handle, sender, window, flags, reason).
'''

import dbus
from gi.repository import GLib

import dbusmock
from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Inhibit'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
# logout, user switch, suspend, idle
ALL_FLAGS = 1 | 2 | 4 | 8

# handle -> (sender, window, flags, reason)
held = {}
# Senders whose leaving the bus is watched.
watched = {}
tokens = [0]


def load(mock, _parameters):
    mock.AddProperties(MAIN_IFACE, {'version': dbus.UInt32(3)})


def _release(handle):
    if handle in held:
        del held[handle]
        if handle in dbusmock.get_objects():
            dbusmock.get_object(MAIN_OBJ).RemoveObject(handle)


@dbus.service.method(MAIN_IFACE, in_signature='sua{sv}', out_signature='o',
                     sender_keyword='sender', connection_keyword='connection')
def Inhibit(self, window, flags, options, sender=None, connection=None):
    if flags & ~ALL_FLAGS:
        raise dbus.exceptions.DBusException(
            'Invalid flags', name='org.freedesktop.portal.Error.InvalidArgument')
    token = str(options.get('handle_token', ''))
    if not token:
        tokens[0] += 1
        token = f'tavo{tokens[0]}'
    handle = (MAIN_OBJ + '/request/' + sender[1:].replace('.', '_') + '/' + token)
    if handle in dbusmock.get_objects():
        raise dbus.exceptions.DBusException(
            'Request handle in use', name='org.freedesktop.portal.Error.Failed')

    def close(_request):
        _release(handle)

    self.AddObject(handle, REQUEST_IFACE, {}, [('Close', '', '', close)])
    held[handle] = (str(sender), str(window), int(flags), str(options.get('reason', '')))

    if sender not in watched:
        def owner_changed(new_owner):
            if not new_owner:
                for gone in [h for h, value in held.items() if value[0] == sender]:
                    _release(gone)
                watched.pop(sender).cancel()
        watched[sender] = connection.watch_name_owner(sender, owner_changed)

    def respond():
        if handle in dbusmock.get_objects():
            dbusmock.get_object(handle).EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                                   [dbus.UInt32(0),
                                                    dbus.Dictionary({}, signature='sv')])
        return False

    GLib.idle_add(respond)
    return dbus.ObjectPath(handle)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(ossus)')
def Inhibitions(_self):
    return dbus.Array([(dbus.ObjectPath(handle), value[0], value[1], dbus.UInt32(value[2]),
                        value[3]) for handle, value in held.items()], signature='(ossus)')
