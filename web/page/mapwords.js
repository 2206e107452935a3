'use strict';

// The map in words, for a player who cannot see the drawing: where the player
// stands, the rooms seen, row by row from north to south as the drawing runs,
// and which of them lie side by side. Read from the drawing as the game prints
// it (a frame of stars, a star for each room seen, X for the player's), so it
// says no more than the drawing shows: where rooms lie, not their doors.

// `rows`: the drawing's lines, frame included, without line ends.
function mapInWords(rows) {
  const seen = [];
  let you = null;
  rows.slice(1, -1).forEach((row, r) => {
    for (let c = 1; c < row.length - 1; c += 1) {
      if (row[c] === ' ') continue;
      const cell = { row: r, column: c };
      seen.push(cell);
      if (row[c] === 'X') you = cell;
    }
  });
  if (seen.length === 0) return 'No room seen yet.';
  // Counted from the player: north and east positive.
  const origin = you ?? seen[0];
  const place = (cell) => ({ north: origin.row - cell.row, east: cell.column - origin.column });
  const sentences = [];
  sentences.push(you ? `You are at the X. ${count(seen.length, 'room')} seen, yours among them.` : `${count(seen.length, 'room')} seen; where you are is not marked.`);
  const at = new Set(seen.map(({ row, column }) => `${row},${column}`));
  const has = (row, column) => at.has(`${row},${column}`);
  if (you) {
    const next = [
      ['north', -1, 0],
      ['south', 1, 0],
      ['east', 0, 1],
      ['west', 0, -1],
    ].filter(([, dr, dc]) => has(you.row + dr, you.column + dc));
    sentences.push(next.length ? `Next to yours: ${list(next.map(([name]) => name))}.` : 'No room seen next to yours.');
  }
  for (const [r, cells] of groupBy(seen, (cell) => cell.row)) {
    const { north } = place(cells[0]);
    const name = north > 0 ? `${north} north` : north < 0 ? `${-north} south` : 'Your row';
    const runs = [];
    for (const cell of cells) {
      const last = runs[runs.length - 1];
      if (last && last.at(-1).column === cell.column - 1) last.push(cell);
      else runs.push([cell]);
    }
    const words = runs.map((run) => {
      const [from, to] = [place(run[0]).east, place(run.at(-1)).east];
      const across = (east) => (east > 0 ? `${east} east` : east < 0 ? `${-east} west` : r === origin.row ? 'yours' : 'in line with yours');
      return run.length === 1 ? `one room, ${across(from)}` : `${run.length} rooms from ${across(from)} to ${across(to)}`;
    });
    sentences.push(`${name}: ${words.join('; ')}.`);
  }
  const groups = groupsOf(seen);
  if (groups.length > 1) {
    const others = groups.filter((group) => !group.includes(origin));
    const where = (group) => {
      const { north, east } = place(group[0]);
      const parts = [north > 0 ? `${north} north` : north < 0 ? `${-north} south` : '', east > 0 ? `${east} east` : east < 0 ? `${-east} west` : ''];
      return `${count(group.length, 'room')} at ${parts.filter(Boolean).join(' and ')}`;
    };
    sentences.push(`Not joined to yours: ${others.map(where).join('; ')}.`);
  }
  sentences.push('The map shows where rooms lie, not their doors.');
  return sentences.join(' ');
}

function count(n, what) {
  return `${n} ${what}${n === 1 ? '' : 's'}`;
}

function list(names) {
  return names.length < 2 ? names.join('') : `${names.slice(0, -1).join(', ')} and ${names.at(-1)}`;
}

// The cells by `key`, in their order.
function groupBy(cells, key) {
  const groups = new Map();
  for (const cell of cells) {
    const k = key(cell);
    if (!groups.has(k)) groups.set(k, []);
    groups.get(k).push(cell);
  }
  return groups;
}

// The cells that lie side by side, north, south, east or west, one group each.
function groupsOf(cells) {
  const byPlace = new Map(cells.map((cell) => [`${cell.row},${cell.column}`, cell]));
  const done = new Set();
  const groups = [];
  for (const first of cells) {
    if (done.has(first)) continue;
    const group = [];
    const todo = [first];
    done.add(first);
    while (todo.length) {
      const cell = todo.pop();
      group.push(cell);
      for (const [dr, dc] of [[-1, 0], [1, 0], [0, 1], [0, -1]]) {
        const other = byPlace.get(`${cell.row + dr},${cell.column + dc}`);
        if (other && !done.has(other)) {
          done.add(other);
          todo.push(other);
        }
      }
    }
    group.sort((a, b) => a.row - b.row || a.column - b.column);
    groups.push(group);
  }
  return groups;
}
