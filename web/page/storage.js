'use strict';

// The browser's storage (localStorage), as the page and the studio use it. It
// may be switched off (or refused to a page opened from a disk), or full: a
// key that cannot be read reads as missing, and store() says whether it kept
// the value.
function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

function forget(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    // nothing kept to forget
  }
}

// The names of everything kept; none when the storage is switched off.
function storedKeys() {
  try {
    return Object.keys(localStorage);
  } catch {
    return [];
  }
}
