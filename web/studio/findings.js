// The toolkit's findings as check prints them, one a line:
// "rooms1.dat:12: error: the exit east of ...", or without a line number
// for a finding about a whole file, and a summary at the end. Any other line
// is kept as it is, so a new kind of line still shows.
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
