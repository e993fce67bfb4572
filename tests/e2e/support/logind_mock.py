'''systemd-logind for the end-to-end tests, as a python-dbusmock template.

dbusmock's own logind template hands out a real file descriptor from Inhibit
(the write end of a pipe, whose read end it watches) and drops the inhibitor
from ListInhibitors once the client closes it. This one keeps that, and adds
what logind does besides and the tests look at:
- Inhibit refuses what logind refuses (an unknown "what" or mode, a delay
  lock on anything but sleep and shutdown) with InvalidArgs;
- an inhibitor records the caller's user and process, as logind does, where
  the template wrote fixed numbers;
- BlockInhibited and DelayInhibited follow the inhibitors held;
- on org.freedesktop.DBus.Mock: EmitPrepareForSleep(b) sets PreparingForSleep
  and sends PrepareForSleep, and InhibitorsTaken() lists every inhibitor
  handed out so far, in order, each with whether it is still held.
'''

import os

import dbus
from gi.repository import GLib

import dbusmock
from dbusmock import MOCK_IFACE
from dbusmock.templates import logind as base
# The template's other calls stay available on the mock.
from dbusmock.templates.logind import *  # noqa: F401,F403 pylint: disable=wildcard-import,unused-wildcard-import

BUS_NAME = base.BUS_NAME
MAIN_OBJ = base.MAIN_OBJ
MAIN_IFACE = base.MAIN_IFACE
SYSTEM_BUS = True

WHATS = {'shutdown', 'sleep', 'idle', 'handle-power-key', 'handle-suspend-key',
         'handle-hibernate-key', 'handle-lid-switch', 'handle-reboot-key'}
MODES = {'block', 'delay'}

# Every inhibitor handed out: [what, who, why, mode, uid, pid, held].
taken = []


def load(mock, parameters):
    base.load(mock, parameters)
    mock.AddProperties(MAIN_IFACE, {
        'BlockInhibited': dbus.String(''),
        'DelayInhibited': dbus.String(''),
    })


def _invalid(message):
    return dbus.exceptions.DBusException(message, name='org.freedesktop.DBus.Error.InvalidArgs')


def _update_inhibited(mock):
    '''logind's BlockInhibited and DelayInhibited: the "what"s held, joined by
    colons.'''
    for mode, prop in (('block', 'BlockInhibited'), ('delay', 'DelayInhibited')):
        whats = []
        for entry in taken:
            if entry[6] and entry[3] == mode:
                whats += [w for w in entry[0].split(':') if w not in whats]
        mock.props[MAIN_IFACE][prop] = dbus.String(':'.join(whats))


@dbus.service.method(MAIN_IFACE, in_signature='ssss', out_signature='h',
                     sender_keyword='sender', connection_keyword='connection')
def Inhibit(self, what, who, why, mode, sender=None, connection=None):
    whats = what.split(':')
    if not what or any(w not in WHATS for w in whats):
        raise _invalid('Invalid lock kinds: ' + what)
    if mode not in MODES:
        raise _invalid('Unknown inhibit mode')
    if mode == 'delay' and any(w not in ('sleep', 'shutdown') for w in whats):
        raise _invalid('Delay inhibitors only supported for shutdown and sleep')

    uid = connection.get_unix_user(sender)
    pid = connection.call_blocking('org.freedesktop.DBus', '/org/freedesktop/DBus',
                                   'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
                                   's', (sender,))
    entry = [str(what), str(who), str(why), str(mode), int(uid), int(pid), True]
    taken.append(entry)
    _update_inhibited(self)

    # The client gets the write end; once every copy of it is closed, the read
    # end kept here hangs up, which is how logind notices a released lock.
    read_end, write_end = os.pipe()

    def released(fd, _condition):
        os.close(fd)
        entry[6] = False
        _update_inhibited(self)
        return False

    GLib.unix_fd_add_full(GLib.PRIORITY_HIGH, read_end, GLib.IO_HUP | GLib.IO_ERR, released)
    # The reply carries a duplicate; this copy goes once the reply is sent.
    GLib.idle_add(os.close, write_end)
    return write_end


@dbus.service.method(MAIN_IFACE, in_signature='', out_signature='a(ssssuu)')
def ListInhibitors(_self):
    return dbus.Array([tuple(entry[:4]) + (dbus.UInt32(entry[4]), dbus.UInt32(entry[5]))
                       for entry in taken if entry[6]], signature='(ssssuu)')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(ssssuub)')
def InhibitorsTaken(_self):
    return dbus.Array([tuple(entry[:4]) + (dbus.UInt32(entry[4]), dbus.UInt32(entry[5]),
                                           dbus.Boolean(entry[6])) for entry in taken],
                      signature='(ssssuub)')


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def EmitPrepareForSleep(self, going_to_sleep):
    self.props[MAIN_IFACE]['PreparingForSleep'] = dbus.Boolean(going_to_sleep)
    self.EmitSignal(MAIN_IFACE, 'PrepareForSleep', 'b', [dbus.Boolean(going_to_sleep)])
