// The page's zip reader judges each entry alone: a damaged, compressed or
// encrypted entry is named with its fault and the entries around it are
// read; an archive cut short before its index is read as far as it goes.
// The archives are written by the tests' own writer (storedZip).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { storedZip } from './support.mjs';
import { readZip, writeZip } from '../../web/zip.mjs';

const ENTRIES = [['A.SAV', Buffer.from('first save')], ['B.SAV', Buffer.from('second save')],
  ['C.SAV', Buffer.from('third save')]];
const LOCAL_B = 30 + 5 + ENTRIES[0][1].length;  // where B.SAV's local header starts

// Each entry as the reader judged it: its bytes as text, or its fault.
const judged = (archive) => readZip(new Uint8Array(archive))?.map((entry) =>
  [entry.name, entry.problem ?? Buffer.from(entry.data).toString()]);

test('one faulty entry is named with its fault and the others are read', () => {
  // The fields of B.SAV's entry in the index (the central directory, which the end record locates).
  const indexOfB = (zip) => zip.readUInt32LE(zip.length - 6) + 46 + 5;
  const cases = [
    ['a damaged byte in the data', 'damaged', (zip) => { zip[LOCAL_B + 30 + 5] ^= 1; }],
    ['compressed', 'compressed', (zip) => zip.writeUInt16LE(8, indexOfB(zip) + 10)],
    ['encrypted', 'encrypted', (zip) => zip.writeUInt16LE(1, indexOfB(zip) + 8)],
    ['a size beyond the archive', 'damaged', (zip) => {
      zip.writeUInt32LE(0x7fffffff, indexOfB(zip) + 20);
      zip.writeUInt32LE(0x7fffffff, indexOfB(zip) + 24);
    }],
    ['an index pointing at no local header', 'damaged', (zip) => zip.writeUInt32LE(3, indexOfB(zip) + 42)],
  ];
  for (const [name, fault, damage] of cases) {
    const zip = storedZip(ENTRIES);
    damage(zip);
    assert.deepEqual(judged(zip), [['A.SAV', 'first save'], ['B.SAV', fault], ['C.SAV', 'third save']], name);
  }
});

test('an archive cut short before its index gives the entries before the cut; no archive gives null', () => {
  const zip = storedZip(ENTRIES);
  const cut = zip.subarray(0, LOCAL_B + 30 + 5 + 3);  // in the middle of B.SAV's data
  assert.deepEqual(judged(cut), [['A.SAV', 'first save'], ['B.SAV', 'damaged']]);
  assert.equal(readZip(new Uint8Array(Buffer.from('GAME.SAV is no archive'))), null);
  assert.equal(readZip(new Uint8Array(0)), null);
});

test('what the page writes it reads back, names in UTF-8 and empty files among them', async () => {
  const files = [['ÉTÉ.SAV', { bytes: new Uint8Array([1, 2, 3]), modified: Date.now() }],
    ['EMPTY.SAV', { bytes: new Uint8Array(0), modified: Date.now() }]];
  const archive = new Uint8Array(await writeZip(files).arrayBuffer());
  assert.deepEqual(readZip(archive).map(({ name, data }) => [name, [...data]]), [['ÉTÉ.SAV', [1, 2, 3]], ['EMPTY.SAV', []]]);
});

test('each entry carries its file\'s time as a valid date, which another reader takes too', async () => {
  const local = (...fields) => new Date(...fields).getTime();
  const cases = [
    ['a time of its own, to two seconds', local(2026, 11, 24, 14, 3, 7), [2026, 12, 24, 14, 3, 6]],
    ['before 1980: the first day zip has', local(1975, 5, 1, 12, 0, 0), [1980, 1, 1, 0, 0, 0]],
    ['after 2107: the last moment zip has', local(2200, 0, 1), [2107, 12, 31, 23, 59, 58]],
  ];
  const archive = Buffer.from(await writeZip(cases.map(([name, modified]) => [name, { bytes: new Uint8Array([7]), modified }]))
    .arrayBuffer());
  // Python's zipfile reads the index's date and time fields.
  const script = 'import io, sys, zipfile, json\n' +
    'print(json.dumps([list(i.date_time) for i in zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read())).infolist()]))';
  const python = JSON.parse(execFileSync('python3', ['-c', script], { input: archive, encoding: 'utf8' }));
  const read = readZip(new Uint8Array(archive));
  cases.forEach(([name, , fields], i) => {
    assert.deepEqual(python[i], fields, name);
    assert.equal(read[i].modified, local(fields[0], fields[1] - 1, ...fields.slice(2)), name);
  });
  // 1980-00-00, as earlier pages wrote (and the tests' own writer does): no time.
  assert.equal(readZip(new Uint8Array(storedZip(ENTRIES)))[0].modified, null);
});
