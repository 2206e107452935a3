// Files the author opens (chosen, a folder's, or dropped): those of the
// world's names (the four and the acceptance file) replace their files in the
// editor, as text; any other file is named and left out. A whole world opened
// (all four files) brings its acceptance file or none: the one of the world
// in the editor before is not this world's. Windows line ends become the
// editor's line feeds.
/* global WORLD_FILES, LARGEST_FILE */
import { say } from './dom.js';
import { ACCEPTANCE_FILE, STUDIO_FILES } from './editor.js';

// True when files were put in the editor.
export async function openFiles(list, editor) {
  const files = {};
  const unused = [];
  const notText = []; // not UTF-8: the editor shows what it can
  let crlf = false;
  for (const file of list) {
    if (!STUDIO_FILES.includes(file.name)) {
      unused.push(file.name);
      continue;
    }
    if (file.size > LARGEST_FILE) {
      say(`${file.name} is far larger than any world's file: it is not opened.`);
      return false;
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
    return false;
  }
  const whole = WORLD_FILES.every((file) => file in files);
  const merged = { ...editor.texts(), ...(whole ? { [ACCEPTANCE_FILE]: '' } : {}), ...files };
  editor.setWorld(merged, null);
  let words = `Opened ${STUDIO_FILES.filter((file) => file in files).join(', ')}.`;
  if (unused.length) words += ` Not a world's file, left out: ${unused.join(', ')}.`;
  if (crlf) words += ' Windows line ends (CR LF) are kept as line feeds here, as the downloads will be.';
  if (notText.length) {
    words += ` Not UTF-8 text: ${notText.join(', ')}; what is not shows as \uFFFD here, and is downloaded so.`;
  }
  say(words);
  return true;
}

// The files of a folder chosen whole: the folder's own world files, not
// those of the folders in it.
export function folderFiles(files) {
  return files.filter((file) => STUDIO_FILES.includes(file.name) && file.webkitRelativePath.split('/').length <= 2);
}
