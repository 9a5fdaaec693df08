// Seeds the notes database of a data folder for the start-up benchmark (bench/startup.sh): adds
// notes through the pages' repositories and `kelpa_sqlhost`, as a page would, until the folder
// holds the asked number of live notes.
//
//   node startupSeed.js --data DIR --notes N

import { createNote } from '../feature/notes-crud';
import { startSqlHost } from '../test/sqlhost';
import { noteText, Random } from './corpus';

function arg(name: string): string {
  const i = process.argv.indexOf(name);
  const value = i >= 0 ? process.argv[i + 1] : undefined;
  if (value === undefined) throw new Error(`missing ${name}`);
  return value;
}

async function main(): Promise<void> {
  const dataHome = arg('--data');
  const target = Number.parseInt(arg('--notes'), 10);
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  try {
    const rows = await db.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'note' AND is_deleted = 0");
    let count = Number(rows[0]?.['n'] ?? 0);
    const rng = new Random(20261213 + count);
    const titles: string[] = [];
    const started = performance.now();
    while (count < target) {
      const note = await createNote(db, 'bench-device', noteText(rng, count, titles), 'text');
      if (titles.length < 500 && note.title !== null) titles.push(note.title);
      count += 1;
      if (count % 10_000 === 0) console.log(`  ${count} notes (${(count / ((performance.now() - started) / 1000)).toFixed(0)} per second)`);
    }
    console.log(`the data folder holds ${count} notes`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
