'use strict';

// The game's screen: standard output, standard error in its own colour, and
// the lines the player typed, echoed as a terminal echoes them. The text after
// the last line end (the prompt, a question) stays on the line of the input
// field, as a prompt stays beside the cursor. Above the game, the games played
// before it in this world since the page opened, as a terminal keeps them.
//
// Each piece of text comes as new nodes, and goes to `heard` as it comes
// (the page's Speech says it; the screen itself is no live region). The text
// of the nodes is exactly what the game wrote; only its
// look changes with the screen's width: on a screen narrower than one of the
// game's paragraphs, the line ends that a terminal as narrow would join (the
// game tells which: sys/wrap.h) become blanks (CSS) and its lines flow
// together, and the map is drawn smaller to fit, never wrapped. The browser
// breaks the rows where the terminal would: between words, a word longer than
// a row broken.
//
// An evening's game holds tens of thousands of lines: the finished lines go
// into blocks of a few turns each (the last one grows), which the browser
// lays out on their own and skips while they are out of view (CSS
// content-visibility), so that a turn costs the same however long the game;
// all of them stay in the page, to scroll back, find and save. A game
// replayed whole (`lean`) has its text laid out with few nodes where that
// shows the same: a piece whose every line fits on a row is its text and its
// maps alone, without the nodes that let paragraphs flow and rows break; it
// is laid out in full once the screen gets narrower than its widest line.
class Screen {
  lean = false;
  #leanPieces = []; // the pieces laid out lean, as they may need laying out in full
  // Each one's widest line and paragraphs (packParagraphs), one after another
  // in one buffer for an evening's thousands of pieces: where each starts.
  #leanStarts = [];
  #leanNumbers = new Int32Array(1024);
  #leanLength = 0;
  #decoders = new Map();
  #spare = null; // a text node to use again (#unfinished)
  #columns = Infinity; // how many characters fit on one row of the screen
  #turnFirst = null; // the first node of the latest turn's text; null: from the top
  #turnStarts = false; // the next node laid out starts a turn
  #block = null; // the block the finished lines go into
  #blockTurns = 0; // the turns begun in it
  #blockRows = 0; // the line ends in it
  // Called with (kind, text) for each piece of text written, and with
  // ('note', node) for each note.
  heard = null;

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
    if (all) {
      this.earlier.textContent = '';
      this.#forgetLean();
    }
    this.lines.textContent = '';
    this.tail.textContent = '';
    this.#decoders.clear();
    this.#turnFirst = null;
    this.#turnStarts = false;
    this.#block = null;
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

  // Everything the screen shows, as text, without the buttons among it.
  text() {
    let text = '';
    for (const part of [this.earlier, this.lines, this.tail]) {
      const walker = document.createTreeWalker(part, NodeFilter.SHOW_TEXT, (node) =>
        node.parentElement.closest('button') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
      );
      for (let node = walker.nextNode(); node; node = walker.nextNode()) text += node.data;
    }
    return text;
  }

  // Adds `node`, the page's own word on the game (no text of the game's),
  // after the game's finished lines: before the line the game has left
  // unfinished, the prompt, and in its place as the game's text goes on.
  note(node) {
    node.classList.add('note');
    if (this.heard) this.heard('note', node);
    this.#addLines(node);
  }

  // Bytes of one stream ('out' or 'err'), decoded as UTF-8 as a terminal
  // would; a character split between two writes is kept until it is whole.
  // `bytes.paragraphs` (runGame) are the paragraphs in them that may flow,
  // by byte: they are decoded piece by piece, cut where those start and end.
  writeBytes(stream, bytes) {
    if (!this.#decoders.has(stream)) this.#decoders.set(stream, new TextDecoder());
    const decoder = this.#decoders.get(stream);
    const paragraphs = bytes.paragraphs ?? [];
    const cuts = [...new Set(paragraphs.flatMap(({ begin, end, soft }) => [begin, end, ...soft.flat()]))];
    cuts.sort((a, b) => a - b);
    let text = '';
    let from = 0;
    const at = new Map([[0, 0]]);
    for (const cut of [...cuts, bytes.length]) {
      text += decoder.decode(bytes.subarray(from, cut), { stream: true });
      at.set(cut, text.length);
      from = cut;
    }
    this.write(
      stream,
      text,
      paragraphs.map(({ begin, end, widest, soft }) => ({
        begin: at.get(begin),
        end: at.get(end),
        widest,
        soft: soft.map(([first, after]) => [at.get(first), at.get(after)]),
      })),
    );
  }

  // Text in the style `kind`: 'out', 'err' or 'typed'. The caller scrolls,
  // once for all it writes: a replayed game writes a great deal at once.
  // `paragraphs` (of 'out') are where the text holds the game's paragraphs
  // that flow on a screen narrower than their widest line, by character:
  // each { begin, end, widest, soft }, `soft` the line ends that then become
  // blanks, each [first, after].
  write(kind, text, paragraphs = []) {
    if (text === '') return;
    if (this.heard) this.heard(kind, text);
    // What the player typed starts a turn, on the line of its prompt.
    if (kind === 'typed') this.#startTurn();
    let rest = text;
    let skipped = 0;
    if (this.tail.firstChild) {
      const end = rest.indexOf('\n') + 1;
      this.tail.append(span(kind, end === 0 ? rest : rest.slice(0, end)));
      if (end === 0) return this.#showTail();
      this.#blockRows += 1;
      if (this.lean) this.#joinLean();
      this.#addLines(...this.tail.childNodes);
      rest = rest.slice(end);
      skipped = end;
    }
    const end = rest.lastIndexOf('\n') + 1;
    if (end > 0) {
      this.#blockRows += rows(rest, end);
      this.#addLines(this.#layout(kind, rest.slice(0, end), within(paragraphs, skipped, skipped + end)));
    }
    // The game's text needs no element around it in a lean piece.
    if (end < rest.length) this.tail.append(this.lean && kind === 'out' ? this.#unfinished(rest.slice(end)) : span(kind, rest.slice(end)));
    this.#showTail();
  }

  // The unfinished line's start, when it is the game's own text (the prompt)
  // after a lean piece, joins that piece's text: a node fewer or two a turn.
  #joinLean() {
    const [start] = this.tail.childNodes;
    const piece = this.#block?.lastChild;
    if (!piece || piece !== this.#leanPieces.at(-1) || !(start.nodeType === Node.TEXT_NODE || (start.classList.contains('out') && start.childNodes.length === 1))) return;
    if (piece.nodeType === Node.TEXT_NODE) piece.appendData(start.textContent);
    else if (piece.lastChild?.nodeType === Node.TEXT_NODE) piece.lastChild.appendData(start.textContent);
    else piece.append(start.textContent);
    start.remove();
    if (start.nodeType === Node.TEXT_NODE) this.#spare = start;
  }

  // A text node for the unfinished line of a lean piece: the one whose text
  // last joined a piece, when there is one, as a replayed game's prompt comes
  // and joins its piece ten thousand times.
  #unfinished(text) {
    const node = this.#spare ?? document.createTextNode('');
    this.#spare = null;
    node.data = text;
    return node;
  }

  // A new turn: in a new block once the last one holds TURNS_PER_BLOCK. The
  // block left behind keeps its height as an estimate (its rows) for the
  // browser while it is out of view and not yet laid out.
  #startTurn() {
    this.#turnStarts = true;
    if (this.#block && this.#blockTurns < TURNS_PER_BLOCK) {
      this.#blockTurns += 1;
      return;
    }
    if (this.#block) this.#block.style.containIntrinsicBlockSize = `auto ${this.#blockRows * LINE_HEIGHT}em`;
    this.#block = null;
    this.#blockTurns = 1;
  }

  // Finished lines, after those before them: in the latest block.
  #addLines(...nodes) {
    if (!this.#block) {
      this.#block = span('block');
      this.#blockRows = 0;
      this.lines.append(this.#block);
    }
    const last = this.#block.lastChild;
    this.#block.append(...nodes);
    if (this.#turnStarts) {
      this.#turnStarts = false;
      this.#turnFirst = last ? last.nextSibling : this.#block.firstChild;
    }
  }

  // The command prompt is left out of what a screen reader reads, as it
  // comes every turn: the field is named "Your command". Any other unfinished
  // line is a question, read where it stands.
  #showTail() {
    if (this.tail.textContent === COMMAND_PROMPT) this.tail.setAttribute('aria-hidden', 'true');
    else this.tail.removeAttribute('aria-hidden');
  }

  // Finished lines of one piece of text as nodes: the paragraphs that can
  // flow, maps, and the rest as it is.
  #layout(kind, text, paragraphs) {
    // Standard error holds the load reports, a line each.
    if (kind !== 'out') return span(kind, text);
    const widest = widestLine(text);
    if (this.lean && widest <= this.#columns) {
      // Standard output has the screen's own colour: text without a map
      // needs no element around it.
      let lean;
      if (/^\*{3,}$/m.test(text)) {
        lean = span(kind);
        appendLines(lean, text, this.#columns, (plain) => [plain]);
      } else {
        lean = document.createTextNode(text);
      }
      this.#keepLean(lean, packParagraphs(widest, paragraphs));
      return lean;
    }
    const piece = span(kind);
    let done = 0;
    for (const { begin, end, widest, soft } of paragraphs) {
      appendLines(piece, text.slice(done, begin), this.#columns);
      const para = span('para');
      let from = begin;
      for (const [first, after] of soft) {
        para.append(...words(text.slice(from, first)), span('soft', text.slice(first, after)));
        from = after;
      }
      para.append(...words(text.slice(from, end)));
      para.dataset.widest = widest;
      para.classList.toggle('flow', widest > this.#columns);
      piece.append(para);
      done = end;
    }
    appendLines(piece, text.slice(done), this.#columns);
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
    for (const line of this.scroller.querySelectorAll('.indented')) hang(line, columns);
    const pieces = this.#leanPieces;
    const numbersOf = this.#leanNumbersOf();
    this.#forgetLean();
    pieces.forEach((piece, i) => {
      if (!piece.isConnected) return;
      const numbers = numbersOf(i);
      if (numbers[0] <= columns) this.#keepLean(piece, numbers);
      else piece.replaceWith(this.#layout('out', piece.textContent, unpackParagraphs(numbers)));
    });
  }

  #keepLean(piece, numbers) {
    const length = this.#leanLength + numbers.length;
    this.#leanNumbers = withRoom(this.#leanNumbers, this.#leanLength, length);
    this.#leanNumbers.set(numbers, this.#leanLength);
    this.#leanPieces.push(piece);
    this.#leanStarts.push(this.#leanLength);
    this.#leanLength = length;
  }

  // A function giving the numbers of the lean piece numbered `i`, as they
  // are now, however many are kept after.
  #leanNumbersOf() {
    const [numbers, starts, length] = [this.#leanNumbers, this.#leanStarts, this.#leanLength];
    return (i) => numbers.subarray(starts[i], i + 1 < starts.length ? starts[i + 1] : length);
  }

  #forgetLean() {
    this.#leanPieces = [];
    this.#leanStarts = [];
    this.#leanNumbers = new Int32Array(1024);
    this.#leanLength = 0;
  }

  scrollToEnd() {
    this.scroller.scrollTop = this.scroller.scrollHeight;
  }

  // To the end, unless the turn's text is taller than the screen: then to its
  // start, so that the player reads it from the top (the story's opening on a
  // phone), as a pager would.
  scrollToTurn() {
    const first = this.#turnFirst ?? this.lines.firstChild;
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

// Turns to a block of the screen's finished lines, and the height of one of
// their rows (the style sheet's line-height for the game's text).
const TURNS_PER_BLOCK = 20;
const LINE_HEIGHT = 1.35;

// A lean piece's widest line and paragraphs (as `write` takes them) as a list
// of numbers, which an evening's thousands of pieces keep: the widest line,
// then for each paragraph begin, end, widest, its count of soft line ends and
// their [first, after].
function packParagraphs(widest, paragraphs) {
  const numbers = [widest];
  for (const { begin, end, widest: wide, soft } of paragraphs) numbers.push(begin, end, wide, soft.length, ...soft.flat());
  return numbers;
}

function unpackParagraphs(numbers) {
  const paragraphs = [];
  for (let at = 1; at < numbers.length; ) {
    const [begin, end, widest, count] = numbers.slice(at, at + 4);
    at += 4;
    const soft = [];
    for (let i = 0; i < count; i += 1, at += 2) soft.push([numbers[at], numbers[at + 1]]);
    paragraphs.push({ begin, end, widest, soft });
  }
  return paragraphs;
}

// The line ends in the first `end` characters of `text`.
function rows(text, end) {
  let count = 0;
  for (let at = text.indexOf('\n'); at !== -1 && at < end; at = text.indexOf('\n', at + 1)) count += 1;
  return count;
}

// A span of the class `className` holding `text`. Each is a copy of one made
// once for its class, with which it shares its attributes until one of them
// changes: an evening's game holds a span of the player's for each command.
const spanModels = new Map();
function span(className, text = '') {
  if (!spanModels.has(className)) {
    const model = document.createElement('span');
    model.className = className;
    spanModels.set(className, model);
  }
  const node = spanModels.get(className).cloneNode(false);
  node.textContent = text;
  return node;
}

// The paragraphs that start in the text from `first` to `end`, counted from
// `first` and cut at `end`.
function within(paragraphs, first, end) {
  const at = (offset) => Math.min(offset, end) - first;
  return paragraphs
    .filter(({ begin }) => begin >= first && begin < end)
    .map(({ begin, end: last, widest, soft }) => ({
      begin: at(begin),
      end: at(last),
      widest,
      soft: soft.filter(([, after]) => after <= end).map(([start, after]) => [at(start), at(after)]),
    }));
}

// Lines of text that no paragraph holds, as they are, the map as a drawing.
// The last one may be unfinished, the rest of a line a paragraph ends in. An
// indented line wraps under its first word, as a terminal's rows do
// (sys/wrap.h), while its indent takes at most half of the `columns`.
// `nodes` lays out the plain text between maps and indented lines.
function appendLines(piece, text, columns, nodes = words) {
  const lines = text.split('\n');
  const last = lines.pop();
  let plain = '';
  for (let i = 0; i < lines.length; ) {
    const indent = /^[ \t]+(?=[^ \t\r])/.exec(lines[i]);
    if (indent && (i > 0 || piece.textContent.endsWith('\n') || piece.textContent === '')) {
      piece.append(...nodes(plain));
      plain = '';
      const line = span('indented');
      line.append(...words(lines[i] + '\n'));
      line.dataset.indent = columnsOf(indent[0]);
      line.style.setProperty('--indent', line.dataset.indent);
      hang(line, columns);
      piece.append(line);
      i += 1;
      continue;
    }
    const mapEnd = mapFrom(lines, i);
    if (mapEnd > i) {
      piece.append(...nodes(plain));
      plain = '';
      const map = span('map', lines.slice(i, mapEnd).join('\n') + '\n');
      map.setAttribute('role', 'img');
      map.setAttribute('aria-label', `Map of the rooms you have visited. ${mapInWords(lines.slice(i, mapEnd))}`);
      piece.append(map);
      i = mapEnd;
    } else {
      plain += lines[i] + '\n';
      i += 1;
    }
  }
  piece.append(...nodes(plain + last));
}

// The columns the widest line of `text` takes on a terminal: a tab up to the
// next of every 8, a wide character (from U+1100, where the East Asian wide
// ones start) counted as two to be safe.
function widestLine(text) {
  let widest = 0;
  let column = 0;
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code === 10) {
      widest = Math.max(widest, column);
      column = 0;
    } else if (code === 9) {
      column += 8 - (column % 8);
    } else {
      column += code >= 0x1100 ? 2 : 1;
    }
  }
  return Math.max(widest, column);
}

function hang(line, columns) {
  line.classList.toggle('hung', 2 * Number(line.dataset.indent) <= columns);
}

// The columns that blanks take from a row's start, a tab to the next
// multiple of 8.
function columnsOf(blanks) {
  let column = 0;
  for (const blank of blanks) column = blank === '\t' ? column - (column % 8) + 8 : column + 1;
  return column;
}

// Text as nodes to lay out: a hyphen that joins two words is followed by a
// word joiner of the style sheet's (.hyphen::after), so that the browser
// breaks a row only where a terminal does, between words.
function words(text) {
  const nodes = [];
  let from = 0;
  for (const { index } of text.matchAll(/-(?=[^\s])/g)) {
    if (index > from) nodes.push(text.slice(from, index));
    nodes.push(span('hyphen', '-'));
    from = index + 1;
  }
  if (from < text.length) nodes.push(text.slice(from));
  return nodes;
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
