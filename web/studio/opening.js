// Files the author opens (chosen, a folder's, or dropped): those of the
// world's names replace their files in the editor, as text; any other file is
// named and left out. Windows line ends become the editor's line feeds.
/* global WORLD_FILES, LARGEST_FILE */
import { say } from './dom.js';

export async function openFiles(list, editor) {
  const files = {};
  const unused = [];
  const notText = []; // not UTF-8: the editor shows what it can
  let crlf = false;
  for (const file of list) {
    if (!WORLD_FILES.includes(file.name)) {
      unused.push(file.name);
      continue;
    }
    if (file.size > LARGEST_FILE) {
      say(`${file.name} is far larger than any world's file: it is not opened.`);
      return;
    }
    const bytes = await file.arrayBuffer();
    let text;
    try {
      text = new TextDecoder('utf-8', { ignoreBOM: true, fatal: true }).decode(bytes);
    } catch {
      text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
      notText.push(file.name);
    }
    crlf ||= text.includes('\r\n');
    files[file.name] = text;
  }
  if (Object.keys(files).length === 0) {
    say(`None of these is a world's file (${WORLD_FILES.join(', ')}).`);
    return;
  }
  const merged = { ...editor.texts(), ...files };
  editor.setWorld(merged, null);
  let words = `Opened ${WORLD_FILES.filter((file) => file in files).join(', ')}.`;
  if (unused.length) words += ` Not a world's file, left out: ${unused.join(', ')}.`;
  if (crlf) words += ' Windows line ends (CR LF) are kept as line feeds here, as the downloads will be.';
  if (notText.length) {
    words += ` Not UTF-8 text: ${notText.join(', ')}; what is not shows as \uFFFD here, and is downloaded so.`;
  }
  say(words);
}

// The files of a folder chosen whole: the folder's own world files, not
// those of the folders in it.
export function folderFiles(files) {
  return files.filter((file) => WORLD_FILES.includes(file.name) && file.webkitRelativePath.split('/').length <= 2);
}
