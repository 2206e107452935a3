// The editor: a world's four files and its acceptance file of meant
// warnings, one editor state each with its own undo history, one shown at a
// time under its tab, with check's findings at their lines, in the gutter and
// underlined. Long lines wrap at the pane's edge, as a description's lines
// are longer than half a screen.
/* global WORLD_FILES */
import { forEachDiagnostic, lintGutter, setDiagnostics } from '@codemirror/lint';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { basicSetup } from 'codemirror';

// The meant warnings that check accepts, beside the four files; the game
// never reads it.
export const ACCEPTANCE_FILE = 'accepted-warnings.txt';
// The files the editor holds, in the order of their tabs.
export const STUDIO_FILES = [...WORLD_FILES, ACCEPTANCE_FILE];

const encoder = new TextEncoder();
const severities = { error: 'error', warning: 'warning', note: 'info' };

export class WorldEditor {
  current = WORLD_FILES[0]; // the file shown
  startedFrom = null; // the starting world's name, or null for files of the author's own
  #states = new Map();
  #findings = [];
  #view;
  #tabs;
  #edited;
  #shown;

  // The editor in `parent`, a tab for each file in `tabs`. `edited({ now })`
  // is called after each change to the files (now: a whole world put in);
  // `shown(name)` when a file is shown.
  constructor(parent, tabs, { edited, shown }) {
    this.#view = new EditorView({ parent });
    this.#tabs = tabs;
    this.#edited = edited;
    this.#shown = shown;
    for (const name of STUDIO_FILES) {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.setAttribute('role', 'tab');
      tab.dataset.file = name;
      tab.append(name);
      tab.addEventListener('click', () => {
        this.show(name);
        this.#view.focus();
      });
      tabs.append(tab);
    }
  }

  // The file's state: the editor's own for the file it shows.
  #stateOf(name) {
    return name === this.current ? this.#view.state : this.#states.get(name);
  }

  #newState(name, text) {
    return EditorState.create({
      doc: text,
      extensions: [
        basicSetup,
        EditorView.lineWrapping,
        lintGutter(),
        // Named for a screen reader. Editable text is a stop of the Tab key
        // already; the tab index says so to the accessibility checkers too.
        EditorView.contentAttributes.of({ 'aria-label': name, tabindex: '0' }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) this.#edited({});
        }),
      ],
    });
  }

  show(name) {
    this.#states.set(this.current, this.#view.state);
    this.current = name;
    this.#view.setState(this.#states.get(name));
    this.#applyFindings();
    for (const tab of this.#tabs.children) tab.setAttribute('aria-selected', String(tab.dataset.file === name));
    this.#shown(name);
  }

  // Puts `files` (name -> text; a missing one is empty) in the editor, started
  // from the world named `from` (null: files of the author's own), showing
  // the file `shown`.
  setWorld(files, from, shown = this.current) {
    for (const name of STUDIO_FILES) this.#states.set(name, this.#newState(name, files[name] ?? ''));
    this.startedFrom = from;
    this.current = shown;
    this.#view.setState(this.#states.get(this.current));
    this.show(this.current);
    this.#edited({ now: true });
  }

  text(name) {
    return this.#stateOf(name).doc.toString();
  }

  // The files as text: the four and the acceptance file.
  texts() {
    return Object.fromEntries(STUDIO_FILES.map((name) => [name, this.text(name)]));
  }

  // The four files as bytes, as the game reads them; `withAcceptances` adds
  // the acceptance file, for check, when it holds anything.
  files({ withAcceptances = false } = {}) {
    const names = [...WORLD_FILES];
    if (withAcceptances && this.text(ACCEPTANCE_FILE) !== '') names.push(ACCEPTANCE_FILE);
    return Object.fromEntries(names.map((name) => [name, encoder.encode(this.text(name))]));
  }

  // The file and line of the cursor.
  cursor() {
    const { state } = this.#view;
    return { file: this.current, line: state.doc.lineAt(state.selection.main.head).number };
  }

  // The findings shown in the file `name`: line, severity, message.
  diagnostics(name = this.current) {
    const state = this.#stateOf(name);
    const found = [];
    forEachDiagnostic(state, (diagnostic) => {
      found.push({
        line: state.doc.lineAt(diagnostic.from).number,
        severity: diagnostic.severity,
        message: diagnostic.message,
      });
    });
    return found;
  }

  // Check's findings (findings.js), each shown at its line of its file.
  setFindings(findings) {
    this.#findings = findings;
    this.#applyFindings();
  }

  #applyFindings() {
    for (const name of STUDIO_FILES) {
      const state = this.#stateOf(name);
      const diagnostics = [];
      for (const finding of this.#findings) {
        if (finding.file !== name || finding.line === null || finding.line > state.doc.lines) continue;
        const line = state.doc.line(finding.line);
        diagnostics.push({
          from: line.from,
          to: line.to,
          severity: severities[finding.severity],
          message: finding.message,
        });
      }
      const spec = setDiagnostics(state, diagnostics);
      if (name === this.current) this.#view.dispatch(spec);
      else this.#states.set(name, state.update(spec).state);
    }
  }

  // Shows line `line` (null: none) of the file `file`, the cursor at its start.
  goTo({ file, line }) {
    if (!STUDIO_FILES.includes(file)) return;
    if (file !== this.current) this.show(file);
    const view = this.#view;
    if (line !== null && line <= view.state.doc.lines) {
      const at = view.state.doc.line(line).from;
      view.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: 'center' }) });
    }
    view.focus();
  }

  // Shows the record of the room at `cell` ("X Y") in the rooms file.
  goToRoom(cell) {
    const name = WORLD_FILES[0];
    const { doc } = this.#stateOf(name);
    for (let number = 1; number <= doc.lines; number += 1) {
      if (doc.line(number).text.trim().replace(/\s+/g, ' ') === cell) {
        this.goTo({ file: name, line: number });
        return;
      }
    }
  }
}
