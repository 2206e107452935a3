// Check's findings: read from its lines, and listed.
//
// The toolkit's findings as check prints them, one a line:
// "rooms1.dat:12: error: the exit east of ...", or without a line number
// for a finding about a whole file, and a summary at the end ("0 errors,
// 1 warning", with how many warnings the acceptance file accepted). Any
// other line is kept as it is, so a new kind of line still shows.
const findingLine = /^(.+?)(?::(\d+))?: (error|warning|note): (.*)$/;

export function parseFindings(text) {
  const findings = [];
  for (const line of text.split('\n')) {
    if (line === '') continue;
    const match = findingLine.exec(line);
    if (match) {
      const [, file, number, severity, message] = match;
      findings.push({ file, line: number ? Number(number) : null, severity, message, text: line });
    } else {
      findings.push({ file: null, line: null, severity: null, message: line, text: line });
    }
  }
  return findings;
}

// The findings as a list in `list`, each a button that calls `goTo(finding)`;
// the summary apart, in `summary`; on each file's tab in `tabs`, a badge with
// its count of errors and warnings.
export function showFindings(findings, { list, summary, tabs, goTo }) {
  list.textContent = '';
  let total = '';
  const counts = new Map();
  for (const finding of findings) {
    if (finding.severity === null && /^\d+ errors?, \d+ warnings?( \(\d+ accepted\))?$/.test(finding.text)) {
      total = finding.text;
      continue;
    }
    if (finding.file && finding.severity !== 'note') counts.set(finding.file, (counts.get(finding.file) ?? 0) + 1);
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = finding.severity ?? 'note';
    button.textContent = finding.text;
    button.addEventListener('click', () => goTo(finding));
    item.append(button);
    list.append(item);
  }
  summary.textContent = total || (findings.length ? '' : 'nothing to report');
  for (const tab of tabs.children) {
    const count = counts.get(tab.dataset.file) ?? 0;
    tab.querySelector('.count')?.remove();
    if (count > 0) {
      const badge = document.createElement('span');
      badge.className = 'count';
      badge.textContent = String(count);
      badge.setAttribute('aria-label', `${count} finding${count === 1 ? '' : 's'}`);
      tab.append(badge);
    }
  }
}
