// Seeds the notes database of a data folder for the editor benchmark (bench/editor.sh): 1,000
// titled notes and two long notes full of links to them, "Bench 100 KB" and "Bench 1 MB", made
// through the pages' repositories and `kelpa_sqlhost` as a page would (search rows and links
// included). With --vault N, N realistic notes more (realisticNotes.ts) make the vault around them
// a large one.
//
//   node editorSeed.js --data DIR [--vault N]

import { createNote } from '../feature/notes-crud';
import { startSqlHost } from '../test/sqlhost';
import { largeNote, noteTitles } from './editor/editorCorpus';
import { writeRealisticNotes } from './realisticNotes';

const LONG_NOTES = [
  { title: 'Bench 100 KB', bytes: 100_000 },
  { title: 'Bench 1 MB', bytes: 1_000_000 },
];

async function main(): Promise<void> {
  const i = process.argv.indexOf('--data');
  const dataHome = i >= 0 ? process.argv[i + 1] : undefined;
  if (dataHome === undefined) throw new Error('missing --data');
  const v = process.argv.indexOf('--vault');
  const vault = v >= 0 ? Number.parseInt(process.argv[v + 1] ?? '', 10) : 0;
  if (!Number.isInteger(vault) || vault < 0) throw new Error('--vault takes a count of notes');
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  try {
    // None of them pinned: the long notes stay near the top of the list.
    if (vault > 0) await writeRealisticNotes(db, { from: 0, to: vault, pinnedFrom: vault });
    const titles = noteTitles(1000);
    for (const { title } of titles) await createNote(db, 'bench-device', `${title}\n\nA linked note.`, 'text');
    for (const { title, bytes } of LONG_NOTES) {
      const text = largeNote(bytes, titles).replace(/^[^\n]*/, title);
      await createNote(db, 'bench-device', text, 'text');
      console.log(`"${title}": ${text.length} characters`);
    }
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
