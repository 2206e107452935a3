'use strict';

// Files the player or the author gives the page: chosen with a file control
// or dropped anywhere on it, and the size beyond which none is read.

// A file larger than this is no world's file, nor a saved game: it is refused
// before it is read (the largest world that loads is about 5 MB).
const LARGEST_FILE = 16 * 1024 * 1024;

const megabytes = (size) => `${(size / (1024 * 1024)).toFixed(1)} MB`;

// Calls `take(files)` with the files chosen in the file control `input`, each
// time. The control is emptied, so that the same files chosen again come
// again.
function onFilesChosen(input, take) {
  input.addEventListener('change', () => {
    const files = [...input.files];
    input.value = '';
    take(files);
  });
}

// Calls `take(files)` with files dropped anywhere on the page. While files
// are dragged over it the body has the class "dragging", which shows the
// page's hint.
function onFilesDropped(take) {
  let depth = 0;
  const dragging = (on) => document.body.classList.toggle('dragging', on);
  const hasFiles = (event) => [...event.dataTransfer.types].includes('Files');
  window.addEventListener('dragenter', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    depth += 1;
    dragging(true);
  });
  window.addEventListener('dragleave', () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) dragging(false);
  });
  window.addEventListener('dragover', (event) => {
    if (hasFiles(event)) event.preventDefault();
  });
  window.addEventListener('drop', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    depth = 0;
    dragging(false);
    if (event.dataTransfer.files.length > 0) take([...event.dataTransfer.files]);
  });
}
