'use strict';

// The game's screen: standard output, standard error in its own colour, and
// the lines the player typed, echoed as a terminal echoes them. The text after
// the last line end (the prompt, a question) stays on the line of the input
// field, as a prompt stays beside the cursor. Above the game, the games played
// before it in this world since the page opened, as a terminal keeps them.
//
// Each piece of text comes as new nodes, which a screen reader announces as
// they arrive. The text of the nodes is exactly what the game wrote; only its
// look changes with the screen's width: on a screen narrower than a
// paragraph, the paragraph's line ends become blanks (CSS) and its lines flow
// together, and the map is drawn smaller to fit, never wrapped.
class Screen {
  #decoders = new Map();
  #columns = Infinity; // how many characters fit on one row of the screen
  #turnAfter = null; // the node before the latest turn's text; null: from the top

  constructor(scroller, earlier, lines, tail) {
    this.scroller = scroller;
    this.earlier = earlier; // the games before
    this.lines = lines; // finished lines
    this.tail = tail; // the unfinished line before the input field
    this.probe = document.createElement('span');
    this.probe.className = 'probe';
    this.probe.setAttribute('aria-hidden', 'true');
    this.probe.textContent = 'M'.repeat(10);
    scroller.append(this.probe);
    new ResizeObserver(() => this.fit()).observe(lines);
  }

  // Clears the game's text (`all`: and the games before it).
  clear({ all = false } = {}) {
    if (all) this.earlier.textContent = '';
    this.lines.textContent = '';
    this.tail.textContent = '';
    this.#decoders.clear();
    this.#turnAfter = null;
  }

  // Moves the game's text up among the games before, ending on a line end
  // as a finished program leaves a terminal.
  keepAbove() {
    this.earlier.append(...this.lines.childNodes, ...this.tail.childNodes);
    if (!this.earlier.textContent.endsWith('\n') && this.earlier.textContent !== '') {
      this.earlier.append(span('out', '\n'));
    }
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
  // One piece of text is laid out on its own: the game writes a turn's text
  // in one piece, so its paragraphs are never joined with the typed lines.
  write(kind, text) {
    if (text === '') return;
    // What the player typed starts a turn, on the line of its prompt.
    if (kind === 'typed') this.#turnAfter = this.lines.lastChild;
    let rest = text;
    if (this.tail.firstChild) {
      const end = rest.indexOf('\n') + 1;
      this.tail.append(span(kind, end === 0 ? rest : rest.slice(0, end)));
      if (end === 0) return this.#showTail();
      this.lines.append(...this.tail.childNodes);
      rest = rest.slice(end);
    }
    const end = rest.lastIndexOf('\n') + 1;
    if (end > 0) this.lines.append(this.#layout(kind, rest.slice(0, end)));
    if (end < rest.length) this.tail.append(span(kind, rest.slice(end)));
    this.#showTail();
  }

  // The command prompt is left out of what a screen reader reads, as it
  // comes every turn: the field is named "Your command". Any other unfinished
  // line is a question, which it reads as soon as it is asked.
  #showTail() {
    if (this.tail.textContent === COMMAND_PROMPT) this.tail.setAttribute('aria-hidden', 'true');
    else this.tail.removeAttribute('aria-hidden');
  }

  // Finished lines of one piece of text as nodes: paragraphs that can flow,
  // maps, and the rest as it is.
  #layout(kind, text) {
    const piece = span(kind);
    // Standard error holds the load reports, a line each.
    if (kind !== 'out') {
      piece.textContent = text;
      return piece;
    }
    const lines = text.slice(0, -1).split('\n');
    let plain = '';
    const add = (node) => {
      if (plain !== '') piece.append(plain);
      plain = '';
      piece.append(node);
    };
    for (let i = 0; i < lines.length; ) {
      const mapEnd = mapFrom(lines, i);
      if (mapEnd > i) {
        const map = span('map', lines.slice(i, mapEnd).join('\n') + '\n');
        map.setAttribute('role', 'img');
        map.setAttribute('aria-label', 'Map of the rooms you have visited (X is where you are)');
        add(map);
        i = mapEnd;
        continue;
      }
      let end = i;
      let widest = 0;
      while (end < lines.length && isProse(lines[end]) && mapFrom(lines, end) === end) {
        widest = Math.max(widest, columnsOf(lines[end].trimEnd()));
        end += 1;
      }
      if (end - i < 2 || widest < hardWrapped) {
        plain += lines[i] + '\n';
        i += 1;
        continue;
      }
      const para = span('para');
      let soft = false;
      for (let k = i; k < end; k += 1) {
        para.append(lines[k]);
        if (k + 1 < end && isSoftBreak(lines[k], lines[k + 1], widest)) {
          para.append(span('soft', '\n'));
          soft = true;
        } else {
          para.append('\n');
        }
      }
      if (soft) {
        para.dataset.widest = widest;
        para.classList.toggle('flow', widest > this.#columns);
        add(para);
      } else {
        plain += para.textContent;
      }
      i = end;
    }
    if (plain !== '') piece.append(plain);
    return piece;
  }

  // Measures the row again (a new width or text size): a paragraph flows
  // while it is wider than the row.
  fit() {
    const charWidth = this.probe.getBoundingClientRect().width / this.probe.textContent.length;
    const columns = charWidth > 0 ? Math.floor(this.lines.clientWidth / charWidth) : Infinity;
    if (columns === this.#columns) return;
    this.#columns = columns;
    for (const para of this.scroller.querySelectorAll('.para')) {
      para.classList.toggle('flow', Number(para.dataset.widest) > columns);
    }
  }

  scrollToEnd() {
    this.scroller.scrollTop = this.scroller.scrollHeight;
  }

  // To the end, unless the turn's text is taller than the screen: then to its
  // start, so that the player reads it from the top (the story's opening on a
  // phone), as a pager would.
  scrollToTurn() {
    const first = this.#turnAfter ? this.#turnAfter.nextSibling : this.lines.firstChild;
    const end = this.scroller.scrollHeight - this.scroller.clientHeight;
    if (!first || !first.getBoundingClientRect) {
      this.scrollToEnd();
      return;
    }
    const top = first.getBoundingClientRect().top - this.scroller.getBoundingClientRect().top + this.scroller.scrollTop;
    this.scroller.scrollTop = Math.min(end, top - 8);
  }
}

const COMMAND_PROMPT = '||Enter command >> ';

// Text wrapped by hand for a terminal, as a world's descriptions are, has lines
// this long at least; the game's own messages, one under another, are shorter.
const hardWrapped = 60;

function span(className, text = '') {
  const node = document.createElement('span');
  node.className = className;
  node.textContent = text;
  return node;
}

// Prose starts at its row's first column with something to read: not a blank
// line, not an indented one (an inscription), no control character.
function isProse(line) {
  return /^[^\s\x00-\x1f\x7f]/.test(line) && !/[\x00-\x08\x0b-\x1f\x7f]/.test(line);
}

// The columns `text` takes on a row that starts at column 0: a tab goes to
// the next multiple of 8.
function columnsOf(text) {
  let column = 0;
  for (const char of text) column = char === '\t' ? column - (column % 8) + 8 : column + 1;
  return column;
}

// A line end inside a paragraph is where the text's own width ran out when
// the next line's first word would not have fitted on the line within the
// paragraph's widest line, and the next line is no label (a room's "Exits:").
// Any other line end was meant, and stays: separate messages that come one
// under the other never run together.
function isSoftBreak(line, next, widest) {
  const word = next.split(/[ \t]/, 1)[0];
  if (word.length > 1 && word.endsWith(':')) return false;
  return columnsOf(line.trimEnd()) + 1 + columnsOf(word) > widest;
}

// The map, from a line of stars: its frame, rows of the frame's width between
// stars, and the frame again. The index after its last line, or `i` when
// there is none at `i`.
function mapFrom(lines, i) {
  const frame = lines[i];
  if (!/^\*{3,}$/.test(frame)) return i;
  for (let j = i + 1; j < lines.length; j += 1) {
    if (lines[j] === frame) return j + 1;
    if (lines[j].length !== frame.length || !/^\*.*\*$/.test(lines[j])) return i;
  }
  return i;
}
