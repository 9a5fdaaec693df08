// Seeds the notes database of a data folder for the start-up and notes place benchmarks
// (bench/startup.sh, bench/notes_place.sh): adds realistic notes (realisticNotes.ts), every one
// with its tags and its search row, until the folder holds the asked number of live notes; the
// newest 20 of each call are pinned.
//
//   node startupSeed.js --data DIR --notes N

import { startSqlHost } from '../test/sqlhost';
import { writeRealisticNotes } from './realisticNotes';

function arg(name: string): string {
  const i = process.argv.indexOf(name);
  const value = i >= 0 ? process.argv[i + 1] : undefined;
  if (value === undefined) throw new Error(`missing ${name}`);
  return value;
}

const PINNED = 20;

async function main(): Promise<void> {
  const dataHome = arg('--data');
  const target = Number.parseInt(arg('--notes'), 10);
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  try {
    const rows = await db.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'note' AND is_deleted = 0");
    const count = Number(rows[0]?.['n'] ?? 0);
    if (count < target) await writeRealisticNotes(db, { from: count, to: target, pinnedFrom: target - PINNED });
    console.log(`the data folder holds ${Math.max(count, target)} notes`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
