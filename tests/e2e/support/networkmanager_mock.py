'''NetworkManager for the end-to-end tests, as a python-dbusmock template.

dbusmock's own networkmanager template gives the manager object with State and
Connectivity. This one adds what the installer reads besides (PrimaryConnection
and its type, with an active connection and a device behind it, as Qt's
network information reads them) and two calls on org.freedesktop.DBus.Mock
that change them the way NetworkManager does: every property that changed in
one PropertiesChanged of org.freedesktop.DBus.Properties, and StateChanged when
the state did. The template's own SetGlobalConnectionState also sends the old
PropertiesChanged of the manager's interface, which NetworkManager deprecated
long ago; a client must not need it, so these calls do not send it.

The network starts connected (70) with full connectivity (4) on Ethernet.
'''

import uuid

import dbus

import dbusmock
from dbusmock import MOCK_IFACE
from dbusmock.templates import networkmanager as base
# The template's other calls stay available on the mock.
from dbusmock.templates.networkmanager import *  # noqa: F401,F403 pylint: disable=wildcard-import,unused-wildcard-import

BUS_NAME = base.BUS_NAME
MAIN_OBJ = base.MAIN_OBJ
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MANAGER_OBJ = base.MANAGER_OBJ
MANAGER_IFACE = base.MANAGER_IFACE
DEVICE_IFACE = base.DEVICE_IFACE
ACTIVE_IFACE = base.ACTIVE_CONNECTION_IFACE
ACTIVE_PREFIX = '/org/freedesktop/NetworkManager/ActiveConnection/'

# The connection types a primary connection may have, with the interface name
# and NMDeviceType of the device that carries it.
DEVICES = {
    '802-3-ethernet': ('eth0', 1),
    '802-11-wireless': ('wlan0', 2),
}

# NMActiveConnectionState
ACTIVATED = 2
DEACTIVATED = 4


def _update(obj, interface, changed):
    '''Sets properties of obj and sends one PropertiesChanged for them (the
    mock's UpdateProperties cannot send object paths).'''
    obj.props[interface].update(changed)
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as',
                   [interface, dbus.Dictionary(changed, signature='sv'),
                    dbus.Array([], signature='s')])


def load(mock, parameters):
    base.load(mock, parameters)
    manager = dbusmock.get_object(MANAGER_OBJ)
    manager.AddProperties(MANAGER_IFACE, {
        'PrimaryConnection': dbus.ObjectPath('/'),
        'PrimaryConnectionType': dbus.String(''),
        'Metered': dbus.UInt32(0),
        'ConnectivityCheckAvailable': dbus.Boolean(True),
        'ConnectivityCheckEnabled': dbus.Boolean(True),
    })
    # NetworkManager numbers active connections from 1 and never hands out a
    # number again: a client that keeps an old path must not find a new
    # connection behind it.
    mock.tavo_next_active = 1
    switch_primary(mock, '802-3-ethernet')


def _device(mock, connection_type):
    '''The device of this connection type, made when first needed.'''
    interface, device_type = DEVICES[connection_type]
    path = '/org/freedesktop/NetworkManager/Devices/' + interface
    if path not in dbusmock.get_objects():
        mock.AddObject(path, DEVICE_IFACE, {
            'DeviceType': dbus.UInt32(device_type),
            'Interface': dbus.String(interface),
            'IpInterface': dbus.String(interface),
            'State': dbus.UInt32(base.DeviceState.ACTIVATED),
            'ActiveConnection': dbus.ObjectPath('/'),
            'Managed': dbus.Boolean(True),
            'Metered': dbus.UInt32(0),
            'Driver': dbus.String('dbusmock'),
        }, [])
        mock.object_manager_emit_added(path)
        manager = dbusmock.get_object(MANAGER_OBJ)
        devices = manager.Get(MANAGER_IFACE, 'Devices')
        devices.append(dbus.ObjectPath(path))
        _update(manager, MANAGER_IFACE, {'Devices': devices})
        manager.EmitSignal(MANAGER_IFACE, 'DeviceAdded', 'o', [path])
    return path


def switch_primary(mock, connection_type):
    '''Makes a new active connection of this type the primary one, or none
    when the type is empty; the one that was primary goes away, as when the
    cable is pulled while Wi-Fi is up. Returns the new path, "/" for none.'''
    manager = dbusmock.get_object(MANAGER_OBJ)
    old = str(manager.Get(MANAGER_IFACE, 'PrimaryConnection'))
    active = [p for p in manager.Get(MANAGER_IFACE, 'ActiveConnections') if str(p) != old]
    new = '/'
    if connection_type:
        if connection_type not in DEVICES:
            raise dbus.exceptions.DBusException(
                f'no device for connection type {connection_type}',
                name='org.freedesktop.DBus.Error.InvalidArgs')
        device = _device(mock, connection_type)
        new = ACTIVE_PREFIX + str(mock.tavo_next_active)
        mock.tavo_next_active += 1
        name = DEVICES[connection_type][0]
        mock.AddObject(new, ACTIVE_IFACE, {
            'Connection': dbus.ObjectPath('/org/freedesktop/NetworkManager/Settings/' + name),
            'SpecificObject': dbus.ObjectPath('/'),
            'Id': dbus.String(name),
            'Uuid': dbus.String(str(uuid.uuid4())),
            'Type': dbus.String(connection_type),
            'Devices': dbus.Array([dbus.ObjectPath(device)], signature='o'),
            'State': dbus.UInt32(ACTIVATED),
            'StateFlags': dbus.UInt32(0),
            'Default': dbus.Boolean(True),
            'Default6': dbus.Boolean(False),
            'Vpn': dbus.Boolean(False),
            'Master': dbus.ObjectPath('/'),
        }, [])
        mock.object_manager_emit_added(new)
        _update(dbusmock.get_object(device), DEVICE_IFACE, {
            'ActiveConnection': dbus.ObjectPath(new)})
        active.append(dbus.ObjectPath(new))
    _update(manager, MANAGER_IFACE, {
        'ActiveConnections': dbus.Array(active, signature='o'),
        'PrimaryConnection': dbus.ObjectPath(new),
        'PrimaryConnectionType': dbus.String(connection_type),
    })
    if old != '/' and old in dbusmock.get_objects():
        gone = dbusmock.get_object(old)
        _update(gone, ACTIVE_IFACE, {'State': dbus.UInt32(DEACTIVATED)})
        for device in gone.Get(ACTIVE_IFACE, 'Devices'):
            device = dbusmock.get_object(device)
            if str(device.Get(DEVICE_IFACE, 'ActiveConnection')) == old:
                _update(device, DEVICE_IFACE, {
                    'ActiveConnection': dbus.ObjectPath('/'),
                    'State': dbus.UInt32(base.DeviceState.DISCONNECTED)})
        gone.EmitSignal(ACTIVE_IFACE, 'StateChanged', 'uu', [dbus.UInt32(DEACTIVATED),
                                                            dbus.UInt32(0)])
        mock.object_manager_emit_removed(old)
        mock.RemoveObject(old)
    return new


@dbus.service.method(MOCK_IFACE, in_signature='uu', out_signature='')
def SetNetwork(self, state, connectivity):
    '''Sets the global state and the connectivity together: one
    PropertiesChanged with those that changed, then StateChanged when the
    state did.'''
    manager = dbusmock.get_object(MANAGER_OBJ)
    changed = {}
    if manager.Get(MANAGER_IFACE, 'State') != state:
        changed['State'] = dbus.UInt32(state)
    if manager.Get(MANAGER_IFACE, 'Connectivity') != connectivity:
        changed['Connectivity'] = dbus.UInt32(connectivity)
    if not changed:
        return
    _update(manager, MANAGER_IFACE, changed)
    if 'State' in changed:
        manager.EmitSignal(MANAGER_IFACE, 'StateChanged', 'u', [dbus.UInt32(state)])


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='o')
def SwitchPrimaryConnection(self, connection_type):
    '''See switch_primary().'''
    return dbus.ObjectPath(switch_primary(self, connection_type))
