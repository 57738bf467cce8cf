// Uncompressed zip archives, for moving several saves at once: written as
// the page's downloads, read entry by entry so that one damaged or unusable
// entry costs that entry alone. Each entry carries its file's time, as zip
// has it: a date and time of the local clock, to two seconds. No DOM.

const LOCAL = 0x04034b50;
const CENTRAL = 0x02014b50;
const END = 0x06054b50;
const UTF8_NAMES = 0x0800;
const ENCRYPTED = 0x0001;
const SIZES_AFTER_DATA = 0x0008;

const table = new Uint32Array(256);
for (let n = 0; n < 256; ++n) {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  table[n] = c >>> 0;
}

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = table[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The earliest and latest times zip can write: 1980-01-01 and 2107-12-31.
const FIRST_YEAR = 1980;
const LAST_YEAR = 2107;

// A time (milliseconds since 1970) as zip's { date, time } of the local
// clock; times outside zip's years are held to its first or last day.
export function dosTime(milliseconds) {
  const at = new Date(milliseconds);
  if (!(at.getFullYear() >= FIRST_YEAR)) return { date: (1 << 5) | 1, time: 0 };
  if (at.getFullYear() > LAST_YEAR) return { date: ((LAST_YEAR - FIRST_YEAR) << 9) | (12 << 5) | 31, time: 0xBF7D };
  return {
    date: ((at.getFullYear() - FIRST_YEAR) << 9) | ((at.getMonth() + 1) << 5) | at.getDate(),
    time: (at.getHours() << 11) | (at.getMinutes() << 5) | (at.getSeconds() >> 1),
  };
}

// Zip's date and time as milliseconds since 1970, or null when they are no
// valid time (as 1980-00-00, which earlier pages wrote).
export function timeOfDos(date, time) {
  const [year, month, day] = [FIRST_YEAR + (date >> 9), (date >> 5) & 15, date & 31];
  const [hours, minutes, seconds] = [time >> 11, (time >> 5) & 63, (time & 31) * 2];
  const at = new Date(year, month - 1, day, hours, minutes, seconds);
  const valid = at.getFullYear() === year && at.getMonth() === month - 1 && at.getDate() === day &&
    at.getHours() === hours && at.getMinutes() === minutes && at.getSeconds() === seconds;
  return valid ? at.getTime() : null;
}

// An archive of [name, { bytes, modified }] pairs, as a Blob.
export function writeZip(files) {
  const parts = [];
  const central = [];
  let offset = 0;
  for (const [name, { bytes: data, modified }] of files) {
    const nameBytes = encoder.encode(name);
    const crc = crc32(data);
    const { date, time } = dosTime(modified);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, LOCAL, true);
    local.setUint16(4, 10, true);
    local.setUint16(6, UTF8_NAMES, true);
    local.setUint16(10, time, true);
    local.setUint16(12, date, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, data.length, true);
    local.setUint32(22, data.length, true);
    local.setUint16(26, nameBytes.length, true);
    parts.push(new Uint8Array(local.buffer), nameBytes, data);
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, CENTRAL, true);
    entry.setUint16(4, 10, true);
    entry.setUint16(6, 10, true);
    entry.setUint16(8, UTF8_NAMES, true);
    entry.setUint16(12, time, true);
    entry.setUint16(14, date, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, data.length, true);
    entry.setUint32(24, data.length, true);
    entry.setUint16(28, nameBytes.length, true);
    entry.setUint32(42, offset, true);
    central.push(new Uint8Array(entry.buffer), nameBytes);
    offset += 30 + nameBytes.length + data.length;
  }
  const centralSize = central.reduce((sum, part) => sum + part.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, END, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
}

// The entries of an archive, each { name, data, modified } (modified null
// when the entry's time is no valid one) or { name, problem }, in
// the archive's order; null when the bytes are no zip archive at all. The
// central directory is the index; an archive cut short before it is read by
// its local headers as far as they go.
export function readZip(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = findEnd(view);
  const entries = end === null ? readLocalHeaders(bytes, view) : readCentral(bytes, view, end);
  return entries.length ? entries : null;
}

function findEnd(view) {
  const earliest = Math.max(0, view.byteLength - 22 - 0xFFFF);  // the end record's comment is at most 64 KiB
  for (let at = view.byteLength - 22; at >= earliest; --at) {
    if (view.getUint32(at, true) === END) return at;
  }
  return null;
}

function readCentral(bytes, view, end) {
  const entries = [];
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  for (let i = 0; i < count; ++i) {
    if (at + 46 > end || view.getUint32(at, true) !== CENTRAL) {
      entries.push({ name: `entry ${i + 1}`, problem: 'the archive\'s index is damaged here' });
      break;
    }
    const nameLength = view.getUint16(at + 28, true);
    const entry = {
      name: decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength)),
      flags: view.getUint16(at + 8, true),
      method: view.getUint16(at + 10, true),
      modified: timeOfDos(view.getUint16(at + 14, true), view.getUint16(at + 12, true)),
      crc: view.getUint32(at + 16, true),
      storedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      local: view.getUint32(at + 42, true),
    };
    entries.push(judge(bytes, view, entry));
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return entries;
}

// One entry by its local header, checked against what the index says of it.
function judge(bytes, view, entry) {
  const { name, local } = entry;
  if (entry.flags & ENCRYPTED) return { name, problem: 'encrypted' };
  if (entry.method !== 0) return { name, problem: 'compressed' };
  if (local + 30 > bytes.length || view.getUint32(local, true) !== LOCAL) return { name, problem: 'damaged' };
  const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
  if (entry.storedSize !== entry.size || start + entry.size > bytes.length) return { name, problem: 'damaged' };
  const data = bytes.slice(start, start + entry.size);
  if (crc32(data) !== entry.crc) return { name, problem: 'damaged' };
  return { name, data, modified: entry.modified };
}

function readLocalHeaders(bytes, view) {
  const entries = [];
  let at = 0;
  while (at + 30 <= bytes.length && view.getUint32(at, true) === LOCAL) {
    const nameLength = view.getUint16(at + 26, true);
    const entry = {
      name: decoder.decode(bytes.subarray(at + 30, at + 30 + nameLength)),
      flags: view.getUint16(at + 6, true),
      method: view.getUint16(at + 8, true),
      modified: timeOfDos(view.getUint16(at + 12, true), view.getUint16(at + 10, true)),
      crc: view.getUint32(at + 14, true),
      storedSize: view.getUint32(at + 18, true),
      size: view.getUint32(at + 22, true),
      local: at,
    };
    // Without the index, an entry whose sizes follow its data cannot be stepped over.
    if (entry.flags & SIZES_AFTER_DATA) {
      entries.push({ name: entry.name, problem: 'the archive is cut short' });
      break;
    }
    entries.push(judge(bytes, view, entry));
    at += 30 + nameLength + view.getUint16(at + 28, true) + entry.storedSize;
  }
  return entries;
}
