'use strict';

// How the page's controls and the command line share the keyboard and the
// screen: buttons that hand the keys back to the command line, keys typed
// anywhere reaching it, the text size, and the page fitting a window that
// gets shorter. `focusLine()` puts the keys on the command line while a game
// is played there.

// A button hands the keys back to the command line once pressed, with the
// mouse or from the keyboard, so that the next command typed is played (and
// Enter does not press the button again).
function handsBack(button, action, focusLine) {
  button.addEventListener('click', () => {
    action();
    focusLine();
  });
}

// A click on a button leaves the focus where it was (the command line, and a
// phone's keyboard stays open); the click itself still presses it. A click on
// the screen `terminal` types into the line, unless it selected text.
function keepFocusOnClicks(terminal, focusLine) {
  terminal.addEventListener('click', () => {
    if (String(window.getSelection()) === '') focusLine();
  });
  for (const button of document.querySelectorAll('button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
}

// A key that types a character, pressed anywhere on the page but in a field
// that takes text of its own, types it on the command line `line`: after a
// selection, a click on the header, Tab to a button, a check box or a file
// control (say after its dialog was cancelled), whose own key, the space,
// still presses it.
function typeAnywhere(line, focusLine) {
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (target === line || event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) return;
    const typedInto = 'input:not([type="checkbox"]):not([type="file"]), textarea, select, [contenteditable]';
    if (target.closest && target.closest(typedInto)) return;
    if (event.key === ' ' && target.closest && target.closest('button, .button')) return;
    focusLine();
  });
}

// Text sizes for the screen. The smallest fits the 52 columns of the map on
// a phone held upright; the choice is kept for the next visit.
const TEXT_SIZES = [10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24];

// The buttons `smaller` and `larger` step through TEXT_SIZES, starting from
// the size kept.
function setUpTextSizes(screen, smaller, larger, focusLine) {
  let size = TEXT_SIZES.indexOf(Number(stored('duskmire-text-size')));
  if (size < 0) size = TEXT_SIZES.indexOf(16);
  const show = () => {
    document.documentElement.style.setProperty('--text-size', `${TEXT_SIZES[size]}px`);
    smaller.disabled = size === 0;
    larger.disabled = size === TEXT_SIZES.length - 1;
    screen.fit();
    screen.scrollToEnd();
  };
  const resize = (step) => {
    size = Math.min(TEXT_SIZES.length - 1, Math.max(0, size + step));
    store('duskmire-text-size', String(TEXT_SIZES[size]));
    show();
  };
  handsBack(smaller, () => resize(-1), focusLine);
  handsBack(larger, () => resize(1), focusLine);
  show();
}

// The prompt stays in view as the window gets shorter (a phone's keyboard
// opening): the page takes the height of the visual viewport, and goes to the
// end while the player is typing on `line`.
function keepPromptInView(screen, line) {
  const viewport = window.visualViewport;
  const fit = () => {
    if (viewport) document.documentElement.style.setProperty('--viewport-height', `${viewport.height * viewport.scale}px`);
    if (document.activeElement === line) {
      screen.scrollToEnd();
      line.scrollIntoView({ block: 'nearest' });
    }
  };
  (viewport ?? window).addEventListener('resize', fit);
  // The viewport's event may come before the screen has its new height: the
  // screen made shorter, once laid out, goes to the end again (not when the
  // page first settles, which opens at the start of the story).
  let height = null;
  new ResizeObserver(([{ contentRect }]) => {
    if (height !== null && contentRect.height < height && document.activeElement === line) screen.scrollToEnd();
    height = contentRect.height;
  }).observe(screen.scroller);
  fit();
}
