// Seeds the notes database of a data folder with realistic notes for the bulk-action benchmark
// (bench/bulk.sh): see realisticNotes.ts; the newest 20 are pinned.
//
//   node bulkSeed.js --data DIR --notes N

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
    await writeRealisticNotes(db, { from: 0, to: target, pinnedFrom: target - PINNED });
    console.log(`the data folder holds ${target} notes`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
