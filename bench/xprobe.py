"""Looks at an X display from outside a program: its top-level windows, whether they are
viewable, what they show, and how often they were mapped. Talks to libX11 directly
(ctypes), so that polling every few milliseconds costs no process start-ups."""

import ctypes

_X = ctypes.cdll.LoadLibrary("libX11.so.6")

Window = ctypes.c_ulong
_Display = ctypes.c_void_p

IS_VIEWABLE = 2
Z_PIXMAP = 2
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", Window), ("window", Window)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", _MapEvent), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window may vanish between two calls; X errors are expected and ignored, never fatal.
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)

_X.XOpenDisplay.restype = _Display
_X.XOpenDisplay.argtypes = [ctypes.c_char_p]
_X.XDefaultRootWindow.restype = Window
_X.XDefaultRootWindow.argtypes = [_Display]
_X.XQueryTree.argtypes = [_Display, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                          ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
_X.XFetchName.argtypes = [_Display, Window, ctypes.POINTER(ctypes.c_char_p)]
_X.XGetWindowAttributes.argtypes = [_Display, Window, ctypes.POINTER(_WindowAttributes)]
_X.XGetImage.restype = ctypes.POINTER(_Image)
_X.XGetImage.argtypes = [_Display, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                         ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_X.XFree.argtypes = [ctypes.c_void_p]
_X.XSelectInput.argtypes = [_Display, Window, ctypes.c_long]
_X.XPending.argtypes = [_Display]
_X.XNextEvent.argtypes = [_Display, ctypes.POINTER(_Event)]
_X.XSync.argtypes = [_Display, ctypes.c_int]
_X.XCloseDisplay.argtypes = [_Display]
_X.XSetErrorHandler(_ignore_errors)


class Display:
    def __init__(self, name):
        self._d = _X.XOpenDisplay(name.encode())
        if not self._d:
            raise OSError(f"cannot open display {name}")
        self._root = _X.XDefaultRootWindow(self._d)
        self._maps = {}

    def close(self):
        _X.XCloseDisplay(self._d)

    def top_levels(self):
        root, parent = Window(), Window()
        children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
        if not _X.XQueryTree(self._d, self._root, ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            _X.XFree(children)
        return found

    def name(self, window):
        text = ctypes.c_char_p()
        if not _X.XFetchName(self._d, window, ctypes.byref(text)) or not text.value:
            return None
        name = text.value.decode("utf-8", errors="replace")
        _X.XFree(text)
        return name

    def viewable_size(self, window):
        """(width, height) when the window is mapped and viewable, else None."""
        attrs = _WindowAttributes()
        if not _X.XGetWindowAttributes(self._d, window, ctypes.byref(attrs)):
            return None
        if attrs.map_state != IS_VIEWABLE:
            return None
        return attrs.width, attrs.height

    def find_viewable(self, caption, ignore=()):
        """The first viewable top-level window named `caption` that is more than a dot (Qt
        gives its 1x1 client-leader window the application name too), with its size."""
        for window in self.top_levels():
            if window in ignore or self.name(window) != caption:
                continue
            size = self.viewable_size(window)
            if size and size[0] > 1 and size[1] > 1:
                return window, size
        return None

    def grab(self, window, rect):
        """The pixels of `rect` (x, y, w, h) of the window as rows of 32-bit pixels, or None."""
        x, y, w, h = rect
        image = _X.XGetImage(self._d, window, x, y, w, h, 0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        try:
            img = image.contents
            if img.bits_per_pixel != 32:
                raise OSError("only 32-bit visuals are handled")
            data = ctypes.string_at(img.data, img.bytes_per_line * h)
            return [data[r * img.bytes_per_line:r * img.bytes_per_line + 4 * w] for r in range(h)]
        finally:
            _X.XFree(image.contents.data)
            _X.XFree(image)

    def blank_colour(self, window, rect):
        """The colour filling `rect` as "rrggbb" when it holds one colour only (nothing drawn
        there yet, or a blank pane), else None."""
        rows = self.grab(window, rect)
        if not rows:
            return "unreadable"
        first = rows[0][:4]
        line = first * (len(rows[0]) // 4)
        if any(row != line for row in rows):
            return None
        return f"{first[2]:02x}{first[1]:02x}{first[0]:02x}"

    def shows_something(self, window, rect):
        """Whether something was drawn in `rect`: it holds more than one colour."""
        return self.blank_colour(window, rect) is None

    # ---- map events ----------------------------------------------------------------

    def watch_maps(self):
        """From now on, count how often each top-level window is mapped."""
        _X.XSelectInput(self._d, self._root, SUBSTRUCTURE_NOTIFY_MASK)
        _X.XSync(self._d, 0)

    def forget_maps(self):
        """Starts counting afresh: window ids are reused from one program to the next."""
        self.map_count(None)
        self._maps.clear()

    def map_count(self, window):
        event = _Event()
        while _X.XPending(self._d):
            _X.XNextEvent(self._d, ctypes.byref(event))
            if event.type == MAP_NOTIFY:
                self._maps[event.map.window] = self._maps.get(event.map.window, 0) + 1
        return self._maps.get(window, 0)
