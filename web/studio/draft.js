// The draft: the editor's files kept in the browser's storage as the author
// types, with the world they started from and the file shown, and brought
// back when the studio opens again.
/* global WORLD_FILES, stored, store */
import { say } from './dom.js';

const draftKey = 'duskmire-studio-draft';

export class Draft {
  #editor;
  #timer = null;

  constructor(editor) {
    this.#editor = editor;
  }

  saveSoon() {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.save(), 300);
  }

  save() {
    clearTimeout(this.#timer);
    const editor = this.#editor;
    if (!store(draftKey, JSON.stringify({ from: editor.startedFrom, file: editor.current, files: editor.texts() }))) {
      say("The browser's storage is full or switched off: the draft is not kept. Download the files to keep them.");
    }
  }

  // The draft kept, when there is a whole one.
  read() {
    try {
      const draft = JSON.parse(stored(draftKey));
      if (!draft || typeof draft.files !== 'object' || draft.files === null) return null;
      return WORLD_FILES.every((file) => typeof draft.files[file] === 'string') ? draft : null;
    } catch {
      return null;
    }
  }

  // Puts the draft kept in the editor; false when there is none.
  load() {
    const draft = this.read();
    if (!draft) return false;
    const shown = WORLD_FILES.includes(draft.file) ? draft.file : this.#editor.current;
    this.#editor.setWorld(draft.files, typeof draft.from === 'string' ? draft.from : null, shown);
    say('Your draft, as you left it.');
    return true;
  }
}
