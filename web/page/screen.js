'use strict';

// The game's screen: standard output, standard error in its own colour, and
// the lines the player typed, echoed as a terminal echoes them. The text after
// the last line end (the prompt, a question) stays on the line of the input
// field, as a prompt stays beside the cursor. Above the game, the games played
// before it in this world since the page opened, as a terminal keeps them.
class Screen {
  #decoders = new Map();

  constructor(scroller, earlier, lines, tail) {
    this.scroller = scroller;
    this.earlier = earlier; // the games before
    this.lines = lines; // finished lines
    this.tail = tail; // the unfinished line before the input field
  }

  // Clears the game's text (`all`: and the games before it).
  clear({ all = false } = {}) {
    if (all) this.earlier.textContent = '';
    this.lines.textContent = '';
    this.tail.textContent = '';
    this.#decoders.clear();
  }

  // Moves the game's text up among the games before, ending on a line end
  // as a finished program leaves a terminal.
  keepAbove() {
    for (const part of [...this.lines.children, ...this.tail.children]) {
      append(this.earlier, part.className, part.textContent);
    }
    if (!this.earlier.textContent.endsWith('\n') && this.earlier.textContent !== '') append(this.earlier, 'out', '\n');
    this.clear();
  }

  // Everything the screen shows, as text.
  text() {
    return this.earlier.textContent + this.lines.textContent + this.tail.textContent;
  }

  // Bytes of one stream ('out' or 'err'), decoded as UTF-8 as a terminal
  // would; a character split between two writes is kept until it is whole.
  writeBytes(stream, bytes) {
    if (!this.#decoders.has(stream)) this.#decoders.set(stream, new TextDecoder());
    this.write(stream, this.#decoders.get(stream).decode(bytes, { stream: true }));
  }

  // Text in the style `kind`: 'out', 'err' or 'typed'. The caller scrolls,
  // once for all it writes: a replayed game writes a great deal at once.
  write(kind, text) {
    const end = text.lastIndexOf('\n');
    if (end < 0) {
      append(this.tail, kind, text);
    } else {
      for (const part of [...this.tail.children]) append(this.lines, part.className, part.textContent);
      this.tail.textContent = '';
      append(this.lines, kind, text.slice(0, end + 1));
      append(this.tail, kind, text.slice(end + 1));
    }
  }

  scrollToEnd() {
    this.scroller.scrollTop = this.scroller.scrollHeight;
  }
}

// Adds text to the last span of `parent` when it has the same style.
function append(parent, kind, text) {
  if (text === '') return;
  const last = parent.lastElementChild;
  if (last && last.className === kind) {
    last.firstChild.appendData(text);
    return;
  }
  const span = document.createElement('span');
  span.className = kind;
  span.textContent = text;
  parent.appendChild(span);
}
