'use strict';

// What a screen reader says: each new piece of the game once, in order. The
// screen's transcript is no live region (a replayed game, a line moved from
// the unfinished one to the finished ones, would be read out again); the
// region `said`, seen by no one, gets exactly the text to say, one node for
// everything that came at once: a turn's text up to the question it asks,
// the page's notes, the page's own lines. What the player typed is never said
// (the screen reader echoes the keys), nor the command prompt, which comes
// every turn (the field is named "Your command"); the map is said in words.
class Speech {
  #said;
  #pending = [];
  #queued = false;
  #last = ''; // the text said last
  // While true, nothing the game writes is said: a game replayed.
  quiet = false;
  // The title of the room the game last said the player is in.
  place = null;

  constructor(said) {
    this.#said = said;
  }

  // What the screen shows (Screen.heard): `what` is text of the kind 'out',
  // 'err' or 'typed', or a note (an element) of the kind 'note'.
  hear(kind, what) {
    if (kind === 'note') {
      if (!this.quiet) this.#add(noteWords(what));
      return;
    }
    if (kind === 'typed') return;
    if (kind === 'out') {
      for (const [, title] of what.matchAll(/^You are in (.*)$/gm)) this.place = title;
    }
    if (!this.quiet) this.#add(what);
  }

  // Where the game stands, in words, for a line that says a game has
  // caught up without being read out: the room the game last said the player
  // is in, and the question it waits at (`tail`, the screen's unfinished
  // line), when it waits at one.
  where(tail) {
    const question = tail.trim();
    let where = this.place === null ? 'the game goes on' : `you are in ${this.place}`;
    if (question !== '' && question !== COMMAND_PROMPT.trim()) where += `, and the game asks: ${question}`;
    return where;
  }

  // The page's own line.
  say(line) {
    this.#add(`\n${line}\n`);
  }

  #add(text) {
    this.#pending.push(text);
    if (this.#queued) return;
    this.#queued = true;
    // Once for all that comes at once: the game writes a turn in several
    // pieces, in one task.
    setTimeout(() => this.#flush(), 0);
  }

  #flush() {
    this.#queued = false;
    const lines = this.#pending.join('').split(COMMAND_PROMPT).join('\n').split('\n');
    this.#pending = [];
    const words = [];
    for (let i = 0; i < lines.length; ) {
      const mapEnd = mapFrom(lines, i);
      if (mapEnd > i) {
        words.push(`Map: ${mapInWords(lines.slice(i, mapEnd))}`);
        i = mapEnd;
        continue;
      }
      if (lines[i].trim() !== '') words.push(lines[i].trim());
      i += 1;
    }
    if (words.length === 0) return;
    let text = words.join('\n');
    // A screen reader may take the same text said again for an echo of the
    // last and keep quiet (Orca does): a turn that says what the last one said
    // ("You cannot go North!" twice) ends in a blank the last one did not.
    if (text === this.#last.replace(/\u00a0$/, '')) text = this.#last.endsWith('\u00a0') ? text : `${text}\u00a0`;
    this.#last = text;
    const node = document.createElement('p');
    node.textContent = text;
    this.#said.append(node);
    // What was said is said; a few stay for a reader that looks back.
    while (this.#said.childNodes.length > SAID_KEPT) this.#said.firstChild.remove();
  }
}

const SAID_KEPT = 5;

// A note's text without its buttons, which the player finds on the screen.
function noteWords(node) {
  let text = '';
  const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT, (text) =>
    text.parentElement.closest('button') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
  );
  for (let at = walker.nextNode(); at; at = walker.nextNode()) text += at.data;
  return `\n${text}\n`;
}
