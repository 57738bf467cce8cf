// Adventures and saves moved in and out of the game's folder: an adventure
// opened from NAME.DAT and NAME.REF, saves uploaded one by one or in a zip,
// the saves downloaded as a zip. Each file is judged alone: one that cannot
// be used is named in the message, the others are taken. Each call returns
// the message for the status line.

import { fileOf, isAdventureFile, isSaveFile, listNames, nameProblem, saveProblem, SAVE_SIZE_LIMIT } from './folder.mjs';
import { readZip, writeZip } from './zip.mjs';

// NAME.DAT and NAME.REF, whatever the case of their extension, go into the
// folder under the names the name prompt opens, and a new run starts;
// other files are taken as saves.
export async function openAdventure(game, fileList) {
  const files = [...fileList];
  const others = files.filter((file) => !isAdventureFile(file.name));
  const savesMessage = others.length ? await uploadSaves(game, others) : '';
  const adventure = files.filter((file) => isAdventureFile(file.name));
  if (!adventure.length) return savesMessage;
  const taken = new Map();
  const refused = [];
  const names = new Set();
  for (const file of adventure) {
    const base = file.name.slice(0, -4);
    const name = base + file.name.slice(-4).toUpperCase();
    const problem = nameProblem(name);
    if (problem) {
      refused.push({ name: file.name, reason: problem });
      continue;
    }
    taken.set(name, fileOf(new Uint8Array(await file.arrayBuffer()), file.lastModified));
    names.add(base);
  }
  refused.push(...game.add(taken, { intoRun: false }));
  const notTaken = refused.length ? ` Not taken: ${listNames(refused)}.` : '';
  const after = (savesMessage ? ' ' + savesMessage : '') + notTaken;
  if (!names.size) return `No adventure opened.${after}`;
  const missing = [];
  for (const base of names) {
    for (const extension of ['.DAT', '.REF']) if (!game.has(base + extension)) missing.push(base + extension);
  }
  await game.store().catch(() => {});
  await game.restart();
  const typed = [...names].join(' or ');
  return (missing.length
    ? `Opened ${typed}, but ${missing.join(' and ')} is missing: choose both files together.`
    : `Opened ${typed}: type ${typed} at the "Adventure name" prompt.`) + after;
}

// Save files, and zip archives of them, into the running folder, each with
// its own time (a zip entry's, or the file's).
export async function uploadSaves(game, fileList) {
  const taken = new Map();
  const refused = [];
  const take = (name, bytes, modified) => {
    const problem = saveProblem(name, bytes.length);
    if (problem) refused.push({ name, reason: problem });
    else taken.set(name, fileOf(bytes, modified ?? Date.now()));
  };
  for (const file of fileList) {
    if (!/\.zip$/i.test(file.name)) {
      // Too large to be a save: refused without being read.
      if (file.size > SAVE_SIZE_LIMIT) refused.push({ name: file.name, reason: saveProblem(file.name, file.size) });
      else take(file.name, new Uint8Array(await file.arrayBuffer()), file.lastModified);
      continue;
    }
    const entries = readZip(new Uint8Array(await file.arrayBuffer()));
    if (entries === null) {
      refused.push({ name: file.name, reason: 'not an uncompressed zip archive, as this page writes' });
      continue;
    }
    for (const entry of entries) {
      if (entry.name.endsWith('/') && entry.data && entry.data.length === 0) continue;  // a folder
      if (entry.problem) refused.push({ name: entry.name, reason: entry.problem });
      else take(entry.name, entry.data, entry.modified);
    }
  }
  const failed = game.add(taken);
  for (const { name } of failed) taken.delete(name);
  refused.push(...failed);
  if (!taken.size && !refused.length) return 'No save files among them (adventures go through Open adventure).';
  if (!taken.size) return `No save taken: ${listNames(refused)}.`;
  await game.store().catch(() => {});
  const names = [...taken.keys()].join(', ');
  return `Uploaded ${names}: type the name at the "Load file" prompt.` +
    (refused.length ? ` Not taken: ${listNames(refused)}.` : '');
}

// The saves as one archive, or null when there are none yet.
export function savesArchive(game) {
  const saves = [...game.files()].filter(([name]) => isSaveFile(name));
  return saves.length ? { archive: writeZip(saves), count: saves.length } : null;
}
