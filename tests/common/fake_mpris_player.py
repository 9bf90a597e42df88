#!/usr/bin/env python3
"""A small MPRIS player on the session bus that misbehaves on request.

    fake_mpris_player.py NAME [options]

It owns org.mpris.MediaPlayer2.NAME and answers like a playing player with
one track. Its Properties.GetAll leaves "Metadata" out, so a client that wants
the metadata has to ask for it with Properties.Get. Options:

  --title T, --artist A, --art-url U   the track's metadata
  --fail-read N     the N-th Get of "Metadata" (1-based) answers with an error
  --quit-on-read N  the N-th Get of "Metadata" ends the player without answer
  --hold            keep every call unanswered until told "release"
  --hold-methods    keep PlayPause/Next/Previous unanswered until "release"
  --hold-getall     keep Properties.GetAll unanswered until "release"
  --refuse-methods  answer PlayPause/Next/Previous with an error

Standard input, one command per line: "release" answers what is held (and
stops holding), "hold" holds every call from now on, "title T" changes the
title and announces it, "storm N L" announces N new titles of L characters
each, 50 a second, numbered from 1 ("00001 xxx..."), then says "STORMED N",
"quit" ends the player. Standard output: "READY"
once the name is owned, then "CALL <interface>.<member> [<property>]" for
every call received and "HELD <n>" whenever a call is kept unanswered.
"""
import argparse
import sys

from gi.repository import Gio, GLib

ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPS = "org.freedesktop.DBus.Properties"
XML = f"""
<node>
  <interface name="{ROOT}">
    <method name="Raise"/><method name="Quit"/>
    <property name="Identity" type="s" access="read"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="{PLAYER}">
    <method name="PlayPause"/><method name="Play"/><method name="Pause"/>
    <method name="Stop"/><method name="Next"/><method name="Previous"/>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Metadata" type="a{{sv}}" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
  </interface>
</node>"""


class FakePlayer:
    def __init__(self, args):
        self.args = args
        self.title = args.title
        self.status = "Playing"
        self.reads = 0
        self.hold_all = args.hold
        self.held = []  # (invocation, interface, member, parameters)
        self.loop = GLib.MainLoop()
        self.bus = None

    def say(self, text):
        print(text, flush=True)

    def metadata(self):
        meta = {"mpris:trackid": GLib.Variant("o", "/org/mpris/MediaPlayer2/Track/1"),
                "xesam:title": GLib.Variant("s", self.title),
                "xesam:artist": GLib.Variant("as", [self.args.artist])}
        if self.args.art_url:
            meta["mpris:artUrl"] = GLib.Variant("s", self.args.art_url)
        return GLib.Variant("a{sv}", meta)

    def properties(self, interface):
        if interface == ROOT:
            return {"Identity": GLib.Variant("s", self.args.name),
                    "CanQuit": GLib.Variant("b", False), "CanRaise": GLib.Variant("b", False),
                    "HasTrackList": GLib.Variant("b", False),
                    "DesktopEntry": GLib.Variant("s", self.args.name),
                    "SupportedUriSchemes": GLib.Variant("as", []),
                    "SupportedMimeTypes": GLib.Variant("as", [])}
        return {"PlaybackStatus": GLib.Variant("s", self.status),
                "CanPlay": GLib.Variant("b", True), "CanPause": GLib.Variant("b", True),
                "CanGoNext": GLib.Variant("b", True), "CanGoPrevious": GLib.Variant("b", True),
                "CanControl": GLib.Variant("b", True), "CanSeek": GLib.Variant("b", False)}

    def answer(self, invocation, reply):
        if isinstance(reply, Exception):
            invocation.return_dbus_error("org.mpris.MediaPlayer2.Error", str(reply))
        else:
            invocation.return_value(reply)

    def on_call(self, _conn, _sender, _path, interface, member, params, invocation):
        detail = ""
        if interface == PROPS and member in ("Get", "GetAll"):
            detail = " " + params.unpack()[-1]
        self.say(f"CALL {interface}.{member}{detail}")
        is_method = interface == PLAYER and member in ("PlayPause", "Next", "Previous")
        is_getall = interface == PROPS and member == "GetAll"
        if (self.hold_all or (is_method and self.args.hold_methods)
                or (is_getall and self.args.hold_getall)):
            # Answered (and acted on) only when released.
            self.held.append((invocation, interface, member, params))
            self.say(f"HELD {len(self.held)}")
            return
        self.respond(invocation, interface, member, params)

    def respond(self, invocation, interface, member, params):
        reply = self.reply_for(interface, member, params)
        if reply is SystemExit:
            sys.stdout.flush()
            sys.exit(0)
        self.answer(invocation, reply)

    def reply_for(self, interface, member, params):
        if interface == PROPS and member == "Get":
            iface, name = params.unpack()
            if (iface, name) == (PLAYER, "Metadata"):
                self.reads += 1
                if self.reads == self.args.quit_on_read:
                    return SystemExit
                if self.reads == self.args.fail_read:
                    return RuntimeError(f"read {self.reads} refused")
                return GLib.Variant("(v)", (self.metadata(),))
            props = self.properties(iface)
            if name not in props:
                return RuntimeError(f"no property {name}")
            return GLib.Variant("(v)", (props[name],))
        if interface == PROPS and member == "GetAll":
            # Metadata left out on purpose: clients must Get it.
            return GLib.Variant("(a{sv})", (self.properties(params.unpack()[0]),))
        if interface == PLAYER and member in ("PlayPause", "Next", "Previous", "Play", "Pause"):
            if self.args.refuse_methods:
                return RuntimeError(f"{member} refused")
            if member == "PlayPause":
                self.set_status("Paused" if self.status == "Playing" else "Playing")
            return None
        return None

    def set_status(self, status):
        self.status = status
        self.changed(PLAYER, {"PlaybackStatus": GLib.Variant("s", status)})

    def changed(self, interface, values):
        self.bus.emit_signal(None, "/org/mpris/MediaPlayer2", PROPS, "PropertiesChanged",
                             GLib.Variant("(sa{sv}as)", (interface, values, [])))

    def on_stdin(self, channel, _condition):
        line = channel.readline()
        if not line:
            self.loop.quit()
            return False
        command, _, rest = line.strip().partition(" ")
        if command == "release":
            self.hold_all = False
            self.args.hold_methods = False
            self.args.hold_getall = False
            held, self.held = self.held, []
            for call in held:
                self.respond(*call)
            self.say(f"RELEASED {len(held)}")
        elif command == "hold":
            self.hold_all = True
            self.say("HOLDING")
        elif command == "title":
            self.title = rest
            self.changed(PLAYER, {"Metadata": self.metadata()})
            self.say("TITLE " + rest)
        elif command == "storm":
            count, length = (int(x) for x in rest.split())
            self.storm(count, length)
        elif command == "quit":
            self.loop.quit()
            return False
        return True

    def storm(self, count, length):
        sent = [0]

        def tick():
            sent[0] += 1
            self.title = f"{sent[0]:05d} ".ljust(length, "x")
            self.changed(PLAYER, {"Metadata": self.metadata()})
            if sent[0] < count:
                return True
            self.say(f"STORMED {count}")
            return False

        GLib.timeout_add(20, tick)

    def run(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        node = Gio.DBusNodeInfo.new_for_xml(XML)
        for interface in node.interfaces:
            self.bus.register_object("/org/mpris/MediaPlayer2", interface, self.on_call, None, None)
        # Without get/set functions GDBus hands Properties calls to on_call
        # as well, so Get can be held or refused like any method.
        reply = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "RequestName",
                                   GLib.Variant("(su)", (f"{ROOT}.{self.args.name}", 4)),
                                   GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)
        if reply.unpack()[0] != 1:
            self.say("NAME_TAKEN")
            return 1
        channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
        GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                          self.on_stdin)
        self.say("READY")
        self.loop.run()
        return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name")
    parser.add_argument("--title", default="Fake Title")
    parser.add_argument("--artist", default="Fake Artist")
    parser.add_argument("--art-url", default="")
    parser.add_argument("--fail-read", type=int, default=0)
    parser.add_argument("--quit-on-read", type=int, default=0)
    parser.add_argument("--hold", action="store_true")
    parser.add_argument("--hold-methods", action="store_true")
    parser.add_argument("--hold-getall", action="store_true")
    parser.add_argument("--refuse-methods", action="store_true")
    return FakePlayer(parser.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
