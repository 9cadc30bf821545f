#!/usr/bin/env python3
"""A mouse for the Wayland tests: a virtual pointer on the compositor's seat
(the wlroots virtual-pointer protocol, which sway offers), driven by lines on
standard input, one command a line:

  move X Y WIDTH HEIGHT   the pointer to X, Y of a layout WIDTH x HEIGHT
                          large (the desktop's units, as swaymsg reports them)
  press | release         the left button
  wait MS                 a pause

Each command is answered with a line "done" once the compositor has it.

The pointer is made once and kept until the input ends, so that the
compositor sees one device throughout: a new one for each command would come
and go under a held button. Speaks the wire protocol itself, so it needs
nothing but the compositor's socket. Exits 77 where the compositor offers no
virtual pointer, 1 on a protocol error.
"""
import os
import socket
import struct
import sys
import time

BUTTON_LEFT = 0x110  # linux/input-event-codes.h
MANAGER = "zwlr_virtual_pointer_manager_v1"

DISPLAY = 1  # the one object there from the start
# Requests by opcode.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
MANAGER_CREATE_POINTER = 0
POINTER_MOTION_ABSOLUTE, POINTER_BUTTON, POINTER_FRAME, POINTER_DESTROY = 1, 2, 4, 8


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.pending = b""
        self.last_id = DISPLAY
        self.globals = {}
        self.registry = None

    def new_id(self):
        """The next object id: the compositor takes a client's ids only in order."""
        self.last_id += 1
        return self.last_id

    def send(self, obj, opcode, *args):
        """A request; each argument a 32-bit word, or a string."""
        body = b""
        for a in args:
            if isinstance(a, str):
                data = a.encode() + b"\0"
                body += struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)
            else:
                body += struct.pack("=I", a)
        self.sock.sendall(struct.pack("=II", obj, (8 + len(body)) << 16 | opcode) + body)

    def events(self):
        """Reads what has come, as (object, opcode, body)."""
        while True:
            while len(self.pending) < 8:
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise ConnectionError("the compositor closed the connection")
                self.pending += chunk
            obj, header = struct.unpack("=II", self.pending[:8])
            size = header >> 16
            while len(self.pending) < size:
                self.pending += self.sock.recv(65536)
            body, self.pending = self.pending[8:size], self.pending[size:]
            yield obj, header & 0xFFFF, body

    def round_trip(self):
        """Waits until the compositor has handled every request so far."""
        callback = self.new_id()
        self.send(DISPLAY, DISPLAY_SYNC, callback)
        for obj, opcode, body in self.events():
            if obj == DISPLAY and opcode == 0:  # wl_display.error
                _, code, length = struct.unpack("=III", body[:12])
                raise RuntimeError("protocol error %d: %s" % (code, body[12:12 + length - 1].decode()))
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack("=II", body[:8])
                self.globals[body[8:8 + length - 1].decode()] = name
            if obj == callback:
                return


def main():
    wl = Connection()
    wl.registry = wl.new_id()
    wl.send(DISPLAY, DISPLAY_GET_REGISTRY, wl.registry)
    wl.round_trip()
    if MANAGER not in wl.globals:
        print("SKIP: the compositor offers no virtual pointer", file=sys.stderr)
        return 77
    manager = wl.new_id()
    wl.send(wl.registry, REGISTRY_BIND, wl.globals[MANAGER], MANAGER, 1, manager)
    pointer = wl.new_id()
    wl.send(manager, MANAGER_CREATE_POINTER, 0, pointer)  # 0: the default seat
    wl.round_trip()

    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "move":
            x, y, width, height = (int(w) for w in words[1:5])
            wl.send(pointer, POINTER_MOTION_ABSOLUTE, now(), x, y, width, height)
        elif words[0] in ("press", "release"):
            wl.send(pointer, POINTER_BUTTON, now(), BUTTON_LEFT, 1 if words[0] == "press" else 0)
        elif words[0] == "wait":
            time.sleep(int(words[1]) / 1000)
        else:
            print("unknown command: " + line.strip(), file=sys.stderr)
            return 2
        if words[0] != "wait":
            wl.send(pointer, POINTER_FRAME)
            wl.round_trip()
        print("done", flush=True)  # the compositor has it
    wl.send(pointer, POINTER_DESTROY)
    wl.round_trip()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, RuntimeError, ConnectionError) as e:
        print("wl_pointer: %s" % e, file=sys.stderr)
        sys.exit(1)
