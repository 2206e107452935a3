// The draft: the editor's files kept in the browser's storage as the author
// types, with the world they started from, the file shown and the world's
// title and author, and brought back when the studio opens again.
/* global WORLD_FILES, stored, store */
import { say } from './dom.js';
import { ACCEPTANCE_FILE } from './editor.js';

const draftKey = 'duskmire-studio-draft';

export class Draft {
  #editor;
  #naming;
  #timer = null;

  // `naming` is the world's title and author: get() gives them, set(them)
  // puts them back.
  constructor(editor, naming) {
    this.#editor = editor;
    this.#naming = naming;
  }

  saveSoon() {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.save(), 300);
  }

  save() {
    clearTimeout(this.#timer);
    const editor = this.#editor;
    const kept = { from: editor.startedFrom, file: editor.current, files: editor.texts(), ...this.#naming.get() };
    if (!store(draftKey, JSON.stringify(kept))) {
      say("The browser's storage is full or switched off: the draft is not kept. Download the files to keep them.");
    }
  }

  // The draft kept, when there is a whole one.
  read() {
    try {
      const draft = JSON.parse(stored(draftKey));
      if (!draft || typeof draft.files !== 'object' || draft.files === null) return null;
      // A draft kept before the studio held the acceptance file has none.
      const whole = WORLD_FILES.every((file) => typeof draft.files[file] === 'string');
      if (!whole || !['undefined', 'string'].includes(typeof draft.files[ACCEPTANCE_FILE])) return null;
      return draft;
    } catch {
      return null;
    }
  }

  // Puts the draft kept in the editor; false when there is none.
  load() {
    const draft = this.read();
    if (!draft) return false;
    const shown = draft.file in draft.files ? draft.file : this.#editor.current;
    const text = (value) => (typeof value === 'string' ? value : '');
    this.#naming.set({ title: text(draft.title), author: text(draft.author) });
    this.#editor.setWorld(draft.files, typeof draft.from === 'string' ? draft.from : null, shown);
    say('Your draft, as you left it.');
    return true;
  }
}
