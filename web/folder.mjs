// The game's folder: /play in the engine's file system, filled from the
// browser's storage before each run and written back after each save. Which
// names it can hold, which files are saves, how large a save can be, and
// the folder's files read and written as a whole. No DOM: the bench and the
// tests import it too.
//
// A file is { bytes, modified }: its bytes and the time it was last
// written, in milliseconds since 1970, kept with it in storage and in the
// zip of saves. Folders are maps of names to files.

export const FOLDER = '/play';
// The bundled demo is part of the page, never of the player's storage.
export const DEMO_FILES = ['DEMO.DAT', 'DEMO.REF'];
// The largest save a restore reads: larger files are refused by it, so an
// upload refuses them too (the terminal edition's figure, which
// tests/web/saves.test.mjs holds this to).
export const SAVE_SIZE_LIMIT = 1 << 20;
const LONGEST_NAME = 255;  // bytes of UTF-8, as a folder of the file system holds

const encoder = new TextEncoder();

export function fileOf(bytes, modified = Date.now()) { return { bytes, modified }; }

export function isAdventureFile(name) { return /\.(dat|ref)$/i.test(name); }

// Why the folder cannot hold a file of this name, or null when it can.
export function nameProblem(name) {
  if (typeof name !== 'string' || name === '.' || name === '..') return 'not a file name';
  if (name === '') return 'no name';
  if (name.includes('/')) return 'a folder in the name';
  if (name.includes('\0')) return 'a zero byte in the name';
  if (encoder.encode(name).length > LONGEST_NAME) return 'a name too long';
  return null;
}

// Why an uploaded file of size bytes cannot go into the folder as a save, or null.
export function saveProblem(name, size) {
  const problem = nameProblem(name);
  if (problem) return problem;
  if (isAdventureFile(name)) return 'an adventure\'s file: use Open adventure';
  if (name.startsWith('.')) return 'a hidden file';
  if (size > SAVE_SIZE_LIMIT) return 'larger than a save can be';
  return null;
}

export function isSaveFile(name) { return !isAdventureFile(name) && !name.startsWith('.'); }

// The player's files in the folder: the demo left out.
export function readFolder(FS) {
  const files = new Map();
  for (const [name, modified] of listFolder(FS)) files.set(name, fileOf(FS.readFile(FOLDER + '/' + name), modified));
  return files;
}

// The names of the player's files in the folder with their times
// (name -> modified), their bytes left unread.
export function listFolder(FS) {
  const times = new Map();
  for (const name of FS.readdir(FOLDER)) {
    if (name === '.' || name === '..' || DEMO_FILES.includes(name)) continue;
    const stat = FS.stat(FOLDER + '/' + name);
    if (FS.isFile(stat.mode)) times.set(name, stat.mtime.getTime());
  }
  return times;
}

// Writes a file into the folder with its time.
export function writeFile(FS, name, { bytes, modified }) {
  const path = FOLDER + '/' + name;
  FS.writeFile(path, bytes);
  FS.utime(path, modified, modified);
}

// Makes the folder, writes the files into it and makes it the current one.
// A file it cannot hold is left out: the list of those, [{ name, reason }].
export function fillFolder(FS, files) {
  FS.mkdir(FOLDER);
  const refused = [];
  for (const [name, file] of files) {
    const problem = nameProblem(name);
    if (problem) {
      refused.push({ name, reason: problem });
      continue;
    }
    try {
      writeFile(FS, name, file);
    } catch (error) {
      refused.push({ name, reason: 'the file system refused it' });
    }
  }
  FS.chdir(FOLDER);
  return refused;
}

// "A", "B" (reason) and "C" (reason): names quoted, as a status line shows them.
export function listNames(files) {
  return files.map(({ name, reason }) => JSON.stringify(String(name)) + (reason ? ` (${reason})` : '')).join(', ');
}
