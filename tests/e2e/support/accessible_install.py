#!/usr/bin/env python3
"""Installs Tavo through the accessibility bus, as a screen reader user would.

Finds the installer among the applications on the bus, reads every object of
its window (role, name, text, value), presses "Install" through the action
interface, then listens to what the window reports while the installation runs
and reads the progress bar's value now and then. Ends when the status line
is heard counting down to the installer's exit, or at the deadline, and prints one JSON
object with all it saw:

  tree:        the objects of the window before the press
  treeAfter:   the objects of the window once the progress area has taken
               the button's place
  defaultAction: the name of the button's first action, which a screen
               reader does when told to activate it
  pressed:     whether the button's default action was done
  polled:      the progress bar's values as read, in order, each once
  valueEvents: the values the progress bar announced
  textEvents:  [role, inserted text] of the texts that were announced
  statusTexts: the status line's texts as read, in order, each once
  problem:     what went wrong, when something did

Usage: accessible_install.py APPLICATION_NAME SECONDS
"""

import json
import sys
import time

import pyatspi
from gi.repository import GLib

application_name = sys.argv[1]
deadline = time.monotonic() + float(sys.argv[2])
report = {
    "tree": [],
    "pressed": False,
    "polled": [],
    "valueEvents": [],
    "textEvents": [],
    "statusTexts": [],
}


def role_of(node):
    return node.getRoleName()


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return {
        "current": value.currentValue,
        "minimum": value.minimumValue,
        "maximum": value.maximumValue,
    }


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    return [action.getName(index) for index in range(action.nActions)]


def described(node):
    return {"role": role_of(node), "name": node.name, "text": text_of(node),
            "value": value_of(node), "actions": actions_of(node),
            "showing": node.getState().contains(pyatspi.STATE_SHOWING)}


def nodes(root):
    """Every object under root, depth first, read afresh from the program."""
    root.clearCache()
    yield root
    for index in range(root.childCount):
        child = root.getChildAtIndex(index)
        if child is not None:
            yield from nodes(child)


def find(root, role, name=None):
    for node in nodes(root):
        if role_of(node) == role and (name is None or node.name == name):
            return node
    return None


def wait_for(look, what):
    while time.monotonic() < deadline:
        found = look()
        if found is not None:
            return found
        time.sleep(0.1)
    raise TimeoutError("no " + what + " before the deadline")


def installer():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == application_name:
            return application
    return None


def press(button):
    """Activates the button as a screen reader does: by its first action."""
    action = button.queryAction()
    if action.nActions == 0:
        raise RuntimeError("the button has no action")
    report["defaultAction"] = action.getName(0)
    report["pressed"] = bool(action.doAction(0))


def main():
    application = wait_for(installer, "application " + application_name)
    button = wait_for(lambda: find(application, "push button", "Install"), "Install button")
    for node in nodes(application):
        report["tree"].append(described(node))
    found = {}

    def poll_bar():
        if "bar" not in found:
            found["bar"] = find(application, "progress bar")
            found["status"] = find(application, "status bar")
        if found.get("bar") is not None:
            current = found["bar"].queryValue().currentValue
            if not report["polled"] or report["polled"][-1] != current:
                report["polled"].append(current)

    def heard(event):
        if event.type.startswith("object:property-change:accessible-value"):
            if role_of(event.source) == "progress bar":
                report["valueEvents"].append(event.source.queryValue().currentValue)
        elif event.type.startswith("object:text-changed:insert"):
            inserted = str(event.any_data)
            report["textEvents"].append([role_of(event.source), inserted])
            if "seconds" in inserted:
                # The countdown can come between two polls on a busy machine:
                # read the bar once more so its final value is not missed.
                poll_bar()
                pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(
        heard, "object:property-change:accessible-value", "object:text-changed:insert")

    def look():
        poll_bar()
        if found.get("status") is not None:
            shown = text_of(found["status"])
            if not report["statusTexts"] or report["statusTexts"][-1] != shown:
                report["statusTexts"].append(shown)
        # The button view fades out over 0.8 seconds once pressed.
        if "treeAfter" not in report and time.monotonic() > found["pressedAt"] + 2:
            report["treeAfter"] = [described(node) for node in nodes(application)]
        if time.monotonic() > deadline:
            report["problem"] = "no countdown heard before the deadline"
            pyatspi.Registry.stop()
            return False
        return True

    press(button)
    found["pressedAt"] = time.monotonic()
    GLib.timeout_add(100, look)
    pyatspi.Registry.start()


try:
    main()
except Exception as error:  # reported with everything seen so far
    report["problem"] = type(error).__name__ + ": " + str(error)
print(json.dumps(report))
