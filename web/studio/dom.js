// The studio page's elements by their ids, and its notice under the
// controls.
export const $ = (id) => document.getElementById(id);

export function say(text) {
  $('notice').textContent = text;
}
