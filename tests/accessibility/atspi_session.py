"""The program under a screen reader's eyes: an X server of its own, the demo document host on
loopback, the program with empty folders, and its accessibility tree read through AT-SPI.

Run inside `dbus-run-session` so that the accessibility bus is private to the test.
"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile
import time

import pyatspi

# Controls a person operates: each needs a name and a role that says what it is.
INTERACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LINK, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_TREE_ITEM,
}
# Roles that say nothing of what a focusable control does.
GENERIC_ROLES = {
    pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_DRAWING_AREA,
    pyatspi.ROLE_INVALID, pyatspi.ROLE_REDUNDANT_OBJECT, pyatspi.ROLE_LAYERED_PANE,
}


def wait_until(condition, timeout=20.0, step=0.1):
    """The first true value of `condition()` within `timeout` seconds, else None."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


def states_of(node):
    try:
        return node.getState()
    except Exception:
        return None


def is_showing(node):
    states = states_of(node)
    return states is not None and states.contains(pyatspi.STATE_SHOWING) and \
        states.contains(pyatspi.STATE_VISIBLE)


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    result = []
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            child = None
        if child is not None:
            result.append(child)
    return result


def walk(node, only_showing=True):
    """Every node under `node` (itself included), depth first, skipping hidden branches."""
    stack = [node]
    while stack:
        current = stack.pop()
        if only_showing and current is not node and not is_showing(current):
            continue
        yield current
        stack.extend(reversed(children(current)))


def describe(node):
    try:
        role = node.getRoleName()
        name = node.name
    except Exception:
        return "<gone>"
    states = states_of(node)
    flags = []
    if states is not None:
        for state, word in ((pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_CHECKED, "checked"),
                            (pyatspi.STATE_SELECTED, "selected"), (pyatspi.STATE_EXPANDED, "expanded"),
                            (pyatspi.STATE_SENSITIVE, "sensitive"),
                            (pyatspi.STATE_FOCUSABLE, "focusable")):
            if states.contains(state):
                flags.append(word)
    return "%s %r [%s]" % (role, name, " ".join(flags))


def path_of(node):
    parts = []
    current = node
    while current is not None and len(parts) < 12:
        try:
            parts.append("%s %r" % (current.getRoleName(), current.name))
            current = current.parent
        except Exception:
            break
    return " < ".join(parts)


def control_defects(root, counted=None):
    """Sentences for every showing interactive control under `root` without a name or a role;
    `counted` (a list) receives every control looked at."""
    defects = []
    for node in walk(root):
        states = states_of(node)
        try:
            role = node.getRole()
            name = (node.name or "").strip()
        except Exception:
            continue
        focusable = states is not None and states.contains(pyatspi.STATE_FOCUSABLE)
        if role not in INTERACTIVE_ROLES and not focusable:
            continue
        if counted is not None:
            counted.append(node)
        if not name:
            defects.append("no name: " + path_of(node))
        if role in GENERIC_ROLES:
            defects.append("no role: " + path_of(node))
    return defects


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return None


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def centre_of(node):
    """The node's centre in screen coordinates."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def press(node):
    """The node's first action, as a screen reader's "activate" does."""
    action = node.queryAction()
    assert action.nActions > 0, "no action on " + describe(node)
    action.doAction(0)


class XInput:
    """Real key presses and clicks through the X server (XTest), as a person's hands make them."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display_name.encode())
        assert self.display, "cannot open the X display " + display_name

    def _code(self, name):
        keysym = self.x11.XStringToKeysym(name.encode())
        assert keysym, "no key symbol " + name
        return self.x11.XKeysymToKeycode(self.display, keysym)

    def key(self, name, modifiers=()):
        """Presses and releases key `name` (an X key symbol name) while holding `modifiers`."""
        codes = [self._code(m) for m in modifiers]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        code = self._code(name)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.05)

    def type(self, text):
        """Types lower-case letters, digits and spaces."""
        for character in text:
            self.key("space" if character == " " else character)

    def click(self, x, y, button=1):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.05)


class ProgramSession:
    """Starts Xvfb, the demo host and the program; stops them all on close."""

    def __init__(self, build_dir, source_dir):
        self.build_dir = build_dir
        self.source_dir = source_dir
        self.home = tempfile.mkdtemp(prefix="velvarine-a11y-")
        self.processes = []
        self.app = None

    def start(self):
        display_read, display_write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(display_write), "-screen", "0", "1280x900x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(display_write,), stderr=subprocess.DEVNULL)
        os.close(display_write)
        self.processes.append(xvfb)
        with os.fdopen(display_read) as reader:
            self.display = ":" + reader.readline().strip()

        host = subprocess.Popen(
            ["python3", os.path.join(self.source_dir, "tools/demo_host/demo_host.py"),
             "--samples", os.path.join(self.build_dir, "samples"),
             # The manual's download hangs half-way, so that the menu shows its progress.
             "--fault", "stall=user-manual"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(host)
        address = host.stdout.readline().strip()
        assert address.startswith("http://"), "the demo host did not start"

        data = os.path.join(self.home, "data")
        tmp = os.path.join(self.home, "tmp")
        for folder in (os.path.join(self.home, "config"), data, tmp):
            os.makedirs(folder)
        # No desktop handlers: no mail program opens, so the support form ends with its fallback.
        for shared in ("icons", "mime"):
            os.symlink(os.path.join("/usr/share", shared), os.path.join(data, shared))
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display, "WAYLAND_DISPLAY": "", "GDK_BACKEND": "x11",
            "GTK_MODULES": "gail:atk-bridge",
            "VELVARINE_DOWNLOAD_HOST": address,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"), "XDG_DATA_HOME": data,
            "XDG_DATA_DIRS": data + ":/usr/share", "TMPDIR": tmp,
        })
        env.pop("NO_AT_BRIDGE", None)
        self.log_path = os.path.join(self.home, "program.log")
        self.log = open(self.log_path, "w")
        program = subprocess.Popen([os.path.join(self.build_dir, "velvarine")], env=env,
                                   stdout=self.log, stderr=subprocess.STDOUT)
        self.processes.append(program)
        self.program = program
        self.input = XInput(self.display)
        self.app = wait_until(self._find_app, timeout=60)
        assert self.app is not None, "the program never appeared on the accessibility bus"
        return self

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.program.pid:
                    return app
            except Exception:
                continue
        return None

    def window(self):
        """The program's showing top-level window."""
        for frame in children(self.app):
            if is_showing(frame):
                return frame
        return None

    def find(self, predicate, root=None, timeout=20.0):
        """The first showing node under `root` (the window) for which `predicate` holds."""
        def search():
            top = root if root is not None else self.window()
            if top is None:
                return None
            for node in walk(top):
                try:
                    if predicate(node):
                        return node
                except Exception:
                    continue
            return None
        return wait_until(search, timeout=timeout, step=0.2)

    def find_named(self, role, name, root=None, timeout=20.0):
        return self.find(lambda n: n.getRole() == role and n.name == name, root, timeout)

    def focused(self):
        top = self.window()
        if top is None:
            return None
        for node in walk(top):
            states = states_of(node)
            if states is not None and states.contains(pyatspi.STATE_FOCUSED):
                return node
        return None

    def program_output(self, lines=40):
        """The end of what the program printed, and how it ended if it did."""
        with open(self.log_path, errors="replace") as log:
            tail = log.read().splitlines()[-lines:]
        code = self.program.poll()
        ending = [] if code is None else ["(the program ended with %d)" % code]
        return "\n".join(tail + ending)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.home, ignore_errors=True)
