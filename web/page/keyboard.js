'use strict';

// What the player types, on its way to the game. A terminal hands a program
// nothing until Enter, and then the whole line with its line end; Ctrl-D hands
// over a line without its line end, or on an empty line ends the input. The
// game gets exactly those bytes, so it reads the page as it reads a terminal.
class Keyboard {
  #chunks = [];
  #ended = false;
  #wake = null;

  // Called when the game asks for input and none is waiting.
  onWait = null;

  type(bytes) {
    if (this.#ended || bytes.length === 0) return;
    this.#chunks.push(bytes);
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
    return this.#chunks.length > 0 || this.#ended;
  }

  // Up to `max` bytes, once there are some; none at the end of input.
  async read(max) {
    if (!this.ready()) {
      if (this.onWait) this.onWait();
      await new Promise((resolve) => {
        this.#wake = resolve;
      });
    }
    if (this.#chunks.length === 0) return new Uint8Array(0);
    const first = this.#chunks[0];
    if (first.length <= max) {
      this.#chunks.shift();
      return first;
    }
    this.#chunks[0] = first.subarray(max);
    return first.subarray(0, max);
  }

  #wakeGame() {
    const wake = this.#wake;
    this.#wake = null;
    if (wake) wake();
  }
}

// The line being typed, in a text field: the browser's own editing keys, the
// up and down arrows for the lines typed before (blank lines and repeats of
// the line before are not kept), a tab typed as a tab, and Enter or Ctrl-D
// handing the line to the keyboard.
class LineEditor {
  #history = [];
  #place = 0; // index into #history; its length is the line being written
  #draft = '';
  #encoder = new TextEncoder();

  constructor(field, form, echo) {
    this.field = field;
    this.echo = echo; // shows a typed line on the screen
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

  #key(event) {
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      this.#recall(event.key === 'ArrowUp' ? -1 : 1);
    } else if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      this.field.setRangeText('\t', this.field.selectionStart, this.field.selectionEnd, 'end');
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
    this.echo(text);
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
