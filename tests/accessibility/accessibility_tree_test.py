#!/usr/bin/python3
"""The program as a screen reader meets it, read through the accessibility tree (AT-SPI).

Walks every page, popover and dialog a person reaches from the first start (Home, the main menu,
the handbook in the reader, its navigation popover, Settings, the support form with both of its
dialogs, About) and fails on any showing control a person operates that has no name or no role
that says what it is. Checks what the drawn views tell (the Home page's title, version and marks,
the page indicator, the download state, the page text), and goes through the support form with
the keyboard as a screen reader user does, hearing each control's name, role and state.

    dbus-run-session -- /usr/bin/python3 accessibility_tree_test.py --build BUILD --source SOURCE
"""

import argparse
import re
import sys
import time

import pyatspi
from gi.repository import Atspi

from atspi_session import (ProgramSession, centre_of, children, control_defects, describe, press,
                           states_of, text_of, value_of, wait_until, walk)

failures = []


def check(condition, sentence):
    if not condition:
        failures.append(sentence)
    return condition


def audit(session, where):
    """Every showing control of the window has a name and a role."""
    window = session.window()
    if not check(window is not None, where + ": no window"):
        return
    controls = []
    for defect in control_defects(window, controls):
        failures.append("%s: %s" % (where, defect))
    print("%s: %d controls" % (where, len(controls)))
    check(controls, where + ": no controls found")


def has_state(node, state):
    states = states_of(node)
    return states is not None and states.contains(state)


def role_is(role):
    return lambda node: node.getRole() == role


def home_page(session):
    heading = session.find_named(pyatspi.ROLE_HEADING, "Velvarine", timeout=30)
    check(heading is not None, "Home: the title is not in the tree")
    if heading is None:
        return
    page = heading.parent
    parts = {(child.getRole(), child.name) for child in children(page)}
    for part in ((pyatspi.ROLE_IMAGE, "Brenmoor"), (pyatspi.ROLE_IMAGE, "Quillon")):
        check(part in parts, "Home: mark %r missing, parts are %r" % (part[1], parts))
    check(text_of(heading) == "Velvarine", "Home: the title reads %r" % text_of(heading))
    version = session.find(lambda n: n.getRole() == pyatspi.ROLE_LABEL and
                           re.fullmatch(r"Ver\. \d+\.\d+\.\d+\+\d+", n.name or ""), page)
    check(version is not None, "Home: no version line (\"Ver. 1.0.0+1\")")
    audit(session, "Home")


def main_menu(session):
    press(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Main Menu"))
    home = session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Home")
    check(home is not None and has_state(home, pyatspi.STATE_SELECTED),
          "Main menu: the current destination (Home) is not selected")
    scales = session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Scales")
    if check(scales is not None, "Main menu: no Scales entry"):
        check(not has_state(scales, pyatspi.STATE_SENSITIVE) and
              "TO DO" in (scales.description or ""),
              "Main menu: a TO DO entry does not say why it is disabled: " + describe(scales))
    audit(session, "Main menu")
    session.input.key("Escape")
    check(wait_until(lambda: session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Scales", timeout=0)
                     is None, timeout=5), "Main menu: Escape did not close it")


def handbook(session):
    session.input.key("h", ("Alt_L", "Shift_L"))
    document = session.find_named(pyatspi.ROLE_DOCUMENT_FRAME, "The Orvalis Handbook", timeout=60)
    if not check(document is not None, "Handbook: the reader's document is not in the tree"):
        return

    def first_page_text():
        pages = [c for c in children(document) if c.getRole() == pyatspi.ROLE_PAGE]
        return pages and pages[0].name == "Page 1" and (text_of(pages[0]) or "")
    text = wait_until(first_page_text, timeout=30)
    check(text and "Orvalis" in text, "Handbook: page 1 reads %r" % (text,))
    indicator = session.find(lambda n: n.getRole() == pyatspi.ROLE_LABEL and
                             re.fullmatch(r"1 / \d+", n.name or ""))
    check(indicator is not None, "Handbook: no page indicator reading \"1 / N\"")
    entry = session.find_named(pyatspi.ROLE_PUSH_BUTTON, "The Orvalis Handbook")
    check(entry is not None and has_state(entry, pyatspi.STATE_SELECTED),
          "Handbook: its resources menu entry is not a selected button")
    # The manual's download hangs half-way (the demo host stalls it): its menu entry tells the
    # progress as a value, or the failure once the download gave up.
    state = session.find(lambda n: (n.getRole(), n.name) in {
        (pyatspi.ROLE_PROGRESS_BAR, "Downloading"), (pyatspi.ROLE_IMAGE, "Download failed")})
    if check(state is not None, "Handbook: the manual's download state is not told"):
        if state.getRole() == pyatspi.ROLE_PROGRESS_BAR:
            value = value_of(state)
            check(value is not None and 0 < value < 100,
                  "Handbook: the manual's download progress reads %r" % value)
    audit(session, "Handbook")

    session.input.key("n", ("Alt_L",))
    tabs = wait_until(lambda: [n for n in walk(session.window())
                               if n.getRole() == pyatspi.ROLE_PAGE_TAB], timeout=10)
    if check(tabs, "PDF Navigation: no page tabs"):
        names = [t.name for t in tabs]
        check(names == ["Search", "Table of Content", "Thumbnails"],
              "PDF Navigation: tabs are %r" % names)
        selected = [t.name for t in tabs if has_state(t, pyatspi.STATE_SELECTED)]
        check(len(selected) == 1, "PDF Navigation: selected tabs %r" % selected)
    # A search names the tab by its badge.
    session.input.key("f", ("Control_L",))
    time.sleep(0.3)
    session.input.type("scale")
    search_tab = session.find(lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB and
                              re.fullmatch(r"Search, [1-9]\d* results", n.name or ""), timeout=20)
    check(search_tab is not None, "PDF Navigation: the search tab does not tell the results")
    layouts = [n for n in walk(session.window()) if n.getRole() == pyatspi.ROLE_TOGGLE_BUTTON and
               n.name.endswith("Page Distribution")]
    check(len(layouts) == 3 and
          sum(has_state(n, pyatspi.STATE_CHECKED) for n in layouts) == 1,
          "PDF Navigation: the page layouts are not three toggles with one checked: %r" %
          [describe(n) for n in layouts])
    audit(session, "PDF Navigation")

    # The zoom popover opens from a zoom button with the right button.
    zoom_in = session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Zoom In")
    if check(zoom_in is not None, "PDF Navigation: no Zoom In button"):
        session.input.click(*centre_of(zoom_in), button=3)
        slider = session.find(role_is(pyatspi.ROLE_SLIDER), timeout=10)
        if check(slider is not None, "Zoom: the popover has no slider"):
            reading = Atspi.Value.get_text(slider)
            check(re.fullmatch(r"\d+%", reading or ""),
                  "Zoom: the slider's value reads %r, not a percentage" % reading)
        audit(session, "Zoom")
        session.input.key("Escape")
        time.sleep(0.5)
    session.input.key("Escape")
    time.sleep(0.5)

    session.input.key("l", ("Alt_L",))
    time.sleep(1)
    audit(session, "Magnifying Glass")
    session.input.key("Escape")
    time.sleep(0.5)

    # The manual, whose download hangs: its status page instead of the reader.
    session.input.key("u", ("Alt_L", "Shift_L"))
    time.sleep(2)
    audit(session, "User's Manual (downloading)")


def settings(session):
    session.input.key("comma", ("Control_L",))
    check(session.find_named(pyatspi.ROLE_SCROLL_PANE, "Settings") is not None,
          "Settings: the page did not open")
    for name in ("Dark Mode", "Page Number Overlay", "Show Open Logs Folder"):
        check(session.find_named(pyatspi.ROLE_TOGGLE_BUTTON, name, timeout=2) is not None,
              "Settings: no switch named %r" % name)
    for name in ("Default Selected Tab", "Default Selected Page Distribution"):
        check(session.find_named(pyatspi.ROLE_COMBO_BOX, name, timeout=2) is not None,
              "Settings: no drop-down named %r" % name)
    audit(session, "Settings")

    press(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Shortcuts…"))
    header = session.find(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                          has_state(n, pyatspi.STATE_EXPANDABLE), timeout=10)
    check(header is not None, "Keyboard Shortcuts: no expandable section headers")
    audit(session, "Keyboard Shortcuts")
    session.input.key("Escape")  # leaves the search field
    session.input.key("Escape")  # closes
    check(wait_until(lambda: session.find_named(pyatspi.ROLE_SCROLL_PANE, "Keyboard Shortcuts",
                                                timeout=0) is None, timeout=5),
          "Keyboard Shortcuts: Escape twice did not close it")

    # A changed setting makes Reset All Settings available; its question is a dialog too.
    dark = session.find_named(pyatspi.ROLE_TOGGLE_BUTTON, "Dark Mode")
    press(dark)
    check(wait_until(lambda: has_state(dark, pyatspi.STATE_CHECKED), timeout=5),
          "Settings: Dark Mode did not turn on when pressed")
    reset = session.find(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                         n.name == "Reset All Settings" and has_state(n, pyatspi.STATE_SENSITIVE))
    if check(reset is not None, "Settings: Reset All Settings stays unavailable"):
        press(reset)
        cancel = session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Cancel", timeout=10)
        audit(session, "Reset All Settings")
        if check(cancel is not None, "Reset All Settings: no Cancel in its question"):
            press(cancel)
            time.sleep(0.5)


def support_form(session):
    session.input.key("s", ("Alt_L", "Shift_L"))
    summary = session.find_named(pyatspi.ROLE_TEXT, "Support request summary")
    if not check(summary is not None, "Support: the form did not open"):
        return
    audit(session, "Support")
    check(wait_until(lambda: has_state(summary, pyatspi.STATE_FOCUSED), timeout=5),
          "Support: the summary does not take the focus")
    session.input.type("crash")
    session.input.key("Return")
    session.input.type("it broke")

    # Tab by Tab, what a screen reader announces: name, role and the states that matter.
    expected = [
        ("Prepare Message", pyatspi.ROLE_PUSH_BUTTON, set()),
        ("Bug Report", pyatspi.ROLE_TOGGLE_BUTTON, {pyatspi.STATE_CHECKED}),
        ("Feature Request", pyatspi.ROLE_TOGGLE_BUTTON, set()),
        ("Other", pyatspi.ROLE_TOGGLE_BUTTON, set()),
        ("Include Log Files", pyatspi.ROLE_TOGGLE_BUTTON, {pyatspi.STATE_CHECKED}),
    ]
    description = session.focused()
    check(description is not None and description.name == "Support request description" and
          text_of(description) == "it broke",
          "Support: Enter in the summary did not move on to the description: %s" %
          (describe(description) if description else None))
    for name, role, states in expected:
        session.input.key("Tab")
        focused = wait_until(lambda: (lambda f: f if f is not None and f.name == name else None)(
            session.focused()), timeout=5)
        if not check(focused is not None, "Support: Tab did not reach %r (focus on %s)" %
                     (name, describe(session.focused()) if session.focused() else None)):
            return
        check(focused.getRole() == role, "Support: %r has the role %s" %
              (name, focused.getRoleName()))
        for state in (pyatspi.STATE_CHECKED,):
            check(has_state(focused, state) == (state in states),
                  "Support: %r announced as %s" % (name, describe(focused)))

    press(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Prepare Message"))
    alert = session.find_named(pyatspi.ROLE_ALERT, "Attach log files?", timeout=10)
    check(alert is not None, "Support: the attach-logs question is not an alert")
    audit(session, "Attach log files?")
    press(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Include Logs"))
    fallback = session.find_named(pyatspi.ROLE_DIALOG, "Unable to open email composer",
                                  timeout=60)
    check(fallback is not None, "Support: the fallback panel is not a dialog")
    if fallback is not None:
        check(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Copy message body", fallback)
              is not None, "Support: the fallback's copy buttons have no names")
        audit(session, "Unable to open email composer")
        press(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Close", fallback))
        time.sleep(0.5)


def about(session):
    session.input.key("i", ("Alt_L",))
    check(session.find_named(pyatspi.ROLE_PUSH_BUTTON, "Libraries") is not None,
          "About: the dialog did not open")
    audit(session, "About")
    session.input.key("Escape")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    session = ProgramSession(args.build, args.source)
    try:
        session.start()
        for step in (home_page, main_menu, handbook, settings, support_form, about):
            try:
                step(session)
            except Exception as error:  # a step that broke off still lets the others run
                failures.append("%s: %s: %s" % (step.__name__, type(error).__name__, error))
    finally:
        if failures:
            print("What the program printed last:\n" + session.program_output())
        session.close()
    for failure in failures:
        print("FAIL", failure)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
