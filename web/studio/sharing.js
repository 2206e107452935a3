// Share: a link to the game's page that plays the world as it stands (its
// files packed into the link by share.js), and such a link opened in the
// studio.
/* global WORLD_FILES, packWorld, unpackWorld, ShareError */
import { $, say } from './dom.js';

export async function share(files) {
  let fragment;
  try {
    fragment = await packWorld(files);
  } catch (error) {
    if (!(error instanceof ShareError)) throw error;
    $('share-box').hidden = true;
    say(error.message);
    return;
  }
  const link = new URL('index.html', location.href).href + fragment;
  $('share-link').value = link;
  $('open-link').href = link;
  $('share-box').hidden = false;
  say(`The link holds the four files, compressed (${Math.ceil(fragment.length / 1024)} KB): anyone who opens it plays this world.`);
}

export async function copyLink() {
  $('share-link').select();
  try {
    await navigator.clipboard.writeText($('share-link').value);
    say('The link is copied.');
  } catch {
    say('Press Ctrl+C (or Cmd+C) to copy the selected link.');
  }
}

// A shared world's link opened in the studio: its files in `editor`, in
// place of the draft, which the author is asked about when it holds changes.
// False when the link holds no world, or the author keeps the draft.
export async function openShared(editor, draft) {
  let files;
  try {
    files = await unpackWorld(location.hash);
  } catch (error) {
    if (!(error instanceof ShareError)) throw error;
    say(error.message);
    return false;
  }
  if (!files) return false;
  const texts = Object.fromEntries([...files].map(([file, bytes]) => [file, new TextDecoder().decode(bytes)]));
  const kept = draft.read();
  const same = kept && WORLD_FILES.every((file) => kept.files[file] === texts[file]);
  if (kept && !same && !window.confirm('Replace your draft in the editor with the shared world?')) return false;
  editor.setWorld(texts, null);
  say('The shared world is in the editor.');
  return true;
}
