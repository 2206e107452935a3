#!/usr/bin/env python3
"""The Windows game in a console window of its own, as far as Wine shows it.

Started from a terminal, Wine gives the game a console that no other Windows
process shares, as a double-click does on Windows: after its last words the
game asks for Enter before the window can close. Started from a Command Prompt
(wine cmd /c) it shares the console with cmd and ends at once; after a won
game, whose last question was already answered, it ends at once too. Piped
input never waits: the end-to-end cases, which pipe everything, show that.

Usage: windows_console_window.py DUSKMIRE_EXE
(with WINEPREFIX and the rest of Wine's environment set by the caller)
"""
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import termios
import time

PATIENCE = 60  # seconds; Wine takes a few to start the game
CLOSE_PROMPT = b"Press enter to close this window..."
# The line of a game refused while another plays on its journal, as drawn().
REFUSAL = b"duskmire:thegamekeptin'kept.journal'isstillopeninanotherwindow:playonthere"
COMMAND_PROMPT = b"||Enter command >>"


def drawn(screen):
    """The letters on a screen: Wine's console draws a line of standard error
    a character at a time, a blank as a move of the cursor."""
    return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\s", b"", screen)


class Game:
    """The game on a pseudo-terminal 80 columns wide, typed at like a player."""

    def __init__(self, command, folder):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execvp(command[0], command)
        self.screen = b""
        self.seen = 0
        self.status = None

    def _read(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.screen += data
        return bool(data)

    def wait_for(self, text):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            at = self.screen.find(text, self.seen)
            if at >= 0:
                self.seen = at + len(text)
                return
            if not self._read(0.2):
                break
        raise AssertionError(f"no {text!r} on the screen:\n{self.screen[self.seen:]!r}")

    def type(self, line):
        # Wine's console takes the terminal out of its line mode once it reads
        # keys; typed earlier, the line would be the terminal's to echo.
        deadline = time.monotonic() + PATIENCE
        while termios.tcgetattr(self.master)[3] & termios.ICANON:
            assert time.monotonic() < deadline, "the console never read the keyboard"
            self._read(0.1)
        os.write(self.master, line.encode() + b"\r")

    def ended(self, seconds):
        """The exit status if the game ends within `seconds`, else None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                while self._read(0.1):
                    pass
                return self.status
            self._read(0.2)
        return None

    def kill(self):
        """Kills the game outright (SIGKILL) and waits until Wine has let go of
        it: the terminal hangs up once its console has gone too."""
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        self.status = -9
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline and self._read(0.2):
            pass

    def close(self):
        if self.status is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.master)


def world(folder):
    """A hut with the tape in it: `get SecurityTape` wins."""
    files = {
        "rooms1.dat": "24 24\nReed Hut\n~A hut of woven reeds.\n~\n0 0 0 0\n0\n",
        "items1.dat": "24 24\n1\nSecurityTape t\n",
        "enemies3.dat": "",
        "switches3.dat": "",
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="ascii") as file:
            file.write(text)


def check(name, command, folder, dialogue, waits):
    """Plays `dialogue`, pairs of a question and the line typed at it."""
    game = Game(command, folder)
    try:
        for question, line in dialogue:
            game.wait_for(question)
            game.type(line)
        if waits:
            game.wait_for(CLOSE_PROMPT)
            assert game.ended(3) is None, "the window closed without waiting for Enter"
            game.type("")
        status = game.ended(PATIENCE)
        assert status is not None, "the game did not end"
        assert (CLOSE_PROMPT in game.screen) == waits, (
            f"{'no' if waits else 'a'} {CLOSE_PROMPT!r} in:\n{game.screen[-600:]!r}")
        print(f"windows/console_window/{name}: passed (exit status {status})")
    finally:
        game.close()


def check_one_game_a_journal(exe, folder):
    """A second game on the journal of an open one is refused, and a game
    killed outright leaves the journal free for the next."""
    kept = ["wine", exe, "--journal", "kept.journal"]
    first = Game(kept, folder)
    try:
        first.wait_for(COMMAND_PROMPT)
        first.type("look")
        first.wait_for(COMMAND_PROMPT)
        journal = os.path.join(folder, "kept.journal")
        with open(journal, "rb") as file:
            before = file.read()
        second = Game(kept, folder)
        try:
            second.wait_for(CLOSE_PROMPT)
            told = drawn(second.screen)
            assert REFUSAL in told and b"Welcome" not in told, f"not refused:\n{told!r}"
            second.type("")
            status = second.ended(PATIENCE)
            assert status == 2, f"the refused game ended with {status}"
        finally:
            second.close()
        with open(journal, "rb") as file:
            assert file.read() == before, "the journal changed"
        print("windows/console_window/second_game_refused: passed (exit status 2)")
        first.kill()
    finally:
        first.close()
    after = Game(["wine", exe, "--continue", "--journal", "kept.journal"], folder)
    try:
        after.wait_for(b"Welcome")
        after.wait_for(COMMAND_PROMPT)
        after.type("quit")
        after.wait_for(CLOSE_PROMPT)
        after.type("")
        status = after.ended(PATIENCE)
        assert status is not None, "the game did not end"
        print(f"windows/console_window/after_a_kill_the_next_plays_on: passed (exit status {status})")
    finally:
        after.close()


def main():
    exe = os.path.abspath(sys.argv[1])
    # The first program of a Wine server starts its services, which would
    # keep the terminal of a game open after the game: start them here.
    subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    windows_exe = "Z:" + exe.replace("/", "\\")
    with tempfile.TemporaryDirectory(prefix="duskmire-console-") as folder:
        world(folder)
        quit = [(COMMAND_PROMPT, "quit")]
        win = [(COMMAND_PROMPT, "get SecurityTape"), (b"Press enter to continue...", ""),
               (b"Press enter to exit...", "")]
        check("own_window_waits_after_the_farewell", ["wine", exe], folder, quit, True)
        check("command_prompt_ends_at_once", ["wine", "cmd", "/c", windows_exe], folder, quit,
              False)
        check("won_game_ends_at_once", ["wine", exe], folder, win, False)
        check_one_game_a_journal(exe, folder)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print(f"windows/console_window: FAILED: {failure}")
        sys.exit(1)
