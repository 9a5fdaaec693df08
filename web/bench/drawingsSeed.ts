// Seeds a data folder for the drawings benchmark (bench/drawings.sh): blank drawings of assorted
// shapes, each with a few annotations, written through the pages' repository and `kelpa_sqlhost`
// as a page would, one drawing titled "bench-heavy" holding 200 annotations of every kind, and
// one titled "bench-light" with 3, the bare figure beside it.
//
//   node drawingsSeed.js --data DIR --drawings N

import { runInTransaction } from '../domain/db/transaction';
import { insertAnnotation, insertBlankDrawing, upsertDrawingTitleFts } from '../domain/drawings/repository';
import { startSqlHost } from '../test/sqlhost';
import { Random } from './corpus';

const DEVICE = 'bench-device';
const SHAPES: readonly [number, number][] = [
  [1600, 900],
  [1200, 900],
  [900, 1200],
  [1000, 1000],
  [2400, 800],
  [800, 1400],
];
const KINDS = ['rect', 'ellipse', 'line', 'arrow', 'freehand', 'text'] as const;
const COLORS = ['ink-red', 'ink-blue', 'ink-green', 'ink-dark'];

function arg(name: string): string {
  const i = process.argv.indexOf(name);
  const value = i >= 0 ? process.argv[i + 1] : undefined;
  if (value === undefined) throw new Error(`missing ${name}`);
  return value;
}

function geometryOf(kind: (typeof KINDS)[number], rng: Random, w: number, h: number): Record<string, unknown> {
  const x = rng.int(w - 200);
  const y = rng.int(h - 200);
  switch (kind) {
    case 'rect':
    case 'ellipse':
      return { kind, x, y, w: 40 + rng.int(160), h: 40 + rng.int(160) };
    case 'line':
    case 'arrow':
      return { kind, x1: x, y1: y, x2: x + rng.int(200), y2: y + rng.int(200) };
    case 'freehand':
      return { kind, points: Array.from({ length: 24 }, (_, i) => [x + i * 6, y + Math.round(Math.sin(i / 3) * 30)]) };
    case 'text':
      return { kind, x, y };
  }
}

async function main(): Promise<void> {
  const dataHome = arg('--data');
  const target = Number.parseInt(arg('--drawings'), 10);
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  const rng = new Random(20261214);
  try {
    const started = performance.now();
    const addDrawing = async (index: number, annotations: number, title: string) => {
      const [width, height] = SHAPES[index % SHAPES.length]!;
      await runInTransaction(db, async (tx) => {
        const drawing = await insertBlankDrawing(tx, DEVICE, {
          id: crypto.randomUUID(),
          width,
          height,
          background: index % 3 === 0 ? 'grid' : 'white',
          origin: 'blank',
        });
        await tx.execute('UPDATE entities SET title = ?, created_at = created_at - ? WHERE id = ?', [title, index * 3_600_000, drawing.id]);
        await upsertDrawingTitleFts(tx, drawing.id, title);
        for (let z = 0; z < annotations; z += 1) {
          const kind = KINDS[z % KINDS.length]!;
          await insertAnnotation(tx, DEVICE, drawing.id, {
            type: kind,
            geometry: geometryOf(kind, rng, width, height),
            style: { colorToken: COLORS[z % COLORS.length], strokeWidth: 4 },
            text: kind === 'text' ? `note ${z}` : null,
            z,
          });
        }
      });
    };
    for (let i = 0; i < target; i += 1) {
      await addDrawing(i, 3, `Sketch ${i + 1}`);
      if ((i + 1) % 250 === 0)
        console.log(`  ${i + 1} drawings (${((i + 1) / ((performance.now() - started) / 1000)).toFixed(0)} per second)`);
    }
    await addDrawing(target, 3, 'bench-light');
    await addDrawing(target + 1, 200, 'bench-heavy');
    console.log(`the data folder holds ${target + 2} drawings`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
