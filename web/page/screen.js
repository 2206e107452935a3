'use strict';

// The game's screen: standard output, standard error in its own colour, and
// the lines the player typed, echoed as a terminal echoes them. The text after
// the last line end (the prompt, a question) stays on the line of the input
// field, as a prompt stays beside the cursor.
class Screen {
  #decoders = new Map();

  constructor(scroller, lines, tail) {
    this.scroller = scroller;
    this.lines = lines; // finished lines
    this.tail = tail; // the unfinished line before the input field
  }

  clear() {
    this.lines.textContent = '';
    this.tail.textContent = '';
    this.#decoders.clear();
  }

  // Bytes of one stream ('out' or 'err'), decoded as UTF-8 as a terminal
  // would; a character split between two writes is kept until it is whole.
  writeBytes(stream, bytes) {
    if (!this.#decoders.has(stream)) this.#decoders.set(stream, new TextDecoder());
    this.write(stream, this.#decoders.get(stream).decode(bytes, { stream: true }));
  }

  // Text in the style `kind`: 'out', 'err', 'typed' or 'note'.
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
    this.scrollToEnd();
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
