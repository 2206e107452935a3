'use strict';

// What the player types, on its way to the game. A terminal hands a program
// nothing until Enter, and then the whole line with its line end; Ctrl-D hands
// over a line without its line end, or on an empty line ends the input. The
// game gets exactly those bytes, so it reads the page as it reads a terminal.
// A typed line shows on the screen when the game starts reading it, so that a
// game replayed from its kept input shows the screen the player saw.
class Keyboard {
  #bytes = []; // typed and not read yet, from #next on
  #next = 0;
  #ended = false;
  #waiting = null;
  #echoed = 0; // #bytes up to here are on the screen

  // Called when the game asks for input and none is waiting.
  onWait = null;
  // Called with each byte as the game reads it, and null for the end of
  // input.
  onRead = null;
  // Called with typed bytes when the game starts reading them, to show them:
  // the rest of the line, or what there is of it.
  onEcho = null;

  type(bytes) {
    if (this.#ended || bytes.length === 0) return;
    for (const byte of bytes) this.#bytes.push(byte);
    this.#wakeGame();
  }

  end() {
    this.#ended = true;
    this.#wakeGame();
  }

  get ended() {
    return this.#ended;
  }

  // True when a read would not wait: bytes or the end of input are there.
  ready() {
    return this.#next < this.#bytes.length || this.#ended;
  }

  // Hands `give` one byte, or none at the end of input: at once when there
  // is input, else once there is. One byte at a time, so that the page sees
  // the game's output up to each byte it reads and can tell its turns apart.
  read(give) {
    if (this.ready()) {
      give(this.#take());
      return;
    }
    this.#waiting = give;
    if (this.onWait) this.onWait();
  }

  #take() {
    if (this.#next === this.#bytes.length) {
      if (this.onRead) this.onRead(null);
      return new Uint8Array(0);
    }
    if (this.#next >= this.#echoed) {
      let end = this.#bytes.indexOf(0x0a, this.#next) + 1;
      if (end === 0) end = this.#bytes.length;
      this.#echoed = end;
      if (this.onEcho) this.onEcho(Uint8Array.from(this.#bytes.slice(this.#next, end)));
    }
    const byte = this.#bytes[this.#next];
    this.#next += 1;
    if (this.#next > 4096 && this.#next * 2 > this.#bytes.length) {
      this.#bytes.splice(0, this.#next);
      this.#echoed -= this.#next;
      this.#next = 0;
    }
    if (this.onRead) this.onRead(byte);
    return Uint8Array.of(byte);
  }

  // The game resumes after the caller's event, never inside it.
  #wakeGame() {
    const give = this.#waiting;
    if (!give || !this.ready()) return;
    this.#waiting = null;
    queueMicrotask(() => give(this.#take()));
  }
}

// The line being typed, in a text field: the browser's own editing keys, the
// up and down arrows for the lines typed before (blank lines and repeats of
// the line before are not kept), and Enter or Ctrl-D handing the line to the
// keyboard. Tab and Shift+Tab move on to the buttons, as anywhere on a page (a
// tab can still be pasted).
class LineEditor {
  #history = [];
  #place = 0; // index into #history; its length is the line being written
  #draft = '';
  #encoder = new TextEncoder();

  constructor(field, form) {
    this.field = field;
    this.keyboard = null;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#hand(this.field.value + '\n');
    });
    field.addEventListener('keydown', (event) => this.#key(event));
  }

  // The keyboard of a new game; the history stays, as it does for the shell.
  attach(keyboard) {
    this.keyboard = keyboard;
    this.field.value = '';
    this.#place = this.#history.length;
  }

  // The history made afresh of `lines`, as if typed one after the other: a
  // game brought back from the storage or a file brings back its lines.
  restore(lines) {
    this.#history = [];
    for (const line of lines) this.#remember(line);
  }

  #key(event) {
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      this.#recall(event.key === 'ArrowUp' ? -1 : 1);
    } else if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'd') {
      event.preventDefault();
      if (this.field.value === '') {
        if (this.keyboard) this.keyboard.end();
      } else {
        this.#hand(this.field.value);
      }
    }
  }

  #hand(text) {
    if (!this.keyboard || this.keyboard.ended) return;
    const line = text.endsWith('\n') ? text.slice(0, -1) : text;
    this.#remember(line);
    this.field.value = '';
    this.keyboard.type(this.#encoder.encode(text));
  }

  #remember(line) {
    this.#draft = '';
    if (line.trim() !== '' && line !== this.#history[this.#history.length - 1]) {
      this.#history.push(line);
    }
    this.#place = this.#history.length;
  }

  #recall(step) {
    const place = this.#place + step;
    if (place < 0 || place > this.#history.length) return;
    if (this.#place === this.#history.length) this.#draft = this.field.value;
    this.#place = place;
    this.field.value = place === this.#history.length ? this.#draft : this.#history[place];
    const end = this.field.value.length;
    this.field.setSelectionRange(end, end);
  }
}
